// Writes a new ZIP archive from a list of files: each file is deflated on the fly and
// stored with its CRC-32, sizes, last-write time, attributes and name (its bytes as the
// file system has them, flagged as UTF-8 when they are); a symlink is stored as a link (its
// target as content, its type in the Unix mode), so that unzip restores the link; sizes,
// offsets and counts beyond the classic ZIP limits go to ZIP64 records. Progress goes
// to a callback, which may cancel between blocks. The compress dialog owns one per run.
#pragma once

#include "output/zip/ZipRecords.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm {

class TArchiveFile;
class TDeflateStream;

class TKZRZip {
  public:
    using TProgressEvent = std::function<void(TKZRZip& zip)>;

    // Level codes of WriteArchive; any other code means Default.
    enum TLevel { LevelNone = 0, LevelFastest = 1, LevelDefault = 2, LevelMaximum = 3 };

    // 0 when added; -1 when the path is neither a regular file nor a symlink (missing, a
    // folder, a FIFO or device), -3 when its last-write time has no MS-DOS form (after 2107).
    // The name is taken as bytes.
    int AddFile(const std::string& path, const std::string& nameInArchive);
    // 0 on success, else the failing step's code with ErrorMessage set: -2 a source
    // cannot be opened (or outgrew its header), -3 a read, write or create failed (a failed
    // read names the source, anything else the archive, with the system's reason), -5
    // cancelled. No archive is left after a failure, and an earlier file of the archive's
    // name survives until the new archive is complete.
    int WriteArchive(const std::string& archiveName, int level);

    void SetOnProgress(TProgressEvent handler) { FOnProgress = std::move(handler); }
    void Cancel() { FCancelled = true; }
    bool Cancelled() const { return FCancelled; }

    int FileCount() const { return static_cast<int>(FEntries.size()); }
    const TLocalFile& Entry(int index) const { return FEntries.at(static_cast<size_t>(index)); }
    uint64_t TotalSize() const { return FTotalSize; }
    uint64_t CurrentPosition() const { return FCurrentPosition; }
    uint64_t BytesDone() const { return FFinishedBytes + FCurrentPosition; }
    const std::string& CurrentPath() const { return FCurrentPath; }
    const QString& CurrentName() const { return FCurrentName; }
    uint64_t CurrentSize() const { return FCurrentSize; }
    int CurrentFileNumber() const { return FCurrentFileNumber; }
    const QString& ErrorMessage() const { return FErrorMessage; }

  private:
    int WriteEntry(TArchiveFile& archive, TDeflateStream& deflater, size_t index, int level);
    int CopyData(TArchiveFile& archive, TDeflateStream& deflater, int fd, TLocalFile& entry);
    int WriteLink(TArchiveFile& archive, TLocalFile& entry);
    void WriteCentralDirectory(TArchiveFile& archive);
    void Notify();
    int Fail(int code, const QString& message);

    std::vector<TLocalFile> FEntries;
    std::vector<size_t> FWritten; // indices of the entries in the archive, in order
    TProgressEvent FOnProgress;
    std::string FArchivePath;
    std::string FCurrentPath;
    QString FCurrentName;
    uint64_t FCurrentSize = 0;
    int FCurrentFileNumber = 0;
    uint64_t FCurrentPosition = 0;
    uint64_t FTotalSize = 0;
    uint64_t FFinishedBytes = 0;
    bool FCancelled = false;
    QString FErrorMessage;
    std::vector<char> FBuffer;
};

} // namespace qm
