/*
 * Reads folder entries with errno cleared first, so a null from readdir tells the end apart from a
 * failure, and opens a named subfolder only after device and inode show it is the expected one.
 */
#include "core/shell/FolderDescriptors.h"

#include <unistd.h>

#include <cerrno>

namespace qm {

std::function<int(DIR* dir)> FolderReadFault;

const dirent* ReadFolderEntry(DIR* dir) {
    if (FolderReadFault) {
        if (const int error = FolderReadFault(dir); error != 0) {
            errno = error;
            return nullptr;
        }
    }
    errno = 0;
    return readdir(dir);
}

DIR* OpenSameFolder(int parentFd, const char* name, const struct stat& expected) {
    const int fd = openat(parentFd, name, kOpenFolderNoFollow);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !SameFile(info, expected)) {
        close(fd);
        errno = ESTALE;
        return nullptr;
    }
    DIR* dir = fdopendir(fd);
    if (!dir) close(fd);
    return dir;
}

} // namespace qm
