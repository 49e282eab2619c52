// The main block of quarrymapperpro, once its process-wide objects exist: the main window,
// then the skin form, then the message loop until the main window closes.
#pragma once

#include <QStringList>

namespace qm {

class TGuiApplication;

// parameters: the command line after the program's name. Returns the process's exit code.
int RunMainProgram(TGuiApplication& application, const QStringList& parameters);

// The whole life of a window program once its edition has named itself: an installation run
// ("/INSTALL") does its steps and ends before anything needs a display, as does an
// uninstallation run ("/UNINSTALL", which removes the file managers' entries); any other run builds
// the process-wide objects in their order and runs the main window.
int RunWindowProgram(int argc, char** argv);

} // namespace qm
