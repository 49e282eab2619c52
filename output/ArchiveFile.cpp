/*
 * Writes a file under a hidden temporary name in the target's folder and puts it in the target's
 * place only on Commit, so the target keeps its old content until the new one is complete. Write
 * collects sequential bytes in a buffer of up to 256 KiB. WriteAt first flushes that buffer and
 * then patches bytes at a given offset. Commit flushes, syncs, closes and renames over the target;
 * an object destroyed without a successful Commit closes and removes the temporary file. IsArchive
 * recognises both the temporary file and the file that stood at the target when the object was
 * made.
 */
#include "output/ArchiveFile.h"

#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

constexpr size_t BufferLimit = 256 * 1024;

// Keeps the trailing slash, e.g. "/data/out.zip" gives "/data/"; a path without a slash gives an
// empty string, so the temporary name stays relative like the target.
std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return std::string();
    return path.substr(0, slash + 1);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens a new hidden file beside the target; created with the usual 0666 so the
// umask gives the archive the same permissions a direct create would.
int CreateTempBeside(const std::string& target, std::string& tempPath) {
    std::random_device seed;
    std::mt19937 random(seed());
    // O_EXCL makes open fail with EEXIST rather than reuse an existing name, and only that case
    // draws a new suffix. Any other error returns at once with errno set. After 100 taken names
    // the result is -1 with errno EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        // E.g. "/data/out.zip" becomes "/data/.out.zip.<eight hex digits>.tmp"; staying in the
        // same folder keeps the later rename on one file system.
        tempPath = FolderOf(target) + "." + BaseNameOf(target) + suffix;
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

TArchiveFile::TArchiveFile(std::string targetPath) : FTarget(std::move(targetPath)) {
    struct stat st {};
    // The target is examined before the temporary file exists; when stat fails, FTargetExisted
    // stays false and IsArchive matches only the temporary file.
    if (::stat(FTarget.c_str(), &st) == 0) {
        FTargetExisted = true;
        FTargetDevice = st.st_dev;
        FTargetInode = st.st_ino;
    }
    FFd = CreateTempBeside(FTarget, FTempPath);
    if (FFd < 0) Fail();
    if (::fstat(FFd, &st) != 0) {
        // errno is saved first because close and unlink may overwrite it.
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
    // E.g. with 200 KiB buffered, a 100 KiB write flushes and is then buffered; a write of more
    // than 256 KiB goes straight to the file after the flush, so the bytes keep their order.
    if (FBuffer.size() + count > BufferLimit) {
        Flush();
        if (count >= BufferLimit) {
            WriteFully(bytes, count);
            // FPosition counts every byte accepted, buffered or not: the end of the sequential
            // stream.
            FPosition += count;
            return;
        }
    }
    FBuffer.append(bytes, count);
    FPosition += count;
}

void TArchiveFile::WriteAt(uint64_t offset, const void* buffer, size_t count) {
    // Buffered bytes must reach the file first, or a later Flush would write them over the patched
    // range. pwrite leaves the file offset alone, so sequential writes go on where they stopped.
    Flush();
    auto bytes = static_cast<const char*>(buffer);
    while (count > 0) {
        const ssize_t done = ::pwrite(FFd, bytes, count, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        // A write that makes no progress is reported as EIO instead of looping forever; EINTR just
        // retries.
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
    // The data is synced before the rename points the name at it; if fsync fails FFd is still open
    // and the destructor removes the temporary file.
    if (::fsync(FFd) != 0) Fail();
    const int fd = FFd;
    // Cleared before close so the destructor never closes or unlinks again; a failing close or
    // rename removes the temporary file here instead.
    FFd = -1;
    if (::close(fd) != 0 || ::rename(FTempPath.c_str(), FTarget.c_str()) != 0) {
        const int error = errno;
        ::unlink(FTempPath.c_str());
        throw TStreamError(qt_error_string(error));
    }
}

// Matches by device and inode the temporary file, or the file that was at the target path when the
// object was made.
bool TArchiveFile::IsArchive(dev_t device, ino_t inode) const {
    if (device == FDevice && inode == FInode) return true;
    return FTargetExisted && device == FTargetDevice && inode == FTargetInode;
}

} // namespace qm
