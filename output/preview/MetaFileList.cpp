#include "output/preview/MetaFileList.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

namespace qm {

namespace {

// The user's runtime folder when there is one (private to the user, often in memory), else
// the temporary folder.
QByteArray TempFolder() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(QFile::decodeName(runtime)).isDir()) return runtime;
    return QFile::encodeName(QDir::tempPath());
}

} // namespace

TMetaFileList::TMetaFileList() = default;

TMetaFileList::~TMetaFileList() {
    Clear();
}

bool TMetaFileList::OpenTempFile() {
    QByteArray name = TempFolder() + "/TMPXXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) return false;
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(name.constData());
        return false;
    }
    FFile = std::move(file);
    FTempName = name;
    return true;
}

void TMetaFileList::RemoveTempFile() {
    FFile.reset();
    if (!FTempName.isEmpty()) ::unlink(FTempName.constData());
    FTempName.clear();
}

bool TMetaFileList::Add(const QByteArray& page) {
    if (!FFile && (FUseTempFile || FEnd + page.size() > FMemoryLimit)) MoveToFile();
    if (FFile) {
        if (!FFile->seek(FEnd) || FFile->write(page) != page.size()) {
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
    if (index == FCachedIndex) return FCached;
    FCached.clear();
    FCachedIndex = -1;
    if (index < 0 || index >= Count()) return FCached;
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
    if (value) return FFile || FOffsets.empty() || MoveToFile();
    return !FFile || MoveToMemory();
}

bool TMetaFileList::MoveToFile() {
    if (!OpenTempFile()) return false;
    if (FEnd > 0 && FFile->write(FMemory) != FMemory.size()) {
        RemoveTempFile();
        return false;
    }
    FMemory = QByteArray();
    return true;
}

bool TMetaFileList::MoveToMemory() {
    QByteArray all;
    if (FEnd > 0 && !ReadRange(0, FEnd, all)) return false;
    RemoveTempFile();
    FMemory = all;
    return true;
}

} // namespace qm
