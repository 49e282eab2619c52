#include "output/zip/ArchiveFile.h"

#include "platform/TempFileBeside.h"

#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

constexpr size_t BufferLimit = 256 * 1024;

} // namespace

TArchiveFile::TArchiveFile(std::string targetPath) : FTarget(std::move(targetPath)) {
    struct stat st {};
    if (::stat(FTarget.c_str(), &st) == 0) {
        FTargetExisted = true;
        FTargetDevice = st.st_dev;
        FTargetInode = st.st_ino;
    }
    FFd = CreateTempBeside(FTarget, FTempPath);
    if (FFd < 0) Fail();
    if (::fstat(FFd, &st) != 0) {
        const int error = errno;
        ::close(FFd);
        ::unlink(FTempPath.c_str());
        throw TStreamError(qt_error_string(error));
    }
    FDevice = st.st_dev;
    FInode = st.st_ino;
    FBuffer.reserve(BufferLimit);
}

TArchiveFile::~TArchiveFile() {
    if (FFd >= 0) {
        ::close(FFd);
        ::unlink(FTempPath.c_str());
    }
}

void TArchiveFile::Fail() const {
    throw TStreamError(qt_error_string(errno));
}

void TArchiveFile::Write(const void* buffer, size_t count) {
    auto bytes = static_cast<const char*>(buffer);
    if (FBuffer.size() + count > BufferLimit) {
        Flush();
        if (count >= BufferLimit) {
            WriteFully(bytes, count);
            FPosition += count;
            return;
        }
    }
    FBuffer.append(bytes, count);
    FPosition += count;
}

void TArchiveFile::WriteAt(uint64_t offset, const void* buffer, size_t count) {
    Flush();
    auto bytes = static_cast<const char*>(buffer);
    while (count > 0) {
        const ssize_t done = ::pwrite(FFd, bytes, count, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done == 0) errno = EIO;
        if (done <= 0) Fail();
        bytes += done;
        offset += static_cast<uint64_t>(done);
        count -= static_cast<size_t>(done);
    }
}

void TArchiveFile::Flush() {
    if (FBuffer.empty()) return;
    WriteFully(FBuffer.data(), FBuffer.size());
    FBuffer.clear();
}

void TArchiveFile::WriteFully(const char* bytes, size_t count) {
    while (count > 0) {
        const ssize_t done = ::write(FFd, bytes, count);
        if (done < 0 && errno == EINTR) continue;
        if (done == 0) errno = EIO;
        if (done <= 0) Fail();
        bytes += done;
        count -= static_cast<size_t>(done);
    }
}

void TArchiveFile::Commit() {
    Flush();
    if (::fsync(FFd) != 0) Fail();
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0 || ::rename(FTempPath.c_str(), FTarget.c_str()) != 0) {
        const int error = errno;
        ::unlink(FTempPath.c_str());
        throw TStreamError(qt_error_string(error));
    }
}

bool TArchiveFile::IsArchive(dev_t device, ino_t inode) const {
    if (device == FDevice && inode == FInode) return true;
    return FTargetExisted && device == FTargetDevice && inode == FTargetInode;
}

} // namespace qm
