#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace qm {

namespace {

// Closes the descriptor on every way out.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

ssize_t ReadRetrying(int fd, uint8_t* buffer, size_t length) {
    ssize_t got;
    do {
        got = ::read(fd, buffer, length);
    } while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

bool ReadRegularFile(const std::string& path, const FileBlockSink& sink, uint64_t limit) {
    // A NUL cannot be part of a Linux path; opening the part before it would read another file.
    if (path.find('\0') != std::string::npos) return false;
    // O_NONBLOCK keeps a FIFO or a device from hanging the open; O_NOFOLLOW refuses a
    // symlink, so a checksum always belongs to the file the item names.
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    FileDescriptor file(fd);

    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    std::array<uint8_t, kFileReadBlockSize> buffer;
    uint64_t remaining = limit;
    while (remaining > 0) {
        const size_t want = remaining < buffer.size() ? static_cast<size_t>(remaining) : buffer.size();
        const ssize_t got = ReadRetrying(fd, buffer.data(), want);
        if (got < 0) return false;
        if (got == 0) break;
        sink(buffer.data(), static_cast<size_t>(got));
        remaining -= static_cast<uint64_t>(got);
    }
    return true;
}

} // namespace qm
