// What an interrupted program must not leave behind: temporary files it was writing (removed)
// and the bytes it was appending to a file (cut back, when the file holds nothing else new). A
// fixed table that the handlers of SIGINT, SIGTERM and SIGHUP go through before the program ends
// as the signal would have ended it; the handler calls only async-signal-safe functions
// (unlinkat, fstat, ftruncate, sigaction, raise, pthread_sigmask, pause) and reads the table
// through lock-free atomics.
#pragma once

#include <csignal>
#include <initializer_list>
#include <sys/types.h>

namespace qm {

// Installs the handlers; a signal the program was started with ignored (nohup) stays ignored.
// While a handler cleans up, all three signals wait, so a second one (a terminal's Ctrl+C
// pressed twice, a signal sent to the process and then to its whole group) cannot end the
// program half-way. SIGXFSZ is ignored from here on: a write over the file size limit fails
// with EFBIG and takes the writer's failure path, instead of ending the program with the
// temporary file left behind. Programs call it once at start-up, before they start threads;
// without it the table is kept but nothing reads it.
void InstallInterruptCleanup();

// The signals whose handler cleans up: SIGINT, SIGTERM and SIGHUP.
inline sigset_t InterruptSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, signalNumber);
    return set;
}

// Keeps SIGINT, SIGTERM and SIGHUP blocked on the calling thread while it lives. A thread started
// meanwhile inherits them blocked, so that the handler runs on a thread that writes files, which
// then stands still while its files are cleaned up. Every thread the programs start themselves
// is started under one.
class TInterruptsBlocked {
  public:
    // Inline, so that the restart helper, which links no more than the process code, has it too.
    TInterruptsBlocked() {
        const sigset_t interrupts = InterruptSignals();
        ::pthread_sigmask(SIG_BLOCK, &interrupts, &FOld);
    }
    ~TInterruptsBlocked() { ::pthread_sigmask(SIG_SETMASK, &FOld, nullptr); }
    TInterruptsBlocked(const TInterruptsBlocked&) = delete;
    TInterruptsBlocked& operator=(const TInterruptsBlocked&) = delete;

  private:
    sigset_t FOld;
};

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
