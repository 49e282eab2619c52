// A child process in a mount namespace of its own, so that what it mounts is seen by nobody else
// and goes with it. Its setup runs in the child and answers a text ("skip: why" when the case
// cannot be made there); the child then stays until the object is destroyed, so that the
// parent can look into its namespace through /proc/<pid>/.
#pragma once

#include "ChildWait.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace qm::test {

class MountNamespaceChild {
  public:
    explicit MountNamespaceChild(const std::function<std::string()>& setup) {
        int report[2];
        int hold[2];
        if (::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(hold, O_CLOEXEC) != 0) {
            FSkip = std::string("no pipe: ") + std::strerror(errno);
            return;
        }
        FPid = ::fork();
        if (FPid == 0) {
            ::close(report[0]);
            ::close(hold[1]);
            std::string answer;
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                answer = std::string("skip: no mount namespace of its own: ") + std::strerror(errno);
            else
                answer = setup();
            [[maybe_unused]] const ssize_t written = ::write(report[1], answer.data(), answer.size());
            ::close(report[1]);
            char end;
            [[maybe_unused]] const ssize_t got = ::read(hold[0], &end, 1); // until the parent is done
            ::_exit(0);
        }
        ::close(report[1]);
        ::close(hold[0]);
        FHold = hold[1];
        if (FPid > 0) FAnswer = ReadFromChild(report[0], FPid);
        ::close(report[0]);
        if (FPid < 0) FSkip = std::string("no child process: ") + std::strerror(errno);
        if (FAnswer.rfind("skip: ", 0) == 0) FSkip = FAnswer.substr(6);
    }
    ~MountNamespaceChild() {
        if (FHold >= 0) ::close(FHold);
        if (FPid > 0) qm::test::WaitForChildOrKill(FPid);
    }
    MountNamespaceChild(const MountNamespaceChild&) = delete;
    MountNamespaceChild& operator=(const MountNamespaceChild&) = delete;

    pid_t Pid() const { return FPid; }
    // What the setup answered, when the case could be made (Skip() is then empty).
    const std::string& Answer() const { return FAnswer; }
    const std::string& Skip() const { return FSkip; }

  private:
    pid_t FPid = -1;
    int FHold = -1;
    std::string FAnswer;
    std::string FSkip;
};

} // namespace qm::test
