// The report generator's scanner and its saved-scan writer: one walk over the folder that
// feeds every collector and, with /e, writes each entry's record the moment it is met, so
// no tree is ever held. A saved scan that cannot be created or written is reported and
// removed, and the walk goes on: the reports are still written from the whole scan.
#include "core/formatting/DateTime.h"
#include "core/items/OwnerList.h"
#include "core/language/KZRWLang.h"
#include "core/savedscans/SavedScanFile.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/savedscans/SavedScanRecords.h"
#include "core/scanning/FolderWalk.h"
#include "core/shell/ShellUtil.h"
#include "core/streams/CRCFileStream.h"
#include "core/streams/FileStream.h"
#include "core/streams/StreamUtils.h"
#include "core/streams/ZCompressionStream.h"
#include "platform/LosslessText.h"
#include "report/Console.h"
#include "report/ReportIO.h"
#include "report/ReportRun.h"
#include "report/ReportText.h"

#include <QFile>

#include <fcntl.h>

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

void ApplyEntry(TItem& item, const struct statx& info, uint32_t attributes) {
    item.SetModified(DateTimeFromStatx(info.stx_mtime));
    item.SetAccessed(DateTimeFromStatx(info.stx_atime));
    item.SetCreated((info.stx_mask & STATX_BTIME) ? DateTimeFromStatx(info.stx_btime) : 0);
    item.SetAttributes(attributes);
    if (OwnerList) item.SetOwnerIndex(OwnerList->FindOrAddUid(info.stx_uid));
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
    const std::string& path = FRun.FScanPath;
    FRun.FConsole.WriteConsoleLine(
        StampedLine(TranslateFormat(QStringLiteral("Scanning %s..."), {FRun.FSubtitle})));
    FRun.FClusterSize = static_cast<int32_t>(TShellUtil::GetClusterSize(QByteArray::fromStdString(path)));
    ScanTree(nullptr, OpenDirectory(path.c_str()), path);
}

bool TReportScanner::SaveScanFile(const QString& fileName) {
    const std::string target = LosslessEncode(fileName).toStdString();
    std::optional<TTempFile> temp;
    std::optional<TCRCFileStream> file;
    try {
        temp.emplace(target);
        file.emplace(temp->Descriptor(), temp->Target());
    } catch (const EStreamError& error) {
        FRun.FConsole.WriteConsoleLine(StampedLine(TranslateFormat(
            QStringLiteral("Fatal Error 1: Unable to create destination file \"%s\"."), {fileName})));
        FRun.FConsole.WriteConsoleLine(StampedLine(
            TranslateFormat(QStringLiteral("Error message: %s"), {QString::fromLocal8Bit(error.what())})));
        // The reports still come from a full scan.
        ScanPath();
        return false;
    }
    // The temporary file may lie in the folder being scanned: it is not part of the scan.
    struct statx own {};
    if (statx(temp->Descriptor(), "", AT_EMPTY_PATH, STATX_INO, &own) == 0) FOwnOutput = own;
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
    // A write of the stream's own failed before the commit: its reason gets the replacement's
    // note that the old file is kept (the commit's own reason has it already).
    const bool writeFailed = fileSink.Failed();
    if (!writeFailed && !temp->Commit()) fileSink.Fail(temp->Reason());
    if (fileSink.Failed()) {
        FRun.FConsole.WriteConsoleLine(StampedLine(TranslateFormat(
            QStringLiteral("An error has occurred and the file \"%s\" was not created."), {fileName})));
        FRun.FConsole.WriteConsoleLine(
            StampedLine(TranslateFormat(QStringLiteral("Error message: %s"),
                                        {writeFailed ? temp->WriterFailure(fileSink.Error()) : fileSink.Error()})));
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
    const std::string& path = FRun.FScanPath;
    const int fd = OpenDirectory(path.c_str());
    if (fd < 0) {
        FRun.FConsole.WriteConsoleLine(StampedLine(TranslateFormat(
            QStringLiteral("Error 2022: Folder %s does not exists or cannot be accessed. Skipped."),
            {FRun.FSubtitle})));
    } else {
        FRun.FConsole.WriteConsoleLine(
            StampedLine(TranslateFormat(QStringLiteral("Scanning %s..."), {FRun.FSubtitle})));
        FRun.FClusterSize = static_cast<int32_t>(TShellUtil::GetClusterSize(QByteArray::fromStdString(path)));
        sink.Put([&path, this](TStream& stream) {
            WriteTopRecordHead(stream, kRecFolderRoot, LastElement(path));
            const std::string bare = WithoutSeparator(path);
            TStreamUtils::WriteUTF8String(stream,
                                          QByteArrayView(bare.data(), static_cast<qsizetype>(bare.size())));
            stream.WriteU32(static_cast<uint32_t>(FRun.FClusterSize));
            WriteTopFolderPart(stream);
        });
        ScanTree(&sink, fd, path);
    }
    sink.EndOfList();
}

// Feeds the run from the walk and, with a sink, writes each entry's record as it is met: the
// files of a folder as its listing is read, each subfolder's record when the walk enters it,
// followed by its contents and its end marker. The walk's folder handles are not needed:
// the folders being read are kept on a stack of their own, in step with the walk.
class TReportScanner::TStreamVisitor : public IFolderVisitor {
  public:
    TStreamVisitor(TReportScanner& scanner, TRecordSink* sink, std::string path)
        : FScanner(scanner), FRun(scanner.FRun), FSink(sink), FPath(std::move(path)) {
        FFolders.push_back({FPath.size(), nullptr, true, false, nullptr});
        FRun.FFirstLevel.EnterFolder(std::string_view());
    }

    void* Entry(void*, const DirEntry& entry, uint32_t attributes, bool) override {
        Folder& folder = FFolders.back();
        if (attributes & kAttrDirectory) return this; // every subfolder gets its record, entered or not
        if (FScanner.IsOwnOutput(entry.info)) return nullptr;
        if (!folder.sharedPath) folder.sharedPath = FRun.KeepFolderPath(FPath.substr(0, folder.pathLength));
        const bool compressed = attributes & (kAttrCompressed | kAttrSparse);
        TConsoleFileItem* file =
            compressed
                ? TItem::Create<TConsoleCompressedFileItem>(entry.name, folder.sharedPath, FRun.FClusterSize)
                : TItem::Create<TConsoleFileItem>(entry.name, folder.sharedPath, FRun.FClusterSize);
        file->SetSize(FileBytes(entry.info));
        if (compressed) file->SetCompressedSize(AllocatedBytes(entry.info));
        ApplyEntry(*file, entry.info, attributes);
        file->UpdateType();
        if (FSink) {
            FSink->Put([file](TStream& stream) { file->SaveToStream(stream); });
            ++FScanner.FFilesWritten;
        }
        FRun.FFirstLevel.AddFile(*file);
        FRun.OfferFile(file, folder.top);
        return nullptr;
    }

    bool Entering(void*, const WalkSubfolder& subfolder) override {
        const bool firstLevel = FFolders.back().top;
        FPath.resize(FFolders.back().pathLength);
        FPath += subfolder.name;
        FPath += '/';
        FRun.FFirstLevel.EnterFolder(subfolder.name);
        TConsoleFolderItem* listed = firstLevel ? FRun.NewListingFolder(subfolder.name, FPath) : nullptr;
        if (listed) {
            ApplyEntry(*listed, subfolder.info, subfolder.attributes);
            listed->UpdateType();
        }
        if (FSink) FSink->Put([&subfolder](TStream& stream) { WriteFolderHead(stream, subfolder); });
        FFolders.push_back({FPath.size(), nullptr, false, firstLevel, listed});
        return true;
    }

    // Called while the folder that failed is the one being read; it lists as empty.
    void Unreadable(void*, int) override {
        FRun.FUnreadable.Add(WithoutSeparator(FPath.substr(0, FFolders.back().pathLength)));
    }

    void Left(void*) override {
        Folder& folder = FFolders.back();
        if (FSink) FSink->EndOfList();
        FRun.FFirstLevel.LeaveFolder();
        if (folder.firstLevel) FRun.EndFirstLevelFolder(folder.listed);
        FFolders.pop_back();
    }

  private:
    struct Folder {
        size_t pathLength; // of FPath while this folder is read
        const std::string* sharedPath;
        bool top;
        bool firstLevel;
        TConsoleFolderItem* listed;
    };

    // The folder record up to its children: kind, name, complete byte and item part.
    static void WriteFolderHead(TStream& stream, const WalkSubfolder& subfolder) {
        const struct statx& info = subfolder.info;
        const int32_t owner = OwnerList ? OwnerList->FindOrAddUid(info.stx_uid) : 0;
        stream.WriteU8(kRecFolder | OwnerWidthFlag(owner));
        TStreamUtils::WriteUTF8String(
            stream, QByteArrayView(subfolder.name.data(), static_cast<qsizetype>(subfolder.name.size())));
        stream.WriteU8(1);
        WriteItemPart(stream, (info.stx_mask & STATX_BTIME) ? DateTimeFromStatx(info.stx_btime) : 0,
                      DateTimeFromStatx(info.stx_atime), DateTimeFromStatx(info.stx_mtime),
                      subfolder.attributes, owner);
    }

    TReportScanner& FScanner;
    TReportRun& FRun;
    TRecordSink* FSink;
    // The path of the folder being read, ending with '/'; it may be longer than PATH_MAX,
    // since nothing opens it: folders are opened from their parent's descriptor.
    std::string FPath;
    std::vector<Folder> FFolders;
};

void TReportScanner::ScanTree(TRecordSink* sink, int fd, const std::string& path) {
    TStreamVisitor visitor(*this, sink, path);
    TFolderWalk(visitor).Run(fd, this, 0);
}

bool TReportScanner::IsOwnOutput(const struct statx& info) const {
    return FOwnOutput && FOwnOutput->stx_ino == info.stx_ino &&
           FOwnOutput->stx_dev_major == info.stx_dev_major && FOwnOutput->stx_dev_minor == info.stx_dev_minor;
}

} // namespace qm
