/*
 * Holds the collectors of one report run and decides who owns each file item they see. The
 * constructor builds a collector only for each report that has a file name. The scanner or the
 * saved-scan loader then hands every file to OfferFile, and WriteReports reads the collectors once
 * the input is done. OfferFile decides for each file whether it is freed at once, owned by its
 * top-100 slot, or held by exactly one owning list. FreeCollectors undoes that in an order that
 * frees no item twice, and RunReports sets up the owner list and drives one run.
 */
#include "report/ReportRun.h"

#include "core/formatting/DateTime.h"
#include "core/items/OwnerList.h"
#include "core/language/KZRWLang.h"
#include "engine/analyzer/AnalyzerAttrGroup.h"
#include "engine/analyzer/AnalyzerDateGroups.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"
#include "engine/duplicates/DuplicatesList.h"
#include "engine/search/Top100List.h"
#include "platform/LosslessText.h"
#include "report/ReportGroups.h"
#include "report/ReportIO.h"

namespace qm {

namespace {

// Maps a report number to its analyzer group; reports 2, 17, 18 and any number past 16 get none,
// so their FGroups slots stay null.
std::unique_ptr<TAnalyzerDataGroup> NewGroup(int report) {
    switch (report) {
    case 1:
        return std::make_unique<TAnalyzerFoldGroup>();
    case 3:
        return std::make_unique<TAnalyzerSizeGroup>();
    case 4:
        return std::make_unique<TAnalyzerDate20Group>();
    case 5:
        return std::make_unique<TAnalyzerDate1Group>();
    case 6:
        return std::make_unique<TAnalyzerDate22Group>();
    case 7:
        return std::make_unique<TAnalyzerDate23Group>();
    case 8:
        return std::make_unique<TAnalyzerDate24Group>();
    case 9:
        return std::make_unique<TAnalyzerDate25Group>();
    case 10:
        return std::make_unique<TAnalyzerTimeGroup>();
    case 11:
        return std::make_unique<TAnalyzerAttrGroup>();
    case 12:
        return std::make_unique<TAnalyzerOwner0Group2>();
    case 13:
        return std::make_unique<TAnalyzerOwner1Group2>();
    case 14:
        return std::make_unique<TAnalyzerOwner2Group2>();
    case 15:
        return std::make_unique<TAnalyzerExtGroup2>();
    case 16:
        return std::make_unique<TAnalyzerTypeGroup2>();
    default:
        return nullptr;
    }
}

} // namespace

TReportRun::TReportRun(const TReportParams& params, TConsole& console) : FParams(params), FConsole(console) {
    // FGroups is indexed by report number, with slot 0 unused; only wanted reports get a group.
    for (int report = 1; report <= kReportCount; ++report) {
        if (!Wants(report)) continue;
        FGroups[static_cast<size_t>(report)] = NewGroup(report);
        // Reports 3 to 16 receive every file through FFileGroups; the folder group of report 1 is
        // left out here and goes to FFirstLevel below.
        if (report >= 3 && report <= 16) FFileGroups.push_back(FGroups[static_cast<size_t>(report)].get());
    }
    if (Wants(2)) FTop100 = std::make_unique<TTop100List>(false);
    // The duplicate finder takes its mode from that report's own options.
    if (Wants(kDuplicatesReport))
        FDuplicates = std::make_unique<TDuplicatesList>(
            FParams.ReportOptions[kDuplicatesReport - 1].DuplicatesMode, false);
    // Ages count from the start of the run.
    FReferenceDate = DateTimeNow();
    // Each date-based group gets the same reference date before any group is reset.
    for (auto& group : FGroups)
        if (auto* dated = dynamic_cast<TAnalyzerDateTimeGroup*>(group.get()))
            dated->SetReferenceDate(FReferenceDate);
    for (auto& group : FGroups)
        if (group) group->Reset();
    // FoldGroup is null when report 1 was not asked for.
    FFirstLevel = TFirstLevelTotals(FoldGroup());
}

TReportRun::~TReportRun() {
    FreeCollectors();
}

bool TReportRun::Wants(int report) const {
    // Report n reads slot n - 1, so report must lie between 1 and kReportCount.
    return !FParams.ReportOptions[static_cast<size_t>(report - 1)].FileName.isEmpty();
}

TAnalyzerFoldGroup* TReportRun::FoldGroup() const {
    // The cast relies on NewGroup building a TAnalyzerFoldGroup for report 1; it yields null when
    // that report is off.
    return static_cast<TAnalyzerFoldGroup*>(Group(1));
}

const std::string* TReportRun::KeepFolderPath(std::string path) {
    // A deque keeps earlier strings in place as new ones are appended, so the returned pointers
    // stay valid for the whole run.
    FFolderPaths.push_back(std::move(path));
    return &FFolderPaths.back();
}

void TReportRun::OfferFile(TConsoleFileItem* file, bool firstLevel) {
    for (TAnalyzerDataGroup* group : FFileGroups)
        group->AddItem(file);
    bool inTop = false;
    if (FTop100) {
        // The last entry is noted only when the list is full; while the list has room nothing is
        // pushed out, and last stays null.
        TItem* last =
            FTop100->Count() == TTop100List::kCapacity ? FTop100->Item(TTop100List::kCapacity - 1) : nullptr;
        inTop = FTop100->Insert(file, false);
        // A taken file pushes the last entry of a full list out.
        if (inTop && last && !static_cast<TConsoleFileItem*>(last)->IsHeld()) FreeItem(last);
    }
    // Whether any owning list keeps the file is worked out before it is added anywhere;
    // first-level files also count for the listing.
    const bool held = Wants(17) || FDuplicates || (firstLevel && Wants(18));
    if (Wants(17)) FAllFiles.push_back(file);
    if (FDuplicates) FDuplicates->Add(file);
    if (firstLevel && Wants(18)) FListing.push_back(file);
    // A held file gets one owner: the all-files list when report 17 is on, otherwise FKeeping, so
    // it is deleted once. A file kept only by the top-100 list stays unheld and belongs to its
    // slot there.
    if (held) {
        file->SetHeld();
        if (!Wants(17)) FKeeping.push_back(file);
    } else if (!inTop) {
        // Seen by no list: nobody is told, it simply goes.
        delete file;
    }
}

TConsoleFolderItem* TReportRun::NewListingFolder(const std::string& name, const std::string& fullPath) {
    if (!Wants(18)) return nullptr;
    return TItem::Create<TConsoleFolderItem>(std::string_view(name), fullPath);
}

void TReportRun::EndFirstLevelFolder(TConsoleFolderItem* listed) {
    // Null when there is no listing; nothing is kept.
    if (!listed) return;
    listed->SetTotals(FFirstLevel.Subtree());
    FListing.push_back(listed);
}

void TReportRun::FreeCollectors() {
    // Groups go first; the unheld top-100 entries are noted before that list is destroyed and are
    // deleted only after the duplicate finder is gone too.
    for (auto& group : FGroups)
        group.reset();
    // The lists stop listening before the items go, so freeing never walks them.
    std::vector<TItem*> topOnly;
    if (FTop100) {
        for (int i = 0; i < FTop100->Count(); ++i)
            if (!static_cast<TConsoleFileItem*>(FTop100->Item(i))->IsHeld())
                topOnly.push_back(FTop100->Item(i));
        FTop100.reset();
    }
    FDuplicates.reset();
    for (TItem* item : topOnly)
        delete item;
    // The listing's folders are its own; its files are held by an owning list.
    for (TItem* item : FListing)
        if (item->IsFolder()) delete item;
    FListing.clear();
    // FAllFiles owns every file in it, held ones included; FKeeping owns the held files of runs
    // without report 17.
    for (TItem* item : FAllFiles)
        delete item;
    FAllFiles.clear();
    for (TItem* item : FKeeping)
        delete item;
    FKeeping.clear();
}

TReportRunResult TReportRun::Run() {
    bool inputRead = true;
    bool saveFailed = false;
    // A scan path means a folder scan; otherwise the saved scan named by InputFile is read.
    if (!FParams.ScanPath.isEmpty()) {
        // The path is stored as the bytes given and always ends with '/'; the same text becomes
        // the subtitle.
        FScanPath = WithSeparator(LosslessEncode(FParams.ScanPath).toStdString());
        FSubtitle = QString::fromUtf8(FScanPath);
        TReportScanner scanner(*this);
        if (!FParams.OutputFile.isEmpty()) {
            // With an output file, the scanner writes the saved scan while it scans; a failed save
            // still leaves a scanned run whose reports get written.
            saveFailed = !scanner.SaveScanFile(FParams.OutputFile);
        } else {
            scanner.ScanPath();
        }
        FUnreadable.Print(FConsole);
    } else {
        FSubtitle =
            TranslateFormat(QStringLiteral("All data of file \"%s\""), {DisplayText(FParams.InputFile)});
        TReportLoader loader(*this);
        // Only a zero return from the loader counts as read.
        inputRead = loader.LoadScanFile(FParams.InputFile) == 0;
    }
    // Without usable input, no report is written.
    if (!inputRead) return TReportRunResult::NoUsableInput;
    const bool written = WriteReports();
    // A failed save turns an otherwise complete run into WriteFailed.
    return written && !saveFailed ? TReportRunResult::Done : TReportRunResult::WriteFailed;
}

TReportRunResult RunReports(const TReportParams& params, TConsole& console) {
    // The owner list is set up before the run is built, so the OwnerInfo switch is in force for
    // the whole scan; without an owner list this step is skipped.
    if (OwnerList) {
        OwnerList->SetEnabled(params.OwnerInfo);
        OwnerList->SetPlainUnknown(true);
    }
    TReportRun run(params, console);
    return run.Run();
}

} // namespace qm
