// Small helpers for working relative to folder descriptors: identity of two file statuses,
// opening a subfolder only when it is still the folder that was listed, and reading a
// folder's entries with its errors told apart from its end.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

namespace qm {

inline constexpr int kOpenFolderNoFollow = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Same device and inode.
inline bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Reads the next entry of a folder stream: nullptr at the end, or with errno set when the
// read failed (a folder read half is not a folder read whole).
const dirent* ReadFolderEntry(DIR* dir);

// Test seam: when set, asked before each ReadFolderEntry; a non-zero answer fails that read
// with this errno, as a disk error would.
extern std::function<int(DIR* dir)> FolderReadFault;

// Opens the folder `name` of `parentFd` without following a symlink, as a stream, when it is
// still the folder `expected`; nullptr with errno set otherwise (ESTALE when it was swapped).
DIR* OpenSameFolder(int parentFd, const char* name, const struct stat& expected);

} // namespace qm
