/*
 * Opens or adopts a descriptor and wraps POSIX read, write, lseek, fstat, fsync and close as a
 * stream that throws EFOpenError or EStreamError. The opening constructor runs its steps in a
 * fixed order: open, regular-file test, clearing non-blocking mode, locking, then truncating. The
 * first step that fails picks the message. Reads and writes loop over partial transfers and retry
 * on EINTR. A borrowed descriptor is used but never closed.
 */
#include "core/streams/FileStream.h"

#include "platform/FileKindReason.h"
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace qm {

namespace {

std::string ErrorText(const std::string& what, const std::string& path) {
    // Reads errno, so the text must be built before any other call can change it.
    return what + " \"" + path + "\": " + std::strerror(errno);
}

} // namespace

TFileStream::TFileStream(const std::string& path, FileMode mode) : FFileName(path) {
    const bool create = mode == FileMode::Create;
    struct stat info {};
    const char* failure = nullptr;
    if (!create) {
        // A file to read is looked at before it is opened, so that a FIFO in its place neither
        // hangs us nor lets the program waiting to write to it go on.
        mode_t kind = 0;
        FHandle = OpenRegularLookingFirst(path, info, kind);
        // A kind of 0 or S_IFREG means the failure has nothing to do with the file's type, so the
        // errno message below is used instead.
        if (FHandle < 0 && kind != 0 && kind != S_IFREG)
            throw EFOpenError(
                "Cannot open file \"" + path + "\": " + NotRegularFileReason(kind).toStdString(), kind);
    } else {
        // Non-blocking open so a fifo in place of a file cannot hang us; cleared below.
        FHandle = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
        if (FHandle >= 0 && ::fstat(FHandle, &info) != 0) failure = "Cannot open file";
    }
    if (FHandle < 0) throw EFOpenError(ErrorText("Cannot open file", path));
    // A failure already set means the fstat of the create branch failed, so the type test is
    // skipped on the unset info.
    if (!failure && !S_ISREG(info.st_mode)) {
        errno = EINVAL;
        failure = "Not a regular file";
    }
    // Clearing all status flags removes O_NONBLOCK, so later reads and writes block as usual.
    if (!failure && ::fcntl(FHandle, F_SETFL, 0) != 0) failure = "Cannot open file";
    // Non-blocking, so a file whose lock conflicts fails at once as in use instead of waiting.
    if (!failure && ::flock(FHandle, (create ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) failure = "File is in use";
    // Emptying only after the exclusive lock is held keeps a reader under a shared lock from
    // seeing the file cut short.
    if (!failure && create && ::ftruncate(FHandle, 0) != 0) failure = "Cannot create file";
    if (failure) {
        // The message comes first because close may change errno.
        const std::string message = ErrorText(failure, path);
        ::close(FHandle);
        throw EFOpenError(message);
    }
}

TFileStream::TFileStream(int descriptor, std::string name)
    : FFileName(std::move(name)), FHandle(descriptor), FBorrowed(true) {}

TFileStream::~TFileStream() {
    if (FHandle >= 0 && !FBorrowed) ::close(FHandle);
}

qint64 TFileStream::Read(void* buffer, qint64 count) {
    auto* bytes = static_cast<char*>(buffer);
    qint64 done = 0;
    while (done < count) {
        const ssize_t got = ::read(FHandle, bytes + done, static_cast<size_t>(count - done));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw EStreamError(ErrorText("Cannot read file", FFileName));
        }
        // At the end of the file, fewer than count bytes are returned, and 0 when nothing was
        // left.
        if (got == 0) break;
        done += got;
    }
    return done;
}

qint64 TFileStream::Write(const void* buffer, qint64 count) {
    const auto* bytes = static_cast<const char*>(buffer);
    qint64 done = 0;
    while (done < count) {
        const ssize_t put = ::write(FHandle, bytes + done, static_cast<size_t>(count - done));
        if (put < 0) {
            if (errno == EINTR) continue;
            throw EStreamError(ErrorText("Cannot write file", FFileName));
        }
        done += put;
    }
    return done;
}

void TFileStream::Sync() {
    if (::fsync(FHandle) != 0) throw EStreamError(ErrorText("Cannot write file", FFileName));
}

void TFileStream::Close() {
    const int handle = FHandle;
    // Cleared before closing, so the destructor never closes the descriptor again, even when close
    // throws.
    FHandle = -1;
    if (FBorrowed) return;
    if (handle >= 0 && ::close(handle) != 0) throw EStreamError(ErrorText("Cannot write file", FFileName));
}

qint64 TFileStream::Seek(qint64 offset, SeekOrigin origin) {
    const int whence = origin == SeekOrigin::Begin     ? SEEK_SET
                       : origin == SeekOrigin::Current ? SEEK_CUR
                                                       : SEEK_END;
    const off_t position = ::lseek(FHandle, offset, whence);
    if (position < 0) throw EStreamError(ErrorText("Cannot seek in file", FFileName));
    return position;
}

qint64 TFileStream::Position() {
    return Seek(0, SeekOrigin::Current);
}

qint64 TFileStream::Size() {
    struct stat info {};
    if (::fstat(FHandle, &info) != 0) throw EStreamError(ErrorText("Cannot read file", FFileName));
    return info.st_size;
}

} // namespace qm
