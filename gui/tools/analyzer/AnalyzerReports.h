// Every report group of one analyzer window, created once and reused by each analysis, and
// the analysis itself: one pass over a folder's files feeds the per-file groups, the coarse
// size and age reports and the custom reports are then derived from the fine ones. Owns
// every group; pages and listers borrow them.
#pragma once

#include "core/formatting/DateTime.h"
#include "gui/tools/analyzer/AnalyzerCustomForm.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace qm {

class TAnalyzerAttrGroup;
class TAnalyzerDataGroup;
class TAnalyzerDate1Group;
class TAnalyzerDateAllGroup;
class TAnalyzerExtGroup;
class TAnalyzerFilledDateGroup;
class TAnalyzerFoldGroup;
class TAnalyzerOwner0Group;
class TAnalyzerOwner1Group;
class TAnalyzerOwner2Group;
class TAnalyzerSizeAllGroup;
class TAnalyzerSizeBaseGroup;
class TAnalyzerTimeGroup;
class TAnalyzerTypeGroup;
class TItem;

// What a walk needs from its caller: which files count, and the progress and cancel hooks.
struct TAnalyzerWalkHooks {
    // Null counts every file.
    std::function<bool(TItem*)> Accepts;
    // Once per file, counted or not; true when the user cancelled.
    std::function<bool()> StepFile;
};

// Page kinds, which also prefix the pages' stored values.
namespace AnalyzerPage {
inline constexpr int32_t Folders = 0;
inline constexpr int32_t Size = 1;
inline constexpr int32_t Date = 2;
inline constexpr int32_t Time = 3;
inline constexpr int32_t Attributes = 4;
inline constexpr int32_t Extension = 5;
inline constexpr int32_t Type = 6;
inline constexpr int32_t CustomExt = 7;
inline constexpr int32_t CustomType = 8;
inline constexpr int32_t Owner = 9;
inline constexpr int32_t Count = 10;
} // namespace AnalyzerPage

class TAnalyzerReports {
  public:
    // Loads the custom reports from the settings (a kind without any gets its default report).
    TAnalyzerReports();
    ~TAnalyzerReports();
    TAnalyzerReports(const TAnalyzerReports&) = delete;
    TAnalyzerReports& operator=(const TAnalyzerReports&) = delete;

    // Resets every group, walks item and fills the derived reports; false when cancelled
    // (the groups then hold partial counts).
    bool Analyze(TItem* item, TDateTime referenceDate, const TAnalyzerWalkHooks& hooks);

    // The group a single-report page shows, null for pages that offer a list.
    TAnalyzerDataGroup* PageGroup(int32_t pageKind) const;
    // The choices of a page with a report list (empty for the others).
    std::vector<TAnalyzerDataGroup*> PageGroups(int32_t pageKind) const;

    TAnalyzerFoldGroup& Folders() const { return *FFolders; }
    // The custom reports of a kind: replaced whole by the custom report editor.
    TCustomReportList& CustomReports(bool isExt) { return isExt ? FCustomExt : FCustomType; }

  private:
    bool CountFolder(TItem* item, const TAnalyzerWalkHooks& hooks);
    void AddFile(TItem* file);
    void FillDerived();

    std::unique_ptr<TAnalyzerAttrGroup> FAttributes;
    std::unique_ptr<TAnalyzerExtGroup> FExtensions;
    std::unique_ptr<TAnalyzerTimeGroup> FTime;
    std::unique_ptr<TAnalyzerTypeGroup> FTypes;
    std::unique_ptr<TAnalyzerFoldGroup> FFolders;
    std::unique_ptr<TAnalyzerDate1Group> FWeeks;
    std::unique_ptr<TAnalyzerOwner0Group> FOwnerName;
    std::unique_ptr<TAnalyzerOwner1Group> FOwnerDomain;
    std::unique_ptr<TAnalyzerOwner2Group> FOwner;
    std::unique_ptr<TAnalyzerSizeAllGroup> FFineSize;
    std::unique_ptr<TAnalyzerDateAllGroup> FFineAge;
    // In the order of the Size page's list: Progressive 1, Progressive 2, KB small .. GB small.
    std::vector<std::unique_ptr<TAnalyzerSizeBaseGroup>> FSizes;
    // Days, Months, 6 Months, Years, Progressive (the Date page puts Weeks second).
    std::vector<std::unique_ptr<TAnalyzerFilledDateGroup>> FAges;
    TCustomReportList FCustomExt;
    TCustomReportList FCustomType;
};

} // namespace qm
