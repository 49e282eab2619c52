// The report generator's saved-scan reader: checks the file as the main program's loader
// does, then streams its records into the run's collectors without building a tree,
// applying the /p restriction as it goes. Linux paths are compared byte for byte; paths of
// Windows scans with one case rule on both sides (Unicode upper case, either separator).
#include "core/items/OwnerList.h"
#include "core/language/KZRWLang.h"
#include "core/savedscans/SavedScanFile.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/savedscans/SavedScanInput.h"
#include "core/streams/CRCFileStream.h"
#include "core/streams/FileStream.h"
#include "core/streams/ZDecompressionStream.h"
#include "platform/LosslessText.h"
#include "report/Console.h"
#include "report/ReportIO.h"
#include "report/ReportRun.h"
#include "report/ReportText.h"

#include <QFile>

#include <limits>
#include <memory>

namespace qm {

using namespace qmf;

namespace {

QString WindowsPathKey(const QString& path) {
    return path.toUpper().replace(QLatin1Char('\\'), QLatin1Char('/'));
}

bool IsLinuxPath(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

} // namespace

TReportLoader::TReportLoader(TReportRun& run) : FRun(run) {
    if (!run.FParams.RestrictPath.isEmpty()) {
        FRestricted = true;
        FRestrictBytes = LosslessEncode(run.FParams.RestrictPath).toStdString();
        FRestrictWindows = WindowsPathKey(run.FParams.RestrictPath);
    }
}

bool TReportLoader::IsRestrictionFolder(const std::string& path) const {
    if (IsLinuxPath(path)) return path == FRestrictBytes;
    return WindowsPathKey(QString::fromUtf8(path)) == FRestrictWindows;
}

bool TReportLoader::IsInsideRestriction(const std::string& path) const {
    if (IsLinuxPath(path)) return path.starts_with(FRestrictBytes);
    return WindowsPathKey(QString::fromUtf8(path)).startsWith(FRestrictWindows);
}

int TReportLoader::LoadScanFile(const QString& fileName) {
    TConsole& console = FRun.FConsole;
    console.WriteConsoleLine(
        StampedLine(TranslateFormat(QStringLiteral("Reading QMF file \"%s\"..."), {fileName})));
    int result = kLoadOK;
    bool headerRead = false;
    mode_t foundKind = 0;
    try {
        TCRCFileStream file(LosslessEncode(fileName).toStdString(), FileMode::OpenRead);
        TSavedScanHeader header;
        result = CheckSavedScanHeader(file, header);
        headerRead = true;
        if (result == kLoadOK) {
            // The file's owners take the places after owner 0, so its indexes stay as stored.
            const int32_t ownerBase = OwnerList ? OwnerList->GetCount() : 1;
            int32_t ownerCount = 0;
            if (header.Version >= 6) {
                const TOwnerTable owners = ReadOwnerTable(file, header.OwnerOffset);
                if (OwnerList) {
                    for (const auto& [name, domain] : owners)
                        OwnerList->AddOwner(name, domain);
                    ownerCount = static_cast<int32_t>(owners.size());
                }
            }
            file.Seek(kHeaderSize, SeekOrigin::Begin);
            std::unique_ptr<TZDecompressionStream> inflater;
            if (header.Compressed)
                inflater =
                    std::make_unique<TZDecompressionStream>(file, std::numeric_limits<qint64>::max() - 1);
            TSavedScanInput input(inflater ? static_cast<TStream&>(*inflater) : file, header.Version,
                                  ownerBase, ownerCount);
            const uint8_t flags = input.Byte();
            if ((flags & kKindMask) == kRecRoot) {
                input.String();
                input.Sized(8);
                ReadFolderRecords(input, "Root", flags, nullptr, true);
            }
        }
    } catch (const ECorruptRecord&) {
        result = kLoadCorrupted;
    } catch (const EReadError&) {
        result = LoadResultOfEarlyEnd(headerRead);
    } catch (const EFOpenError& refused) {
        foundKind = refused.FoundKind();
        result = kLoadCannotOpen;
    } catch (const EStreamError&) {
        result = kLoadCannotOpen;
    } catch (const std::bad_alloc&) {
        result = kLoadCannotOpen;
    }
    if (result == kLoadOK && FRestricted && !FRestrictionUsed)
        console.WriteConsoleLine(
            StampedLine(TranslateFormat(QStringLiteral("No folder of the file \"%s\" matches \"%s\"."),
                                        {DisplayText(fileName), DisplayText(FRun.FParams.RestrictPath)})));
    if (result != kLoadOK) {
        const QString message = LoadResultMessage(result, foundKind);
        console.WriteConsoleLine(StampedLine(
            TranslateFormat(QStringLiteral("Error: %s"),
                            {message.isEmpty() ? Translate(QStringLiteral("Unknown error")) : message})));
        console.WriteConsoleLine(
            StampedLine(TranslateFormat(QStringLiteral("Unable to read the file \"%s\"."), {fileName})));
    }
    return result;
}

void TReportLoader::ReadFolderRecords(TSavedScanInput& input, const std::string& path, uint8_t flags,
                                      TConsoleFolderItem* item, bool isRoot) {
    TReportRun& run = FRun;
    TFirstLevelTotals& totals = run.FFirstLevel;
    bool atReportRoot = isRoot && !FRestricted;
    bool inside = !FRestricted;
    if (FRestricted) {
        atReportRoot = !FRestrictionUsed && IsRestrictionFolder(path);
        inside = !FRestrictionUsed && IsInsideRestriction(path);
    }
    // Only the first: a crafted file may hold the restriction folder again inside itself.
    atReportRoot = atReportRoot && totals.Depth() == 0;
    // Whether the folders report sums this folder: the report root and, below a folder it
    // sums, every folder inside the restriction. A folder inside the restriction path that
    // lies elsewhere in the scan (another scanned root) feeds the other reports only.
    const bool summed = atReportRoot || (inside && totals.Depth() > 0);
    if (atReportRoot) totals.EnterFolder(std::string_view());
    input.EnterFolder();
    input.Byte(); // complete
    // The item part lands in the listed folder, or in a scratch item when nobody lists it.
    TConsoleFolderItem* target = item;
    std::unique_ptr<TConsoleFolderItem, void (*)(TConsoleFolderItem*)> scratch(
        nullptr, [](TConsoleFolderItem* f) { delete f; });
    if (!target) {
        scratch.reset(TItem::Create<TConsoleFolderItem>("", std::string()));
        target = scratch.get();
    }
    target->TItem::LoadFromStream(input, flags, input.Version());

    const std::string* sharedPath = nullptr;
    for (;;) {
        const uint8_t childFlags = input.Byte();
        if ((childFlags & kEndMask) == kEndOfList) break;
        const std::string name(input.String());
        const uint8_t kind = childFlags & kKindMask;
        if (kind == kRecDrive || kind == kRecFolder || kind == kRecFolderRoot) {
            std::string childPath = path + name + '/';
            if (kind == kRecDrive) {
                const char letter = static_cast<char>(input.Byte());
                input.Sized(8);
                input.Sized(8);
                run.FClusterSize = input.Version() >= 7 ? static_cast<int32_t>(input.Unsigned(4)) : 1;
                // A Linux drive record names its mount point; a lettered one its root.
                childPath = !name.empty() && name.front() == '/' ? WithSeparator(name)
                                                                 : std::string(1, letter) + ":/";
            } else if (kind == kRecFolderRoot) {
                childPath = std::string(input.String());
                run.FClusterSize = input.Version() >= 7 ? static_cast<int32_t>(input.Unsigned(4)) : 1;
                childPath = WithSeparator(childPath);
            }
            // Ours until the listing takes it, so a file that ends inside it frees it.
            std::unique_ptr<TConsoleFolderItem, void (*)(TConsoleFolderItem*)> listed(
                atReportRoot ? run.NewListingFolder(name, childPath) : nullptr,
                [](TConsoleFolderItem* f) { delete f; });
            if (listed && kind == kRecDrive) listed->SetTypeName(QStringLiteral("Drive"));
            if (summed) totals.EnterFolder(name);
            ReadFolderRecords(input, childPath, childFlags, listed.get(), false);
            if (summed) totals.LeaveFolder();
            if (listed) listed->UpdateType();
            if (atReportRoot) run.EndFirstLevelFolder(listed.release());
            continue;
        }
        if (kind != kRecFile && kind != kRecCompressedFile) break; // as the main program's loader
        if (!sharedPath) sharedPath = run.KeepFolderPath(path);
        TConsoleFileItem* file =
            kind == kRecCompressedFile
                ? TItem::Create<TConsoleCompressedFileItem>(std::string_view(name), sharedPath,
                                                            run.FClusterSize)
                : TItem::Create<TConsoleFileItem>(std::string_view(name), sharedPath, run.FClusterSize);
        try {
            file->LoadFromStream(input, childFlags, input.Version());
        } catch (...) {
            delete file;
            throw;
        }
        if (!inside) {
            delete file;
            continue;
        }
        if (summed) totals.AddFile(*file);
        run.OfferFile(file, atReportRoot);
    }
    if (atReportRoot) {
        totals.LeaveFolder();
        if (FRestricted) {
            run.FSubtitle = DisplayText(run.FParams.RestrictPath);
            // No later folder is the report root or inside it.
            FRestrictionUsed = true;
        }
    }
    input.LeaveFolder();
}

} // namespace qm
