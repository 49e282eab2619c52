// The command line of a program as texts: the program name first, then the parameters,
// each decoded from the locale's character set.
#pragma once

#include <QStringList>

namespace qm {

QStringList ProgramArguments(int argc, char** argv);

} // namespace qm
