#include "platform/writes/InterruptCleanup.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// A slot is free (0), being filled (1) or holds an entry (2). The handler reads only slots in
// state 2, whose entry no one changes until it is released, except for how far an append's own
// bytes reach (Fewest, Most), which its writer moves on with every write and the handler reads
// through atomics. An entry holds a name within its folder, never a whole path, so it has a fixed
// size whatever the path's length.
constexpr int kCleanupSlots = 32;

enum class TCleanup { Remove, CutBack };

struct TCleanupSlot {
    std::atomic<int> State{0};
    TCleanup Kind = TCleanup::Remove;
    int Fd = -1;
    off_t Length = 0;
    std::atomic<off_t> Fewest{0};
    std::atomic<off_t> Most{0};
    char Name[NAME_MAX + 1];
};

TCleanupSlot CleanupSlots[kCleanupSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free slots");
static_assert(std::atomic<off_t>::is_always_lock_free, "the signal handler needs lock-free lengths");

// Set by the first handler to run. Each handler holds the three signals back on its own thread
// only, so handlers of two signals may run at once on two threads: the first cleans up and ends
// the program, the other waits for that instead of ending it while the first is still at work.
std::atomic<bool> Ending{false};

static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler needs a lock-free flag");

void CleanUp() {
    for (auto& slot : CleanupSlots) {
        // A slot still being filled names a file not created yet: it is entered before it exists.
        if (slot.State.load(std::memory_order_acquire) != 2) continue;
        if (slot.Kind == TCleanup::Remove)
            ::unlinkat(slot.Fd, slot.Name, 0);
        else
            CutBackOwnAppend(slot.Fd, slot.Length, slot.Fewest.load(std::memory_order_acquire),
                             slot.Most.load(std::memory_order_acquire));
    }
}

// Ends the program as the signal would have: its default action, raised while the handler still
// holds it back and delivered the moment it is let through. The other two stay held back, so
// none of them can end the program another way meanwhile.
void EndBy(int signalNumber) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signalNumber, &action, nullptr);
    ::raise(signalNumber);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
}

void CleanUpAndEnd(int signalNumber) {
    if (!Ending.exchange(true)) {
        CleanUp();
        EndBy(signalNumber);
    }
    for (;;)
        ::pause();
}

int Register(TCleanup kind, int fd, const char* name, off_t length) {
    const size_t nameLength = name ? std::strlen(name) : 0;
    if (nameLength > NAME_MAX || fd < 0) return -1;
    for (int i = 0; i < kCleanupSlots; ++i) {
        int expected = 0;
        if (!CleanupSlots[i].State.compare_exchange_strong(expected, 1)) continue;
        auto& slot = CleanupSlots[i];
        slot.Kind = kind;
        slot.Fd = fd;
        slot.Length = length;
        slot.Fewest.store(0, std::memory_order_relaxed);
        slot.Most.store(0, std::memory_order_relaxed);
        std::memcpy(slot.Name, name ? name : "", nameLength + 1);
        slot.State.store(2, std::memory_order_release);
        return i;
    }
    return -1;
}

} // namespace

void InstallInterruptCleanup() {
    struct sigaction action {};
    action.sa_handler = CleanUpAndEnd;
    action.sa_mask = InterruptSignals();
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(signalNumber, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        ::sigaction(signalNumber, &action, nullptr);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

int RegisterInterruptRemoval(int folder, const char* name) {
    return Register(TCleanup::Remove, folder, name, 0);
}

int RegisterInterruptCutBack(int fd, off_t length) {
    return Register(TCleanup::CutBack, fd, nullptr, length);
}

void NoteInterruptAppend(int slot, off_t done, off_t pending) {
    if (slot < 0 || slot >= kCleanupSlots) return;
    // The upper bound is raised before a write and the lower one after it, so that the range the
    // handler reads always holds the size the file has from this run's bytes.
    auto& entry = CleanupSlots[slot];
    if (pending > 0) entry.Most.store(done + pending, std::memory_order_release);
    entry.Fewest.store(done, std::memory_order_release);
    if (pending == 0) entry.Most.store(done, std::memory_order_release);
}

void CutBackOwnAppend(int fd, off_t length, off_t fewest, off_t most) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size < length + fewest || info.st_size > length + most) return;
    // An append-only file refuses (EPERM) and keeps this run's bytes: nothing else can be done.
    while (::ftruncate(fd, length) != 0 && errno == EINTR) {
    }
}

void ReleaseInterruptCleanup(int slot) {
    if (slot >= 0 && slot < kCleanupSlots) CleanupSlots[slot].State.store(0, std::memory_order_release);
}

} // namespace qm
