#include "core/shell/FolderDescriptors.h"

#include <unistd.h>

#include <cerrno>

namespace qm {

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
