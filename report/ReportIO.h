// The two ways a report run reads its data: scanning a folder (optionally writing a saved
// scan as it goes) and reading a saved scan, each streaming every file into the run.
#pragma once

#include <QString>

#include <sys/stat.h>

#include <optional>
#include <string>

namespace qm {

// The path with a final '/'.
std::string WithSeparator(std::string path);

class TReportRun;
class TRecordSink;
class TSavedScanInput;
class TConsoleFolderItem;

class TReportScanner {
  public:
    explicit TReportScanner(TReportRun& run) : FRun(run) {}
    // Scans the run's path without writing.
    void ScanPath();
    // Scans the run's path while writing the saved scan; false when the file could not be
    // created or written (the scan itself is then done all the same).
    bool SaveScanFile(const QString& fileName);

  private:
    class TStreamVisitor;

    void WriteRootRecord(TRecordSink& sink);
    // Scans the folder open on fd (taken over; path ends with '/') and feeds the run; with a
    // sink, writes each entry as a record and each folder's end marker.
    void ScanTree(TRecordSink* sink, int fd, const std::string& path);
    // Whether an entry is the saved scan being written (its temporary file).
    bool IsOwnOutput(const struct statx& info) const;

    TReportRun& FRun;
    int64_t FFilesWritten = 0;
    std::optional<struct statx> FOwnOutput;
};

class TReportLoader {
  public:
    explicit TReportLoader(TReportRun& run);
    // Reads the saved scan into the run: 0, or a negative load result after printing why.
    int LoadScanFile(const QString& fileName);

  private:
    // One folder's part and children; P is its path ending with '/' ("Root" for the root).
    void ReadFolderRecords(TSavedScanInput& input, const std::string& path, uint8_t flags,
                           TConsoleFolderItem* item, bool isRoot);

    // Whether a folder path of the saved scan is the restriction folder, or lies inside it.
    bool IsRestrictionFolder(const std::string& path) const;
    bool IsInsideRestriction(const std::string& path) const;

    TReportRun& FRun;
    // The restriction path (consumed by the first folder that matches it) as its bytes, for
    // Linux paths, which match byte for byte; and upper-cased with '/' for '\', for paths
    // under a drive letter or a "\\" share, which match as their own system does.
    std::string FRestrictBytes;
    QString FRestrictWindows;
    bool FRestricted = false;
    bool FRestrictionUsed = false;
};

} // namespace qm
