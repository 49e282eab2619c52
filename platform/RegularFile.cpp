#include "platform/RegularFile.h"

#include "platform/FileDescriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

namespace qm {

namespace {

ssize_t ReadRetrying(int fd, uint8_t* buffer, size_t length) {
    ssize_t got;
    do {
        got = ::read(fd, buffer, length);
    } while (got < 0 && errno == EINTR);
    return got;
}

// Opens path for reading, filling info; -1 when it cannot be opened. O_NONBLOCK keeps a FIFO
// or a device from hanging the open, O_NOCTTY keeps a terminal from becoming the program's own.
int OpenForReading(const std::string& path, int extraFlags, struct stat& info) {
    // A NUL cannot be part of a Linux path; opening the part before it would read another file.
    if (path.find('\0') != std::string::npos) return -1;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | extraFlags);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0 && ::fstat(fd, &info) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// As OpenForReading, for a regular file only.
int OpenRegular(const std::string& path, int extraFlags, struct stat& info) {
    const int fd = OpenForReading(path, extraFlags, info);
    if (fd >= 0 && !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Looks at path without opening the file (a symlink is followed), filling info; -1 when
// there is nothing to look at.
int LookAt(const std::string& path, struct stat& info) {
    if (path.find('\0') != std::string::npos) return -1;
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd >= 0 && ::fstat(fd, &info) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Opens for reading the very file that the O_PATH descriptor looked at, through its /proc
// link, so that a name swapped meanwhile for a FIFO or a device cannot be opened instead.
// Without /proc the file is opened by path again, and the caller compares what it opened.
int ReopenForReading(int looked, const std::string& path, struct stat& info) {
    const int fd = OpenForReading("/proc/self/fd/" + std::to_string(looked), 0, info);
    if (fd >= 0 || errno != ENOENT) return fd;
    return OpenForReading(path, 0, info);
}

} // namespace

bool ReadRegularFile(const std::string& path, const FileBlockSink& sink, uint64_t limit) {
    return ReadRegularFileFrom(
        path, 0,
        [&sink](const uint8_t* data, size_t length) {
            sink(data, length);
            return true;
        },
        limit);
}

bool ReadRegularFileFrom(const std::string& path, uint64_t offset, const FileBlockFilter& sink,
                         uint64_t limit) {
    // O_NOFOLLOW refuses a symlink, so a checksum always belongs to the file the item names.
    struct stat info {};
    FileDescriptor file(OpenRegular(path, O_NOFOLLOW, info));
    const int fd = file.Get();
    if (fd < 0) return false;
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (offset > 0 && ::lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) return false;

    std::array<uint8_t, kFileReadBlockSize> buffer;
    uint64_t remaining = limit;
    while (remaining > 0) {
        const size_t want = remaining < buffer.size() ? static_cast<size_t>(remaining) : buffer.size();
        const ssize_t got = ReadRetrying(fd, buffer.data(), want);
        if (got < 0) return false;
        if (got == 0) break;
        if (!sink(buffer.data(), static_cast<size_t>(got))) return false;
        remaining -= static_cast<uint64_t>(got);
    }
    return true;
}

// Looking opens nothing: an O_PATH descriptor is no reader of a FIFO, so a writer waiting in
// open() stays waiting, and a device's driver never hears of it.
int OpenRegularLookingFirst(const std::string& path, struct stat& info, mode_t& kind) {
    kind = 0;
    struct stat seen {};
    FileDescriptor look(LookAt(path, seen));
    if (look.Get() < 0) return -1;
    kind = seen.st_mode & S_IFMT;
    if (!S_ISREG(seen.st_mode)) return -1;
    FileDescriptor file(ReopenForReading(look.Get(), path, info));
    if (file.Get() < 0) {
        kind = 0;
        return -1;
    }
    if (info.st_dev != seen.st_dev || info.st_ino != seen.st_ino) {
        kind = S_ISREG(info.st_mode) ? 0 : info.st_mode & S_IFMT;
        return -1;
    }
    return file.Release();
}

std::optional<std::string> ReadSmallRegularFile(const std::string& path, uint64_t maxBytes) {
    struct stat info {};
    mode_t kind = 0;
    FileDescriptor file(OpenRegularLookingFirst(path, info, kind));
    if (file.Get() < 0 || static_cast<uint64_t>(info.st_size) > maxBytes) return std::nullopt;
    std::string content;
    content.reserve(static_cast<size_t>(info.st_size));
    std::array<uint8_t, kFileReadBlockSize> buffer;
    for (;;) {
        const ssize_t got = ReadRetrying(file.Get(), buffer.data(), buffer.size());
        if (got < 0) return std::nullopt;
        if (got == 0) return content;
        content.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(got));
        if (content.size() > maxBytes) return std::nullopt; // it grew while read
    }
}

TFileHead ReadFileHead(const std::string& path, size_t maxBytes) {
    TFileHead head;
    struct stat info {};
    FileDescriptor file(OpenRegularLookingFirst(path, info, head.Kind));
    if (file.Get() < 0) return head;
    head.Bytes.resize(maxBytes);
    size_t got = 0;
    while (got < maxBytes) {
        const ssize_t part =
            ReadRetrying(file.Get(), reinterpret_cast<uint8_t*>(head.Bytes.data()) + got, maxBytes - got);
        if (part <= 0) break;
        got += static_cast<size_t>(part);
    }
    head.Bytes.resize(got);
    return head;
}

} // namespace qm
