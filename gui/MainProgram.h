// The main block of quarrymapperpro, once its process-wide objects exist: the main window,
// then the skin form, then the message loop until the main window closes.
#pragma once

namespace qm {

class TGuiApplication;

// Returns the process's exit code.
int RunMainProgram(TGuiApplication& application);

} // namespace qm
