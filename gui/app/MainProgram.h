// The main block of quarrymapperpro, once its process-wide objects exist: the main window,
// then the skin form, then the message loop until the main window closes.
#pragma once

#include <QStringList>

namespace qm {

class TGuiApplication;

// parameters: the command line after the program's name. Returns the process's exit code.
int RunMainProgram(TGuiApplication& application, const QStringList& parameters);

} // namespace qm
