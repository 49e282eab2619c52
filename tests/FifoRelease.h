// Opens the other end of a FIFO once a test has waited for it long enough, which lets a
// program that waits in open() for a partner on the FIFO go on: a fault that waits on the
// FIFO is then seen failing instead of hanging the test. Only a fault makes it wait that long.
#pragma once

#include "Patience.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace qm::test {

class FifoRelease {
  public:
    // openFlags is the end the program does not open: O_WRONLY lets a reader go on, O_RDONLY
    // a writer.
    FifoRelease(std::string path, int openFlags)
        : FPath(std::move(path)), FFlags(openFlags), FThread([this] { Watch(); }) {}
    ~FifoRelease() { Finish(); }
    FifoRelease(const FifoRelease&) = delete;
    FifoRelease& operator=(const FifoRelease&) = delete;

    // Ends the watch; true when the FIFO had to be opened for the program to go on.
    bool Finish() {
        {
            std::lock_guard<std::mutex> lock(FMutex);
            FDone = true;
        }
        FWake.notify_all();
        if (FThread.joinable()) FThread.join();
        return FReleased;
    }

  private:
    void Watch() {
        std::unique_lock<std::mutex> lock(FMutex);
        if (FWake.wait_for(lock, std::chrono::milliseconds(PatientMs(30000)), [this] { return FDone; }))
            return;
        // A writer's open fails (ENXIO) until a reader waits: it is tried again now and then.
        while (!FDone) {
            const int fd = ::open(FPath.c_str(), FFlags | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                FReleased = true;
                ::close(fd);
                return;
            }
            FWake.wait_for(lock, std::chrono::milliseconds(100), [this] { return FDone; });
        }
    }

    const std::string FPath;
    const int FFlags;
    std::mutex FMutex;
    std::condition_variable FWake;
    bool FDone = false;
    bool FReleased = false;
    std::thread FThread;
};

} // namespace qm::test
