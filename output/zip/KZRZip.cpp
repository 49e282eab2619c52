#include "output/zip/KZRZip.h"

#include "core/items/SaturatingSum.h"
#include "core/language/KZRWLang.h"
#include "output/zip/ArchiveFile.h"
#include "output/zip/CRCStream.h"
#include "output/zip/DeflateStream.h"

#include <zlib.h>

#include <QByteArrayView>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

constexpr size_t BlockSize = 61440;

int ZlibLevel(int level) {
    switch (level) {
    case TKZRZip::LevelNone:
        return 0;
    case TKZRZip::LevelFastest:
        return 1;
    case TKZRZip::LevelMaximum:
        return 9;
    default:
        return Z_DEFAULT_COMPRESSION;
    }
}

// General-purpose bits 1 and 2 tell readers which deflate option was used.
uint16_t LevelFlags(int level) {
    switch (level) {
    case TKZRZip::LevelNone:
        return 6;
    case TKZRZip::LevelFastest:
        return 4;
    case TKZRZip::LevelMaximum:
        return 2;
    default:
        return 0;
    }
}

QString PathText(const std::string& path) {
    return QString::fromUtf8(path);
}

QString FileMessage(const char* english, const std::string& path) {
    return TranslateFormat(QString::fromLatin1(english), {PathText(path)});
}

QString WithFileLine(const QString& message, const std::string& path) {
    return message + Translate(QStringLiteral("\\n")) + Translate(QStringLiteral("File:")) +
           QLatin1Char(' ') + PathText(path);
}

// Windows attributes in the low word (read-only when no write bit is set, hidden for a
// leading '.', otherwise normal), the Unix file type and mode in the high word.
uint32_t AttributesOf(const struct stat& st, const std::string& path) {
    const auto slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    uint32_t windows = 0;
    if ((st.st_mode & 0222) == 0) windows |= 0x01;
    if (nameStart < path.size() && path[nameStart] == '.') windows |= 0x02;
    if (windows == 0) windows = 0x80;
    return (static_cast<uint32_t>(st.st_mode & 0xFFFF) << 16) | windows;
}

// Opens a regular file for reading without following a final symlink and without
// blocking on a FIFO; -1 for anything else.
int OpenRegularFile(const std::string& path, struct stat& st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

class TFileCloser {
  public:
    explicit TFileCloser(int fd) : FFd(fd) {}
    ~TFileCloser() { ::close(FFd); }
    TFileCloser(const TFileCloser&) = delete;
    TFileCloser& operator=(const TFileCloser&) = delete;

  private:
    int FFd;
};

} // namespace

int TKZRZip::AddFile(const std::string& path, const std::string& nameInArchive) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)))
        return Fail(-1, FileMessage("Error: File not found.\\nFile: %s", path));
    TLocalFile entry;
    if (!ToDosDateTime(st.st_mtim.tv_sec, entry.Time, entry.Date))
        return Fail(-3, FileMessage("Error: File date error.\\nFile: %s", path));
    entry.SourcePath = path;
    entry.Name = nameInArchive;
    entry.Link = S_ISLNK(st.st_mode);
    entry.UncompressedSize = static_cast<uint64_t>(st.st_size);
    entry.Attributes = AttributesOf(st, path);
    FEntries.push_back(std::move(entry));
    AddSaturated(FTotalSize, static_cast<uint64_t>(st.st_size));
    return 0;
}

int TKZRZip::WriteArchive(const std::string& archiveName, int level) {
    FFinishedBytes = 0;
    FCurrentPosition = 0;
    FCancelled = false;
    FWritten.clear();
    FErrorMessage.clear();
    FBuffer.resize(BlockSize);
    FArchivePath = archiveName;
    std::unique_ptr<TArchiveFile> archive;
    std::unique_ptr<TDeflateStream> deflater;
    try {
        archive = std::make_unique<TArchiveFile>(archiveName);
        deflater = std::make_unique<TDeflateStream>(*archive, ZlibLevel(level));
    } catch (const TStreamError& error) {
        return Fail(-3, WithFileLine(error.Message(), archiveName));
    }
    for (size_t i = 0; i < FEntries.size(); ++i) {
        // On failure the archive object removes its temporary file.
        if (const int code = WriteEntry(*archive, *deflater, i, level)) return code;
        AddSaturated(FFinishedBytes, FEntries[i].UncompressedSize);
        FCurrentPosition = 0;
    }
    try {
        WriteCentralDirectory(*archive);
        archive->Commit();
    } catch (const TStreamError& error) {
        return Fail(-3, WithFileLine(error.Message(), archiveName));
    }
    return 0;
}

int TKZRZip::WriteEntry(TArchiveFile& archive, TDeflateStream& deflater, size_t index, int level) {
    TLocalFile& entry = FEntries[index];
    FCurrentPath = entry.SourcePath;
    FCurrentName = QString::fromUtf8(entry.Name);
    FCurrentSize = entry.UncompressedSize;
    FCurrentFileNumber = static_cast<int>(index) + 1;
    FCurrentPosition = 0;
    // Readers take a name without the flag as bytes of the writing system, which is what a
    // name that is not UTF-8 is here.
    const uint16_t nameFlags = QByteArrayView(entry.Name.data(), static_cast<qsizetype>(entry.Name.size())).isValidUtf8() ? zip::FlagUTF8 : 0;
    try {
        if (entry.Link) {
            entry.Flags = nameFlags;
            if (const int code = WriteLink(archive, entry)) return code;
            FWritten.push_back(index);
            return 0;
        }
        struct stat st {};
        const int fd = OpenRegularFile(entry.SourcePath, st);
        if (fd < 0) return Fail(-2, FileMessage("Error: Unable to open file.\\nFile: %s", entry.SourcePath));
        TFileCloser closer(fd);
        // An archive written into a folder it archives must not swallow itself (or the
        // earlier archive it replaces).
        if (archive.IsArchive(st.st_dev, st.st_ino)) return 0;
        Notify();
        if (FCancelled) return Fail(-5, Translate(QStringLiteral("Operation Cancelled.")));
        entry.Flags = LevelFlags(level) | nameFlags;
        if (const int code = CopyData(archive, deflater, fd, entry)) return code;
    } catch (const TStreamError& error) {
        // Everything thrown here is the archive's: a failed read of a source says so itself.
        return Fail(-3, WithFileLine(error.Message(), FArchivePath));
    }
    FWritten.push_back(index);
    return 0;
}

// A symlink's entry holds its target's bytes, stored, and the link type in the Unix mode of
// its attributes, as unzip and bsdtar read links.
int TKZRZip::WriteLink(TArchiveFile& archive, TLocalFile& entry) {
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(entry.SourcePath.c_str(), target.data(), target.size());
    if (length < 0) return Fail(-2, FileMessage("Error: Unable to open file.\\nFile: %s", entry.SourcePath));
    target.resize(static_cast<size_t>(length));
    Notify();
    if (FCancelled) return Fail(-5, Translate(QStringLiteral("Operation Cancelled.")));
    entry.Method = zip::MethodStored;
    entry.HeaderOffset = archive.Position();
    entry.Zip64Local = false;
    entry.UncompressedSize = entry.CompressedSize = target.size();
    entry.CRC = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(target.data()),
                                            static_cast<uInt>(target.size())));
    const std::string header = LocalHeaderBytes(entry);
    archive.Write(header.data(), header.size());
    archive.Write(target.data(), target.size());
    FCurrentPosition = target.size();
    Notify();
    return 0;
}

int TKZRZip::CopyData(TArchiveFile& archive, TDeflateStream& deflater, int fd, TLocalFile& entry) {
    entry.HeaderOffset = archive.Position();
    entry.Zip64Local = entry.UncompressedSize >= zip::Zip64LocalFrom;
    entry.CRC = 0;
    entry.CompressedSize = 0;
    const std::string firstHeader = LocalHeaderBytes(entry);
    archive.Write(firstHeader.data(), firstHeader.size());
    deflater.Reset();
    TCRCStream crc(deflater);
    const uint64_t dataStart = archive.Position();
    // Read to the end rather than to the size seen when the file was added: a file that
    // changed since is stored as it was read, with the matching CRC and sizes.
    for (;;) {
        const ssize_t got = ::read(fd, FBuffer.data(), FBuffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Fail(-3, WithFileLine(qt_error_string(errno), entry.SourcePath));
        if (got == 0) break;
        crc.Write(FBuffer.data(), static_cast<size_t>(got));
        FCurrentPosition += static_cast<uint64_t>(got);
        Notify();
        if (FCancelled) return Fail(-5, Translate(QStringLiteral("Operation Cancelled.")));
    }
    deflater.Finish();
    entry.CRC = crc.CRC();
    entry.UncompressedSize = crc.Count();
    entry.CompressedSize = archive.Position() - dataStart;
    if (!entry.Zip64Local && (entry.UncompressedSize >= zip::Limit32 || entry.CompressedSize >= zip::Limit32))
        return Fail(-2, FileMessage("Error: File too large.\\nFile: %s", entry.SourcePath));
    Notify();
    const std::string header = LocalHeaderBytes(entry);
    archive.WriteAt(entry.HeaderOffset, header.data(), header.size());
    return 0;
}

void TKZRZip::WriteCentralDirectory(TArchiveFile& archive) {
    const uint64_t directoryOffset = archive.Position();
    for (const size_t index : FWritten) {
        const std::string record = CentralHeaderBytes(FEntries[index]);
        archive.Write(record.data(), record.size());
    }
    const std::string end =
        EndRecordBytes(FWritten.size(), archive.Position() - directoryOffset, directoryOffset);
    archive.Write(end.data(), end.size());
}

void TKZRZip::Notify() {
    if (FOnProgress) FOnProgress(*this);
}

int TKZRZip::Fail(int code, const QString& message) {
    FErrorMessage = message;
    return code;
}

} // namespace qm
