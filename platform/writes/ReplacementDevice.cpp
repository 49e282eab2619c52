/*
 * Wraps a file replacement in a write-only QIODevice: open creates the temporary file, each write
 * goes straight to it, and Commit or Discard ends it and closes the device. The reason of any
 * failure is copied into errorString.
 */
#include "platform/writes/ReplacementDevice.h"

#include <QFile>

namespace qm {

TReplacementDevice::TReplacementDevice(const QString& target)
    : FFile(QFile::encodeName(target).toStdString()) {}

TReplacementDevice::~TReplacementDevice() {
    Discard();
}

bool TReplacementDevice::Fail() {
    setErrorString(FFile.Reason());
    return false;
}

bool TReplacementDevice::open(OpenMode mode) {
    if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly)) return false;
    if (!FFile.Open()) return Fail();
    return QIODevice::open(mode | Unbuffered);
}

qint64 TReplacementDevice::readData(char*, qint64) {
    return -1;
}

qint64 TReplacementDevice::writeData(const char* data, qint64 size) {
    if (FFile.Write(data, static_cast<size_t>(size))) return size;
    Fail();
    return -1;
}

bool TReplacementDevice::Commit() {
    // Fail runs only when Commit fails, so ok is then false; the device is closed either way.
    const bool ok = FFile.Commit() || Fail();
    if (isOpen()) QIODevice::close();
    return ok;
}

void TReplacementDevice::Discard() {
    FFile.Discard();
    if (isOpen()) QIODevice::close();
}

} // namespace qm
