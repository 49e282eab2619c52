/*
 * Keeps every recorded page in one contiguous byte stream, either in a QByteArray or in an unnamed
 * temporary file, and keeps in FOffsets where each page starts, with FEnd marking the end of the
 * stream. Add appends at FEnd. When the store is set to use a file, or a page would take it past
 * FMemoryLimit, MoveToFile copies the memory stream into a new file first. Reads slice the stream
 * between one offset and the next. GetPage keeps one decoded page in FCached, so repeated requests
 * for the same index read the stream only once.
 */
#include "output/preview/MetaFileList.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace qm {

namespace {

// An unnamed file in the folder: O_TMPFILE where the file system has it, else a named file
// unlinked at once. -1 when the folder takes no file.
int OpenUnnamedFile(const QByteArray& folder) {
    // O_TMPFILE takes the folder itself as the path and makes a file that never has a name in it.
    const int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Only these errors mean the file system or kernel lacks O_TMPFILE; any other failure (no
    // permission, no space) returns -1 here and skips the fallback.
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
    QByteArray name = folder + "/.pages-XXXXXX";
    // mkostemp rewrites the six X's in name in place, so the unlink below removes exactly the file
    // that was opened.
    const int named = ::mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0) ::unlink(name.constData());
    return named;
}

} // namespace

QString TMetaFileList::TempFolder() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // mkpath also succeeds when the folder already exists; the temporary folder is used only when
    // no cache location is known or it cannot be made.
    if (!cache.isEmpty() && QDir().mkpath(cache)) return cache;
    return QDir::tempPath();
}

TMetaFileList::TMetaFileList() = default;

TMetaFileList::~TMetaFileList() {
    Clear();
}

bool TMetaFileList::OpenTempFile() {
    // encodeName gives the path in the local file-system encoding that ::open and mkostemp expect.
    const int fd = OpenUnnamedFile(QFile::encodeName(TempFolder()));
    if (fd < 0) return false;
    auto file = std::make_unique<QFile>();
    // With AutoCloseHandle the QFile owns fd from here on; only when open fails is the descriptor
    // still ours to close.
    if (!file->open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    FFile = std::move(file);
    return true;
}

void TMetaFileList::RemoveTempFile() {
    FFile.reset();
}

bool TMetaFileList::Add(const QByteArray& page) {
    // The move to a file is tried at most once per page while still in memory; if it fails the
    // page still goes to memory. Example: limit 32 MiB, 31 MiB stored, a 2 MiB page gives 33 MiB,
    // so the stream moves to the file first.
    if (!FFile && (FUseTempFile || FEnd + page.size() > FMemoryLimit)) MoveToFile();
    if (FFile) {
        if (!FFile->seek(FEnd) || FFile->write(page) != page.size()) {
            // The offset is recorded but FEnd does not advance, so this page and the next start at
            // the same offset; its length works out to 0 and GetPage returns it empty. The next
            // Add seeks to the same FEnd and overwrites any partial write.
            FOffsets.push_back(FEnd);
            return false;
        }
    } else {
        FMemory.append(page);
    }
    FOffsets.push_back(FEnd);
    FEnd += page.size();
    return true;
}

bool TMetaFileList::ReadRange(int64_t offset, int64_t size, QByteArray& into) const {
    // Zero-length ranges are refused, which is how a lost page of length 0 reads as empty.
    if (size <= 0 || offset < 0 || offset + size > FEnd) return false;
    if (!FFile) {
        into = FMemory.mid(offset, size);
        return true;
    }
    if (!FFile->seek(offset)) return false;
    into = FFile->read(size);
    return into.size() == size;
}

const QByteArray& TMetaFileList::GetPage(int index) {
    // Only a successful read sets FCachedIndex, so an empty result is never taken from the cache,
    // and index -1 cannot match it.
    if (index == FCachedIndex) return FCached;
    FCached.clear();
    FCachedIndex = -1;
    if (index < 0 || index >= Count()) return FCached;
    // A page ends where the next one begins; the last page ends at FEnd.
    const int64_t next = index + 1 < Count() ? FOffsets[index + 1] : FEnd;
    if (!ReadRange(FOffsets[index], next - FOffsets[index], FCached)) {
        FCached.clear();
        return FCached;
    }
    FCachedIndex = index;
    return FCached;
}

bool TMetaFileList::PlanFor(int pageCount) {
    if (FFile || FOffsets.empty() || pageCount <= Count()) return true;
    // Average page length times the expected count, in integer arithmetic. Example: 3 pages in
    // 300,000 bytes, 500 pages expected, gives 100,000 × 500 = 50,000,000 bytes, over the default
    // 32 MiB, so the store moves to the file.
    const int64_t expected = FEnd / Count() * pageCount;
    if (expected > FMemoryLimit) return MoveToFile();
    // A little room over the average, since pages differ in length.
    FMemory.reserve(std::min(FMemoryLimit, expected + expected / 4));
    return true;
}

void TMetaFileList::Clear() {
    FOffsets.clear();
    FEnd = 0;
    FMemory = QByteArray();
    RemoveTempFile();
    FCached = QByteArray();
    FCachedIndex = -1;
}

bool TMetaFileList::SetUseTempFile(bool value) {
    FUseTempFile = value;
    // With no pages yet no file is opened; the next Add opens it because FUseTempFile is set.
    if (value) return FFile || FOffsets.empty() || MoveToFile();
    return !FFile || MoveToMemory();
}

bool TMetaFileList::MoveToFile() {
    if (!OpenTempFile()) return false;
    // The new file is empty, so the memory stream written at its start keeps every offset in
    // FOffsets valid.
    if (FEnd > 0 && FFile->write(FMemory) != FMemory.size()) {
        RemoveTempFile();
        return false;
    }
    FMemory = QByteArray();
    return true;
}

bool TMetaFileList::MoveToMemory() {
    QByteArray all;
    // On a failed read the file and its pages stay as they were.
    if (FEnd > 0 && !ReadRange(0, FEnd, all)) return false;
    RemoveTempFile();
    // The file is removed before the copy goes back to memory, so from here ReadRange reads from
    // FMemory again.
    FMemory = all;
    return true;
}

} // namespace qm
