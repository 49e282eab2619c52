#include "core/shell/ReplaceFile.h"

#include "platform/TempFileBeside.h"
#include "platform/WriteAll.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

int ReplaceFileContent(const std::string& path, const QByteArray& content, mode_t mode) {
    std::string temp;
    const int fd = CreateTempBeside(path, temp);
    if (fd < 0) return errno;
    int error = WriteAll(fd, content.constData(), static_cast<size_t>(content.size()));
    if (!error && fchmod(fd, mode) != 0) error = errno;
    if (!error && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (!error && rename(temp.c_str(), path.c_str()) != 0) error = errno;
    if (error) unlink(temp.c_str());
    return error;
}

} // namespace qm
