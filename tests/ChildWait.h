// The end of a child process a test started: waited for as long as the wait limit allows
// (tests/Patience.h), then forced. A child that hangs (a signal handler that never returns, a
// read that never ends) is killed with SIGKILL, which it can neither catch nor hold back, so the
// test fails in minutes with a message, instead of at CTest's limit with the child left behind.
#pragma once

#include "Patience.h"

#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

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

} // namespace qm::test
