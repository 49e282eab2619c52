#include "platform/writes/SharedFolderRules.h"

#include "platform/FileDescriptor.h"
#include "platform/writes/UserIds.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace qm {

namespace {

// -1: the machine's setting.
std::atomic<int> gProtectedRegularForTests{-1};

// The level the kernel applies; where it cannot be read, the common default of 1, since
// writing what the kernel would have refused is worse than refusing what it would have let by.
int ProtectedRegularLevel() {
    if (const int level = gProtectedRegularForTests.load(); level >= 0) return level;
    FileDescriptor setting(::open("/proc/sys/fs/protected_regular", O_RDONLY | O_CLOEXEC));
    char text[16] = {};
    if (setting.Get() < 0 || ::read(setting.Get(), text, sizeof text - 1) <= 0) return 1;
    char* end = nullptr;
    const long level = std::strtol(text, &end, 10);
    return end == text ? 1 : static_cast<int>(level);
}

} // namespace

// Owners are compared as the kernel tells them apart: an owner this user namespace does not map
// is the same as no one, not even another unmapped one (see UserIds.h).
bool StickyFolderForbids(int folder, const struct stat& file) {
    struct stat info {};
    if (::fstat(folder, &info) != 0 || !(info.st_mode & S_ISVTX)) return false;
    const uid_t user = ::geteuid();
    return !SameOwner(file.st_uid, user) && !SameOwner(info.st_uid, user) &&
           !HoldsCapabilityOver(CAP_FOWNER, file);
}

bool ProtectedRegularForbids(int folder, const struct stat& file) {
    struct stat info {};
    if (!S_ISREG(file.st_mode) || ::fstat(folder, &info) != 0 || !(info.st_mode & S_ISVTX)) return false;
    if (SameOwner(file.st_uid, info.st_uid) || SameOwner(file.st_uid, ::geteuid())) return false;
    const int level = ProtectedRegularLevel();
    return (level >= 1 && (info.st_mode & S_IWOTH)) || (level >= 2 && (info.st_mode & S_IWGRP));
}

// The attribute as statx reports it, where the file system reports that one; otherwise the
// folder's flags, through a descriptor that may ask for them (an O_PATH one may not).
bool FolderIsAppendOnly(int folder) {
    struct statx info {};
    if (::statx(folder, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW, 0, &info) == 0 &&
        (info.stx_attributes_mask & STATX_ATTR_APPEND))
        return info.stx_attributes & STATX_ATTR_APPEND;
    FileDescriptor opened(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    int flags = 0; // the kernel reads and writes an int, whatever the request's type says
    return opened.Get() >= 0 && ::ioctl(opened.Get(), FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_APPEND_FL);
}

void SetProtectedRegularLevelForTests(std::optional<int> level) {
    gProtectedRegularForTests.store(level ? *level : -1);
}

} // namespace qm
