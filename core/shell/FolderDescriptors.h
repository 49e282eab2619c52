// Small helpers for working relative to folder descriptors: identity of two file statuses,
// and opening a subfolder only when it is still the folder that was listed.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace qm {

inline constexpr int kOpenFolderNoFollow = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Same device and inode.
inline bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the folder `name` of `parentFd` without following a symlink, as a stream, when it is
// still the folder `expected`; nullptr with errno set otherwise (ESTALE when it was swapped).
DIR* OpenSameFolder(int parentFd, const char* name, const struct stat& expected);

} // namespace qm
