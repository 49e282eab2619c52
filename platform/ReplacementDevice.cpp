/*
 * A write-only QIODevice that writes to a temporary file beside FTarget and puts it in FTarget's
 * place only on Commit. open creates the temporary file. writeData gathers small writes in
 * FBuffer, which Flush writes out. Commit flushes, syncs, closes and renames. Discard, which the
 * destructor also runs, closes and removes the temporary file. The first error is kept in FError
 * and makes every later write fail.
 */
#include "platform/ReplacementDevice.h"

#include "platform/TempFileBeside.h"
#include "platform/WriteAll.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace qm {

namespace {

// Writes go out in pieces of this size: writers like the PDF engine hand over a few bytes
// at a time.
constexpr size_t BufferSize = 64 * 1024;

} // namespace

TReplacementDevice::TReplacementDevice(const QString& target)
    : FTarget(LinkTarget(QFile::encodeName(target).toStdString())) {}

TReplacementDevice::~TReplacementDevice() {
    Discard();
}

bool TReplacementDevice::open(OpenMode mode) {
    // A second open and any mode that reads are refused.
    if (FFd >= 0 || (mode & ReadOnly) || !(mode & WriteOnly)) return false;
    FError = 0;
    FFd = CreateTempBeside(FTarget, FTempPath);
    if (FFd < 0) {
        Fail(errno);
        return false;
    }
    FBuffer.reserve(BufferSize);
    // Unbuffered skips QIODevice's own buffer, since FBuffer does the buffering.
    return QIODevice::open(mode | Unbuffered);
}

bool TReplacementDevice::Fail(int error) {
    if (FError == 0) {
        // Only the first error is kept, so the message names the first cause.
        FError = error ? error : EIO;
        setErrorString(qt_error_string(FError));
    }
    return false;
}

bool TReplacementDevice::Flush() {
    if (FBuffer.empty() || FError) return FError == 0;
    const int error = WriteAll(FFd, FBuffer.data(), FBuffer.size());
    FBuffer.clear();
    return error ? Fail(error) : true;
}

qint64 TReplacementDevice::readData(char*, qint64) {
    return -1;
}

qint64 TReplacementDevice::writeData(const char* data, qint64 size) {
    if (FFd < 0 || FError) return -1;
    // For example, 60 KiB already buffered plus an 8 KiB write passes 64 KiB, so the buffer is
    // written first and the 8 KiB is then buffered.
    if (FBuffer.size() + static_cast<size_t>(size) > BufferSize && !Flush()) return -1;
    // A write of buffer size or more goes straight to the file, after the flushed bytes, so the
    // order holds.
    if (static_cast<size_t>(size) >= BufferSize) {
        if (const int error = WriteAll(FFd, data, static_cast<size_t>(size))) {
            Fail(error);
            return -1;
        }
    } else {
        FBuffer.append(data, static_cast<size_t>(size));
    }
    return size;
}

bool TReplacementDevice::Commit() {
    if (FFd < 0) return Fail(EBADF);
    bool ok = Flush();
    if (ok && ::fsync(FFd) != 0) ok = Fail(errno);
    const int fd = FFd;
    // FFd is cleared before close, so a later Discard does not close it again.
    FFd = -1;
    if (::close(fd) != 0 && ok) ok = Fail(errno);
    if (ok && ::rename(FTempPath.c_str(), FTarget.c_str()) != 0) ok = Fail(errno);
    // On any failure the temporary file is removed and the target is left as it was.
    if (!ok) ::unlink(FTempPath.c_str());
    FTempPath.clear();
    QIODevice::close();
    return ok;
}

void TReplacementDevice::Discard() {
    if (FFd >= 0) {
        ::close(FFd);
        ::unlink(FTempPath.c_str());
        FFd = -1;
        FTempPath.clear();
    }
    if (isOpen()) QIODevice::close();
}

} // namespace qm
