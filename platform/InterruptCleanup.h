// Temporary files that must not outlive an interrupted program. A fixed table of paths that
// the handlers of SIGINT, SIGTERM and SIGHUP unlink before the program ends as the signal
// would have ended it (the handler only calls async-signal-safe functions).
#pragma once

namespace qm {

// Installs the handlers; a signal the program was started with ignored (nohup) stays ignored.
// Programs call it once at start-up; without it the table is kept but nothing reads it.
void InstallInterruptCleanup();

// Enters path in the table; answers its slot, or -1 when the table is full or the path too long.
int RegisterInterruptCleanup(const char* path);
// Takes the slot out of the table again (nothing for -1).
void ReleaseInterruptCleanup(int slot);

} // namespace qm
