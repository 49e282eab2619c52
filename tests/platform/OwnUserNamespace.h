// Entering a user namespace of one's own that maps only the caller, as `unshare -U -r` does: the
// caller's user and group are the namespace's 0 and every other owner is unmapped. Meant for a
// child process, which must be single-threaded to enter one; the test process stays where it is.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace qm::test {

// Writes text to a file of /proc/self; false with errno where the kernel refused it.
inline bool WriteProcSelf(const char* name, const std::string& text) {
    const int fd = ::open((std::string("/proc/self/") + name).c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const int error = errno;
    ::close(fd);
    errno = error;
    return written;
}

// Why this machine gives no user namespace to the caller, as far as the settings tell; empty when
// they allow one.
inline std::string UserNamespacesSwitchedOff() {
    int limit = -1;
    std::ifstream("/proc/sys/user/max_user_namespaces") >> limit;
    if (limit == 0) return "user namespaces are switched off (user.max_user_namespaces is 0)";
    int unprivileged = -1; // only some kernels have this setting
    std::ifstream("/proc/sys/kernel/unprivileged_userns_clone") >> unprivileged;
    if (unprivileged == 0 && ::geteuid() != 0)
        return "user namespaces are for root only here (kernel.unprivileged_userns_clone is 0)";
    return {};
}

// Enters the namespace; empty on success, else why not (for the test's skip message). Without
// mapIds the namespace's maps stay empty, as in the moment after unshare(2): no id is mapped,
// the caller's own included.
inline std::string EnterOwnUserNamespace(bool mapIds = true) {
    if (std::string off = UserNamespacesSwitchedOff(); !off.empty()) return off;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER) != 0)
        return std::string("no user namespace of its own (a container's seccomp or a setting may forbid "
                           "it): ") +
               std::strerror(errno);
    if (!mapIds) return {};
    // A namespace that maps only its creator's group must give up setgroups first.
    if (!WriteProcSelf("setgroups", "deny") || !WriteProcSelf("uid_map", "0 " + std::to_string(uid) + " 1") ||
        !WriteProcSelf("gid_map", "0 " + std::to_string(gid) + " 1"))
        return std::string("the user namespace's ids could not be mapped: ") + std::strerror(errno);
    return {};
}

} // namespace qm::test
