// A child process for tests of what an interrupt leaves behind: it starts with SIGINT, SIGTERM and
// SIGHUP at their defaults, whatever the test run was started with (nohup ignores SIGHUP, a
// shell's background job SIGINT), and with the programs' interrupt handlers installed. A child
// that does not end (a handler that waits for ever) is killed at the wait limit.
#pragma once

#include "ChildWait.h"

#include "platform/writes/InterruptCleanup.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

namespace qm::test {

// Runs body in the child, which exits with what body answers; answers how the child ended.
inline int StatusOfInterruptedChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
            std::signal(signalNumber, SIG_DFL);
        InstallInterruptCleanup();
        ::_exit(body());
    }
    return WaitForChildOrKill(child);
}

inline bool EndedBy(int status, int signalNumber) {
    return WIFSIGNALED(status) && WTERMSIG(status) == signalNumber;
}

} // namespace qm::test
