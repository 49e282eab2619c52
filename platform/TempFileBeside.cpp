#include "platform/TempFileBeside.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

bool RegularFileAt(const std::string& target, struct stat& info) {
    return ::stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

int CreateTempBeside(const std::string& target, std::string& tempPath) {
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // A replacement starts private and is opened up to the old file's mode before any byte
    // is written, never the other way round.
    struct stat old {};
    const mode_t mode = RegularFileAt(target, old) ? 0600 : 0666;
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        tempPath = folder + "." + name + suffix;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) TakeModeOf(fd, target);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

std::string LinkTarget(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
        std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<size_t>(length) >= link.size()) return current;
        link.resize(static_cast<size_t>(length));
        if (link.empty()) return current;
        const auto slash = current.rfind('/');
        current = link.front() == '/' || slash == std::string::npos ? link : current.substr(0, slash + 1) + link;
    }
    return path;
}

bool TakeModeOf(int fd, const std::string& target) {
    struct stat old {};
    struct stat now {};
    if (!RegularFileAt(target, old)) return true;
    if (::fstat(fd, &now) != 0) return false;
    mode_t mode = old.st_mode & 0777;
    // Owner and group first: a change of owner clears set-id bits. Only root may give a file
    // away; a member of the old group may still set that group. When the group stays another
    // one, its permission bits would speak for other people, so they are dropped.
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        const bool whole = ::fchown(fd, old.st_uid, old.st_gid) == 0;
        if (!whole && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) mode &= ~mode_t{070};
    }
    return ::fchmod(fd, mode) == 0;
}

} // namespace qm
