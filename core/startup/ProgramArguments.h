// The command line of a program as texts: the program name first, then the parameters,
// each keeping every byte, so a path that is not UTF-8 reaches the file system as given.
#pragma once

#include <QStringList>

namespace qm {

QStringList ProgramArguments(int argc, char** argv);

} // namespace qm
