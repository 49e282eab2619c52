#include "output/export/ExportFile.h"

#include "output/export/WriteError.h"
#include "platform/FileReplacement.h"
#include "platform/WriteAll.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

QString SystemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

TExportFile::TExportFile() = default;

TExportFile::~TExportFile() {
    Abandon();
}

bool TExportFile::Create(const QString& fileName) {
    Abandon();
    FNew = std::make_unique<TFileReplacement>(QFile::encodeName(fileName).toStdString());
    if (!FNew->Open()) {
        ErrorMessage = FNew->Reason();
        FNew.reset();
        return false;
    }
    FBuffer.reserve(kFlushSize + 4096);
    return true;
}

bool TExportFile::OpenAppend(const QString& fileName) {
    Abandon();
    const QByteArray path = QFile::encodeName(fileName);
    struct stat info;
    if (::stat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)) return Create(fileName);
    // Non-blocking so that a file swapped for a fifo cannot hang the export.
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        ErrorMessage = SystemError(errno);
        return false;
    }
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ErrorMessage = SystemError(EINVAL);
        ::close(fd);
        return false;
    }
    // Nobody else writes to the file while we append to it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ErrorMessage = SystemError(errno);
        ::close(fd);
        return false;
    }
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0) {
        ErrorMessage = SystemError(errno);
        ::close(fd);
        return false;
    }
    FAppendFd = fd;
    FOldLength = end;
    FBuffer.reserve(kFlushSize + 4096);
    return true;
}

void TExportFile::Write(std::string_view bytes) {
    FBuffer.append(bytes);
    Written();
}

void TExportFile::Flush() {
    if (FBuffer.empty()) return;
    if (FNew) {
        if (!FNew->Write(FBuffer.data(), FBuffer.size())) throw EWriteError(FNew->Reason());
    } else if (FAppendFd >= 0) {
        if (const int error = WriteAll(FAppendFd, FBuffer.data(), FBuffer.size()))
            throw EWriteError(SystemError(error));
    }
    FBuffer.clear();
}

void TExportFile::Commit() {
    Flush();
    if (FNew) {
        std::unique_ptr<TFileReplacement> file = std::move(FNew);
        if (!file->Commit()) throw EWriteError(file->Reason());
    } else if (FAppendFd >= 0) {
        if (::fdatasync(FAppendFd) != 0 && errno != EINVAL) throw EWriteError(SystemError(errno));
        CloseAppended();
    }
}

void TExportFile::Abandon() {
    FBuffer.clear();
    FNew.reset(); // a replacement freed without commit removes its temporary file
    if (FAppendFd >= 0) {
        // Cut back what this run added; the earlier contents were never touched.
        while (::ftruncate(FAppendFd, FOldLength) != 0 && errno == EINTR) {
        }
        CloseAppended();
    }
}

void TExportFile::CloseAppended() {
    ::close(FAppendFd); // also releases the lock
    FAppendFd = -1;
}

} // namespace qm
