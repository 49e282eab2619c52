// The end of a child process a test started: waited for as long as the wait limit allows
// (tests/Patience.h), then forced. A child that hangs (a signal handler that never returns, a
// read that never ends) is killed with SIGKILL, which it can neither catch nor hold back, so the
// test fails in minutes with a message, instead of at CTest's limit with the child left behind.
#pragma once

#include "Patience.h"

#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>

namespace qm::test {

// Answers the wait status of child once it has ended; a child still running at the wait limit is
// killed and named on stderr, and its status then says SIGKILL. -1 when child is no child of ours.
inline int WaitForChildOrKill(pid_t child) {
    int status = 0;
    pid_t ended = 0;
    const bool done = WaitUntil([&] {
        ended = ::waitpid(child, &status, WNOHANG);
        return ended != 0 && !(ended < 0 && errno == EINTR);
    });
    if (done) return ended == child ? status : -1;
    std::fprintf(stderr, "child process %d still running after %d s: killed with SIGKILL\n", int(child),
                 WaitLimitMs() / 1000);
    ::kill(child, SIGKILL);
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

// Answers what child writes into the pipe whose read end is fd, up to the end the child's close or
// exit makes. A child that has not closed it by the wait limit is killed, and what came until
// then is answered; the caller still waits for the child's end (WaitForChildOrKill).
inline std::string ReadFromChild(int fd, pid_t child) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(WaitLimitMs());
    std::string answer;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, left.count() > 0 ? int(left.count()) : 0);
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) {
            std::fprintf(stderr, "child process %d wrote no end after %d s: killed with SIGKILL\n",
                         int(child), WaitLimitMs() / 1000);
            ::kill(child, SIGKILL);
            return answer;
        }
        char buffer[4096];
        const ssize_t got = polled < 0 ? -1 : ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return answer;
        answer.append(buffer, size_t(got));
    }
}

} // namespace qm::test
