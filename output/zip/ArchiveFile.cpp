/*
 * Wraps a TFileReplacement as a write stream that throws TStreamError on any failed step and
 * counts the bytes appended. It records the device and inode of both the temporary file and the
 * file it replaces, so the ZIP writer can skip the archive when it appears as a source.
 */
#include "output/zip/ArchiveFile.h"

#include <sys/stat.h>

namespace qm {

TArchiveFile::TArchiveFile(std::string targetPath) : FFile(std::move(targetPath)) {
    // Fail throws, so a failed Open ends construction here.
    if (!FFile.Open()) Fail();
    struct stat st {};
    if (FFile.ReplacesAFile()) {
        FTargetExisted = true;
        FTargetDevice = FFile.OldFile().st_dev;
        FTargetInode = FFile.OldFile().st_ino;
    }
    if (::fstat(FFile.Descriptor(), &st) == 0) {
        FDevice = st.st_dev;
        FInode = st.st_ino;
    }
}

TArchiveFile::~TArchiveFile() = default;

void TArchiveFile::Fail() const {
    throw TStreamError(FFile.Reason());
}

void TArchiveFile::Write(const void* buffer, size_t count) {
    if (!FFile.Write(static_cast<const char*>(buffer), count)) Fail();
    // Position advances only after a successful write; WriteAt never moves it.
    FPosition += count;
}

void TArchiveFile::WriteAt(uint64_t offset, const void* buffer, size_t count) {
    if (!FFile.WriteAt(offset, static_cast<const char*>(buffer), count)) Fail();
}

void TArchiveFile::Commit() {
    if (!FFile.Commit()) Fail();
}

bool TArchiveFile::IsArchive(dev_t device, ino_t inode) const {
    if (device == FDevice && inode == FInode) return true;
    return FTargetExisted && device == FTargetDevice && inode == FTargetInode;
}

} // namespace qm
