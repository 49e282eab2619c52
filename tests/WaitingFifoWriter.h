// A program about to write into a FIFO: it waits in open(O_WRONLY) until a reader opens the
// other end. Whatever opens the FIFO for reading, even for a moment, lets it go on, and its
// first write then meets no reader (EPIPE, and by default SIGPIPE ends it). A test starts one,
// lets the code under test look at the FIFO, then asks whether the writer was let go.
#pragma once

#include "Patience.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <string>
#include <thread>

namespace qm::test {

class WaitingFifoWriter {
  public:
    explicit WaitingFifoWriter(std::string path) : FPath(std::move(path)) {
        // The open is ended by a signal whose handler does nothing, installed without
        // SA_RESTART so that the open fails with EINTR instead of waiting again.
        struct sigaction interrupt {};
        interrupt.sa_handler = [](int) {};
        sigemptyset(&interrupt.sa_mask);
        ::sigaction(kSignal, &interrupt, &FOldAction);
        FThread = std::thread([this] {
            FTid = static_cast<pid_t>(::syscall(SYS_gettid));
            const int fd = ::open(FPath.c_str(), O_WRONLY | O_CLOEXEC);
            FOpenError = fd >= 0 ? 0 : errno;
            if (fd >= 0) ::close(fd);
            FDone = true;
        });
        Seen seen = Seen::Running;
        WaitUntil([&] { return FDone || (seen = Look()) != Seen::Running; });
        FWaiting = !FDone && seen == Seen::InOpen;
        if (FDone)
            FWhy = "the writer's open ended at once";
        else if (!FWaiting)
            FWhy = "the writer cannot be seen waiting in open() (no /proc/self/task/N/syscall)";
    }
    ~WaitingFifoWriter() {
        Finish();
        ::sigaction(kSignal, &FOldAction, nullptr);
    }
    WaitingFifoWriter(const WaitingFifoWriter&) = delete;
    WaitingFifoWriter& operator=(const WaitingFifoWriter&) = delete;

    // Whether the writer was seen waiting in open(); else Why() says what was seen.
    bool Waiting() const { return FWaiting; }
    const std::string& Why() const { return FWhy; }

    // Interrupts the writer's open when it still waits and ends the writer; true when its open
    // had already succeeded, that is, when something let it go on.
    bool Finish() {
        if (!FThread.joinable()) return FOpenError == 0;
        const pthread_t thread = FThread.native_handle();
        // A signal sent just before the writer went to sleep would be lost: it is sent again
        // until the writer is done.
        WaitUntil([&] {
            if (!FDone) ::pthread_kill(thread, kSignal);
            return FDone.load();
        });
        FThread.join();
        return FOpenError == 0;
    }

  private:
    static constexpr int kSignal = SIGUSR2;

    enum class Seen { Running, InOpen, Unknown };

    // Where the writer's thread is: the first field of its syscall file is the number of the
    // call it sleeps in, or "running".
    Seen Look() const {
        const pid_t tid = FTid;
        if (tid == 0) return Seen::Running;
        std::ifstream file("/proc/self/task/" + std::to_string(tid) + "/syscall");
        if (!file) return Seen::Unknown;
        long number = -1;
        if (!(file >> number)) return Seen::Running;
        return number == SYS_openat ? Seen::InOpen : Seen::Running;
    }

    const std::string FPath;
    struct sigaction FOldAction {};
    std::atomic<pid_t> FTid = 0;
    std::atomic<bool> FDone = false;
    std::atomic<int> FOpenError = -1;
    bool FWaiting = false;
    std::string FWhy;
    std::thread FThread;
};

} // namespace qm::test
