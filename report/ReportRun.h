// The state of one report run: a collector per requested report, the lists of the item
// reports and the totals of the first-level entry being read. The scanner (ReportScan.cpp)
// and the saved-scan reader (ReportLoad.cpp) hand it every file they meet; the report
// writers (ReportOutput.cpp) read it at the end.
//
// Ownership of file items: an item no collector keeps is freed at once. An item kept by the
// all-files list, the duplicate finder or the listing is held to the end by exactly one
// owning list (the all-files list when report 17 was asked for, else the keeping list). An
// item only the top-100 list keeps belongs to that list's slot: it is freed when pushed out,
// or at the end. So no item is freed twice and none is freed while a collector holds it.
#pragma once

#include "engine/analyzer/FirstLevelTotals.h"
#include "report/ConsoleItems.h"
#include "report/Report.h"
#include "report/UnreadableFolderList.h"

#include <QString>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class TAnalyzerDataGroup;
class TAnalyzerFoldGroup;
class TConsole;
class TDuplicatesList;
class TStream;
class TTop100List;

class TReportRun {
  public:
    TReportRun(const TReportParams& params, TConsole& console);
    ~TReportRun();
    TReportRun(const TReportRun&) = delete;
    TReportRun& operator=(const TReportRun&) = delete;

    TReportRunResult Run();

    // Collectors (null when their report was not asked for).
    TAnalyzerDataGroup* Group(int report) const { return FGroups[static_cast<size_t>(report)].get(); }
    TTop100List* Top100() const { return FTop100.get(); }
    TDuplicatesList* Duplicates() const { return FDuplicates.get(); }
    std::vector<TItem*>& AllFiles() { return FAllFiles; }
    std::vector<TItem*>& Listing() { return FListing; }
    const QString& Subtitle() const { return FSubtitle; }

  private:
    friend class TReportScanner;
    friend class TReportLoader;

    bool Wants(int report) const;
    TAnalyzerFoldGroup* FoldGroup() const;
    // The path string that files of a folder share; kept for the whole run.
    const std::string* KeepFolderPath(std::string path);
    // Offers a file to every collector in report order; frees it unless one keeps it.
    void OfferFile(TConsoleFileItem* file, bool firstLevel);
    // A first-level folder of the listing, or null when there is no listing.
    TConsoleFolderItem* NewListingFolder(const std::string& name, const std::string& fullPath);
    // After FFirstLevel has left a first-level folder: the listing takes it with its totals.
    void EndFirstLevelFolder(TConsoleFolderItem* listed);
    void FreeCollectors();
    bool WriteReports();

    const TReportParams& FParams;
    TConsole& FConsole;
    // The folder to scan as the bytes given, ending with '/'; the subtitle shows it.
    std::string FScanPath;
    QString FSubtitle;
    int32_t FClusterSize = 1;
    TDateTime FReferenceDate = 0;

    std::array<std::unique_ptr<TAnalyzerDataGroup>, kReportCount + 1> FGroups;
    std::unique_ptr<TTop100List> FTop100;
    std::unique_ptr<TDuplicatesList> FDuplicates;
    std::vector<TItem*> FAllFiles;
    std::vector<TItem*> FListing;
    std::vector<TItem*> FKeeping;
    // The file groups of reports 3 to 16 that exist, in report order.
    std::vector<TAnalyzerDataGroup*> FFileGroups;
    std::deque<std::string> FFolderPaths;
    // The folders report's totals, fed by the scanner and the reader as they walk; it also
    // holds the totals of the first-level folder being read, which the listing shows.
    TFirstLevelTotals FFirstLevel;
    // Folders the scan could not list; they report as empty.
    TUnreadableFolderList FUnreadable;
};

} // namespace qm
