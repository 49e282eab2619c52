// What an interrupted program must not leave behind: temporary files it was writing (removed)
// and the bytes it was appending to a file (cut back, when the file holds nothing else new). A
// fixed table that the handlers of SIGINT, SIGTERM and SIGHUP go through before the program ends
// as the signal would have ended it; the handler calls only async-signal-safe functions
// (unlinkat, fstat, ftruncate) and reads the table through lock-free atomics.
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
// Enters the open file fd, which this run appends to from length on; fd must stay open until
// released. An interrupt cuts it back as CutBackOwnAppend does, with what NoteInterruptAppend said.
int RegisterInterruptCutBack(int fd, off_t length);
// Tells the entry in slot what this run has appended: done bytes are written, and a write of
// pending more may be under way, so that any size from length + done to length + done + pending
// is this run's own doing (nothing for -1).
void NoteInterruptAppend(int slot, off_t done, off_t pending);
// Cuts fd back to length when its size is length + fewest up to length + most: what this run's
// own bytes made it. A file that grew by more (another program appended to it), or that cannot be
// cut back (append-only), is left as it is. Async-signal-safe.
void CutBackOwnAppend(int fd, off_t length, off_t fewest, off_t most);
// Takes the slot out of the table again (nothing for -1).
void ReleaseInterruptCleanup(int slot);

} // namespace qm
