// What an interrupted program must not leave behind: temporary files it was writing (removed)
// and files it was appending to (cut back to their old length). A fixed table that the
// handlers of SIGINT, SIGTERM and SIGHUP go through before the program ends as the signal
// would have ended it; the handler calls only async-signal-safe functions (unlinkat, ftruncate).
#pragma once

#include <sys/types.h>

namespace qm {

// Installs the handlers; a signal the program was started with ignored (nohup) stays ignored.
// Programs call it once at start-up; without it the table is kept but nothing reads it.
void InstallInterruptCleanup();

// Enters the file name (at most NAME_MAX bytes) in the folder with descriptor folder, to be
// removed; the descriptor must stay open until the slot is released. Answers the slot, or -1
// when the table is full or the name too long.
int RegisterInterruptRemoval(int folder, const char* name);
// Enters the open file fd, to be cut back to length; fd must stay open until released.
int RegisterInterruptCutBack(int fd, off_t length);
// Takes the slot out of the table again (nothing for -1).
void ReleaseInterruptCleanup(int slot);

} // namespace qm
