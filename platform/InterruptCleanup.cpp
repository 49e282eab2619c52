#include "platform/InterruptCleanup.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace qm {

namespace {

// A slot is free (0), being filled (1) or holds a path (2). The handler reads only slots in
// state 2, whose path no one changes until it is released.
constexpr int kCleanupSlots = 32;
constexpr size_t kCleanupPathBytes = 4096;

struct TCleanupSlot {
    std::atomic<int> State{0};
    char Path[kCleanupPathBytes];
};

TCleanupSlot CleanupSlots[kCleanupSlots];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free slots");

void RemoveTempFilesAndEnd(int signalNumber) {
    for (auto& slot : CleanupSlots)
        if (slot.State.load(std::memory_order_acquire) == 2) ::unlink(slot.Path);
    // The handler was installed to run once (SA_RESETHAND) and without blocking its own signal
    // (SA_NODEFER), so this ends the program as the signal would have.
    ::raise(signalNumber);
}

} // namespace

void InstallInterruptCleanup() {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        if (::sigaction(signalNumber, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = RemoveTempFilesAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

int RegisterInterruptCleanup(const char* path) {
    const size_t length = std::strlen(path);
    if (length >= kCleanupPathBytes) return -1;
    for (int i = 0; i < kCleanupSlots; ++i) {
        int expected = 0;
        if (!CleanupSlots[i].State.compare_exchange_strong(expected, 1)) continue;
        std::memcpy(CleanupSlots[i].Path, path, length + 1);
        CleanupSlots[i].State.store(2, std::memory_order_release);
        return i;
    }
    return -1;
}

void ReleaseInterruptCleanup(int slot) {
    if (slot >= 0 && slot < kCleanupSlots) CleanupSlots[slot].State.store(0, std::memory_order_release);
}

} // namespace qm
