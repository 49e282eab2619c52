// The report generator's scanner and its saved-scan writer: one walk over the folder that
// feeds every collector and, with /e, writes each entry's record the moment it is met, so
// no tree is ever held. A saved scan that cannot be created or written is reported and
// removed, and the walk goes on: the reports are still written from the whole scan.
#include "core/streams/CRCFileStream.h"
#include "core/formatting/DateTime.h"
#include "core/streams/FileStream.h"
#include "core/language/KZRWLang.h"
#include "core/items/OwnerList.h"
#include "core/savedscans/SavedScanFile.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/savedscans/SavedScanRecords.h"
#include "core/shell/ShellUtil.h"
#include "core/streams/StreamUtils.h"
#include "core/streams/ZCompressionStream.h"
#include "platform/DirectoryListing.h"
#include "report/Console.h"
#include "report/ReportIO.h"
#include "report/ReportRun.h"
#include "report/ReportText.h"

#include <QFile>

#include <optional>
#include <vector>

namespace qm {

using namespace qmf;

// Where the records go. The first write error is kept and every later record is dropped,
// so the scan itself runs to its end.
class TRecordSink {
  public:
    explicit TRecordSink(TStream& stream) : FStream(stream) {}
    template <class Write> void Put(Write&& write) {
        if (!FError.isEmpty()) return;
        try {
            write(FStream);
        } catch (const EStreamError& error) {
            FError = QString::fromLocal8Bit(error.what());
        }
    }
    void EndOfList() {
        Put([](TStream& stream) { stream.WriteU8(kEndOfList); });
    }
    bool Failed() const { return !FError.isEmpty(); }
    const QString& Error() const { return FError; }
    void Fail(const QString& error) {
        if (FError.isEmpty()) FError = error;
    }

  private:
    TStream& FStream;
    QString FError;
};

namespace {

struct ListedEntry {
    std::string name;
    struct statx info;
    uint32_t attributes;
};

// The whole listing of a folder, read before any subfolder is entered so that only one
// descriptor is open at a time. A folder that cannot be opened lists nothing.
std::vector<ListedEntry> ReadListing(const std::string& path) {
    std::vector<ListedEntry> entries;
    const int fd = OpenDirectory(path.c_str());
    if (fd < 0) return entries;
    struct statx self {};
    StatDirectory(fd, self);
    DirectoryReader reader(fd);
    DirEntry entry;
    while (reader.Next(entry))
        entries.push_back(
            {std::string(entry.name), entry.info, AttributesFromStatx(entry.info, entry.name, self)});
    CloseDirectory(fd);
    return entries;
}

void ApplyEntry(TItem& item, const ListedEntry& entry) {
    item.SetModified(DateTimeFromStatx(entry.info.stx_mtime));
    item.SetAccessed(DateTimeFromStatx(entry.info.stx_atime));
    item.SetCreated((entry.info.stx_mask & STATX_BTIME) ? DateTimeFromStatx(entry.info.stx_btime) : 0);
    item.SetAttributes(entry.attributes);
    if (OwnerList) item.SetOwnerIndex(OwnerList->FindOrAddUid(entry.info.stx_uid));
}

// The head and folder part of a record that stands for no entry on disk (root, folder root).
void WriteTopRecordHead(TStream& stream, uint8_t kind, std::string_view name) {
    stream.WriteU8(kind | kOwner1);
    TStreamUtils::WriteUTF8String(stream, QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
}

void WriteTopFolderPart(TStream& stream) {
    const TDateTime now = DateTimeNow();
    stream.WriteU8(1);
    WriteItemPart(stream, now, now, now, 0, 0);
}

std::string WithoutSeparator(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string LastElement(const std::string& path) {
    const std::string trimmed = WithoutSeparator(path);
    const size_t slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

} // namespace

std::string WithSeparator(std::string path) {
    if (path.empty() || path.back() != '/') path.push_back('/');
    return path;
}

void TReportScanner::ScanPath() {
    const std::string path = WithSeparator(QFile::encodeName(FRun.FSubtitle).toStdString());
    FRun.FSubtitle = QFile::decodeName(QByteArray::fromStdString(path));
    FRun.FConsole.WriteConsoleLine(
        StampedLine(TranslateFormat(QStringLiteral("Scanning %s..."), {FRun.FSubtitle})));
    FRun.FClusterSize = static_cast<int32_t>(TShellUtil::GetClusterSize(FRun.FSubtitle));
    ScanFolderStream(nullptr, path, true, 0);
}

bool TReportScanner::SaveScanFile(const QString& fileName) {
    const std::string target = QFile::encodeName(fileName).toStdString();
    std::optional<TTempFile> temp;
    std::optional<TCRCFileStream> file;
    try {
        temp.emplace(target);
        file.emplace(temp->Path(), FileMode::Create);
    } catch (const EStreamError&) {
        FRun.FConsole.WriteConsoleLine(StampedLine(TranslateFormat(
            QStringLiteral("Fatal Error 1: Unable to create destination file \"%s\"."), {fileName})));
        // The reports still come from a full scan.
        ScanPath();
        return false;
    }
    TRecordSink fileSink(*file);
    fileSink.Put([](TStream& stream) { WriteSavedScanHeader(stream, kReportVersionCode); });
    file->StartCRC();
    {
        std::optional<TZCompressionStream> tree;
        fileSink.Put([&tree](TStream& stream) { tree.emplace(stream, 9); });
        if (tree) {
            TRecordSink sink(*tree);
            WriteRootRecord(sink);
            sink.Put([&tree](TStream&) { tree->Finish(); });
            if (sink.Failed()) fileSink.Fail(sink.Error());
        } else {
            ScanPath();
        }
    }
    fileSink.Put([this, &file](TStream&) { FinishSavedScan(*file, FFilesWritten); });
    if (!fileSink.Failed() && !temp->Commit()) fileSink.Fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (fileSink.Failed()) {
        FRun.FConsole.WriteConsoleLine(StampedLine(TranslateFormat(
            QStringLiteral("An error has occurred and the file \"%s\" was not created."), {fileName})));
        FRun.FConsole.WriteConsoleLine(
            StampedLine(TranslateFormat(QStringLiteral("Error message: %s"), {fileSink.Error()})));
        return false;
    }
    FRun.FConsole.WriteConsoleLine(
        StampedLine(TranslateFormat(QStringLiteral("Data successfully saved in file \"%s\"."), {fileName})));
    return true;
}

void TReportScanner::WriteRootRecord(TRecordSink& sink) {
    sink.Put([](TStream& stream) {
        WriteTopRecordHead(stream, kRecRoot, "Root");
        // The root's own count field is a fixed value; the header holds the real count.
        stream.WriteU64(100000);
        WriteTopFolderPart(stream);
    });
    FFilesWritten = 0;
    const std::string path = WithSeparator(QFile::encodeName(FRun.FSubtitle).toStdString());
    FRun.FSubtitle = QFile::decodeName(QByteArray::fromStdString(path));
    const int fd = OpenDirectory(path.c_str());
    if (fd < 0) {
        FRun.FConsole.WriteConsoleLine(StampedLine(TranslateFormat(
            QStringLiteral("Error 2022: Folder %s does not exists or cannot be accessed. Skipped."),
            {FRun.FSubtitle})));
    } else {
        CloseDirectory(fd);
        FRun.FConsole.WriteConsoleLine(
            StampedLine(TranslateFormat(QStringLiteral("Scanning %s..."), {FRun.FSubtitle})));
        FRun.FClusterSize = static_cast<int32_t>(TShellUtil::GetClusterSize(FRun.FSubtitle));
        sink.Put([&path, this](TStream& stream) {
            WriteTopRecordHead(stream, kRecFolderRoot, LastElement(path));
            const std::string bare = WithoutSeparator(path);
            TStreamUtils::WriteUTF8String(stream,
                                          QByteArrayView(bare.data(), static_cast<qsizetype>(bare.size())));
            stream.WriteU32(static_cast<uint32_t>(FRun.FClusterSize));
            WriteTopFolderPart(stream);
        });
        ScanFolderStream(&sink, path, true, 0);
    }
    sink.EndOfList();
}

void TReportScanner::ScanFolderStream(TRecordSink* sink, const std::string& path, bool topLevel, int depth) {
    TReportRun& run = FRun;
    TSubtreeTotals here;
    const std::string* sharedPath = nullptr;
    for (const ListedEntry& entry : ReadListing(path)) {
        if (topLevel) run.FSubtree = {};
        if (entry.attributes & kAttrDirectory) {
            const std::string childPath = path + entry.name + '/';
            TConsoleFolderItem* listed = topLevel ? run.NewListingFolder(entry.name, childPath) : nullptr;
            if (listed) {
                ApplyEntry(*listed, entry);
                listed->UpdateType();
            }
            if (!topLevel) ++run.FSubtree.Folders;
            if (sink) {
                sink->Put([&entry](TStream& stream) {
                    int32_t owner = OwnerList ? OwnerList->FindOrAddUid(entry.info.stx_uid) : 0;
                    stream.WriteU8(kRecFolder | OwnerWidthFlag(owner));
                    TStreamUtils::WriteUTF8String(
                        stream, QByteArrayView(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
                    stream.WriteU8(1);
                    WriteItemPart(
                        stream,
                        (entry.info.stx_mask & STATX_BTIME) ? DateTimeFromStatx(entry.info.stx_btime) : 0,
                        DateTimeFromStatx(entry.info.stx_atime), DateTimeFromStatx(entry.info.stx_mtime),
                        entry.attributes, owner);
                });
            }
            // Mount points, other devices and folders too deep are shown but not entered.
            if (!(entry.attributes & kAttrReparsePoint) && depth < kMaxItemDepth)
                ScanFolderStream(sink, childPath, false, depth + 1);
            else if (sink)
                sink->EndOfList();
            if (topLevel) run.EndFirstLevelFolder(QString::fromUtf8(entry.name), listed);
            continue;
        }
        if (!sharedPath) sharedPath = run.KeepFolderPath(path);
        const bool compressed = entry.attributes & (kAttrCompressed | kAttrSparse);
        TConsoleFileItem* file =
            compressed
                ? TItem::Create<TConsoleCompressedFileItem>(std::string_view(entry.name), sharedPath,
                                                            run.FClusterSize)
                : TItem::Create<TConsoleFileItem>(std::string_view(entry.name), sharedPath, run.FClusterSize);
        file->SetSize(FileBytes(entry.info));
        if (compressed) file->SetCompressedSize(AllocatedBytes(entry.info));
        ApplyEntry(*file, entry);
        file->UpdateType();
        if (sink) {
            sink->Put([file](TStream& stream) { file->SaveToStream(stream); });
            ++FFilesWritten;
        }
        here.AddFile(*file);
        run.OfferFile(file, topLevel);
    }
    if (sink) sink->EndOfList();
    if (topLevel) {
        run.EndTopFolder(here.Files, here.Size);
    } else {
        run.FSubtree.AddFileTotals(here);
    }
}

} // namespace qm
