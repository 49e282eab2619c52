/*
 * Creates every report group of an analyzer window once and refills them on each analysis. Analyze
 * sets the reference date, resets all groups, then walks the folder tree with an explicit stack:
 * each accepted file goes to the per-file groups through AddFile, and its size goes to the folders
 * report through TFirstLevelTotals. After a complete walk, FillDerived builds the coarse size and
 * age reports from the fine ones and the custom reports from the extension and type groups.
 * PageGroup and PageGroups lend out pointers whose list order comes from the constructor.
 */
#include "gui/tools/analyzer/AnalyzerReports.h"

#include "core/items/FolderItem.h"
#include "engine/analyzer/AnalyzerAttrGroup.h"
#include "engine/analyzer/AnalyzerCustomGroups.h"
#include "engine/analyzer/AnalyzerDateGroups.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"
#include "engine/analyzer/AnalyzerListGroups.h"
#include "engine/analyzer/AnalyzerSizeGroups.h"
#include "engine/analyzer/FirstLevelTotals.h"

namespace qm {

namespace {

// Only when no report of this kind was saved does the list get one group built from the default
// spec; an empty spec leaves the list, and so the page's report list, empty.
template <typename Group> void LoadCustom(bool isExt, TCustomReportList& list) {
    TAnalyzerCustomForm::LoadReports(isExt, list);
    if (!list.empty()) return;
    // The default report is shown, not stored: the store keeps only what the user saved.
    const QString spec = TAnalyzerCustomForm::DefaultReportSpec(isExt);
    if (!spec.isEmpty()) list.push_back(std::make_unique<Group>(spec));
}

// One folder being walked: where its children stand.
struct Frame {
    // Not owned; next is the index of the next child to visit, so the folder resumes after the
    // subtree it descended into.
    TFolderItem* folder;
    int next = 0;
};

} // namespace

TAnalyzerReports::TAnalyzerReports()
    : FAttributes(std::make_unique<TAnalyzerAttrGroup>()), FExtensions(std::make_unique<TAnalyzerExtGroup>()),
      FTime(std::make_unique<TAnalyzerTimeGroup>()), FTypes(std::make_unique<TAnalyzerTypeGroup>()),
      FFolders(std::make_unique<TAnalyzerFoldGroup>()), FWeeks(std::make_unique<TAnalyzerDate1Group>()),
      FOwnerName(std::make_unique<TAnalyzerOwner0Group>()),
      FOwnerDomain(std::make_unique<TAnalyzerOwner1Group>()),
      FOwner(std::make_unique<TAnalyzerOwner2Group>()), FFineSize(std::make_unique<TAnalyzerSizeAllGroup>()),
      FFineAge(std::make_unique<TAnalyzerDateAllGroup>()) {
    // The push order is the Size page's list order, so a stored ComboPos index selects the group
    // at this position.
    FSizes.push_back(std::make_unique<TAnalyzerSize7Group>());
    FSizes.push_back(std::make_unique<TAnalyzerSize8Group>());
    FSizes.push_back(std::make_unique<TAnalyzerSize0Group>());
    FSizes.push_back(std::make_unique<TAnalyzerSize1Group>());
    FSizes.push_back(std::make_unique<TAnalyzerSize2Group>());
    FSizes.push_back(std::make_unique<TAnalyzerSize3Group>());
    FSizes.push_back(std::make_unique<TAnalyzerSize4Group>());
    FSizes.push_back(std::make_unique<TAnalyzerSize5Group>());
    FSizes.push_back(std::make_unique<TAnalyzerSize6Group>());
    FAges.push_back(std::make_unique<TAnalyzerDate20Group>());
    FAges.push_back(std::make_unique<TAnalyzerDate22Group>());
    FAges.push_back(std::make_unique<TAnalyzerDate23Group>());
    FAges.push_back(std::make_unique<TAnalyzerDate24Group>());
    FAges.push_back(std::make_unique<TAnalyzerDate25Group>());
    LoadCustom<TAnalyzerCusExtGroup>(true, FCustomExt);
    LoadCustom<TAnalyzerCusTypeGroup>(false, FCustomType);
}

TAnalyzerReports::~TAnalyzerReports() = default;

// Size, Date, Owner and the two custom pages get null here and are served by PageGroups.
TAnalyzerDataGroup* TAnalyzerReports::PageGroup(int32_t pageKind) const {
    switch (pageKind) {
    case AnalyzerPage::Folders:
        return FFolders.get();
    case AnalyzerPage::Time:
        return FTime.get();
    case AnalyzerPage::Attributes:
        return FAttributes.get();
    case AnalyzerPage::Extension:
        return FExtensions.get();
    case AnalyzerPage::Type:
        return FTypes.get();
    default:
        return nullptr;
    }
}

std::vector<TAnalyzerDataGroup*> TAnalyzerReports::PageGroups(int32_t pageKind) const {
    std::vector<TAnalyzerDataGroup*> groups;
    switch (pageKind) {
    case AnalyzerPage::Size:
        for (const auto& group : FSizes)
            groups.push_back(group.get());
        break;
    case AnalyzerPage::Date:
        // Weeks lives outside FAges, so it is placed second, giving Days, Weeks, Months, 6 Months,
        // Years, Progressive; FAges[0] always exists because the constructor pushes five groups.
        groups = {FAges[0].get(), FWeeks.get()};
        for (size_t i = 1; i < FAges.size(); ++i)
            groups.push_back(FAges[i].get());
        break;
    case AnalyzerPage::Owner:
        groups = {FOwnerName.get(), FOwnerDomain.get(), FOwner.get()};
        break;
    case AnalyzerPage::CustomExt:
        for (const auto& group : FCustomExt)
            groups.push_back(group.get());
        break;
    case AnalyzerPage::CustomType:
        for (const auto& group : FCustomType)
            groups.push_back(group.get());
        break;
    default:
        break;
    }
    return groups;
}

bool TAnalyzerReports::Analyze(TItem* item, TDateTime referenceDate, const TAnalyzerWalkHooks& hooks) {
    FTime->SetReferenceDate(referenceDate);
    FWeeks->SetReferenceDate(referenceDate);
    FFineAge->SetReferenceDate(referenceDate);
    // The groups are reused from the previous analysis, so without these resets the counts would
    // add up across runs.
    for (TAnalyzerDataGroup* group : std::initializer_list<TAnalyzerDataGroup*>{
             FAttributes.get(), FExtensions.get(), FTime.get(), FTypes.get(), FFolders.get(), FWeeks.get(),
             FOwnerName.get(), FOwnerDomain.get(), FOwner.get(), FFineSize.get(), FFineAge.get()})
        group->Reset();
    for (const auto& group : FSizes)
        group->Reset();
    for (const auto& group : FAges)
        group->Reset();
    for (const auto& group : FCustomExt)
        group->Reset();
    for (const auto& group : FCustomType)
        group->Reset();
    // On cancel FillDerived is skipped, so the coarse size, age and custom reports stay as just
    // reset while the per-file groups hold partial counts.
    if (!CountFolder(item, hooks)) return false;
    FillDerived();
    return true;
}

// FFolders is fed only through TFirstLevelTotals in CountFolder, and FSizes, FAges and the custom
// reports only in FillDerived.
void TAnalyzerReports::AddFile(TItem* file) {
    FAttributes->AddItem(file);
    FExtensions->AddItem(file);
    FTypes->AddItem(file);
    FTime->AddItem(file);
    FWeeks->AddItem(file);
    FFineAge->AddItem(file);
    FFineSize->AddItem(file);
    FOwnerName->AddItem(file);
    FOwnerDomain->AddItem(file);
    FOwner->AddItem(file);
}

// A loop over an explicit stack: a tree of any depth walks without deepening the call stack.
// The folders report gets the analysed folder's own files and, per direct subfolder, the
// files of its whole subtree.
bool TAnalyzerReports::CountFolder(TItem* item, const TAnalyzerWalkHooks& hooks) {
    auto* top = dynamic_cast<TFolderItem*>(item);
    // A non-folder item counts nothing; Analyze still returns true and fills the derived reports
    // from empty groups.
    if (!top) return true;
    TFirstLevelTotals folders(FFolders.get());
    folders.EnterFolder(top);
    std::vector<Frame> stack{{top}};
    while (!stack.empty()) {
        // The reference is used only before push_back in this pass; the push can reallocate the
        // vector, which is why each pass fetches back() again.
        Frame& frame = stack.back();
        if (frame.next < frame.folder->GetChildCount()) {
            // Advancing next before descending makes the parent continue with its following child
            // once the subfolder's frame is popped.
            TItem* child = frame.folder->GetChild(frame.next++);
            if (!child) continue;
            if (child->IsFolder()) {
                // A child whose IsFolder is true but which is not a TFolderItem is skipped, and so
                // are its contents.
                if (auto* folder = dynamic_cast<TFolderItem*>(child)) {
                    folders.EnterFolder(folder);
                    stack.push_back({folder});
                }
            } else if (child->IsFile()) {
                // StepFile runs for every file before the filter, so progress counts rejected
                // files too.
                if (hooks.StepFile && hooks.StepFile()) return false;
                if (!hooks.Accepts || hooks.Accepts(child)) {
                    folders.AddFileSize(child->GetSize());
                    AddFile(child);
                }
            }
            continue;
        }
        // Each pop pairs with one EnterFolder, the top folder's included.
        stack.pop_back();
        folders.LeaveFolder();
    }
    return true;
}

void TAnalyzerReports::FillDerived() {
    // Empty rows are removed before the custom reports read these groups below.
    FExtensions->RemoveEmptyRows();
    FTypes->RemoveEmptyRows();
    for (const auto& group : FSizes)
        group->Fill(*FFineSize);
    for (const auto& group : FAges)
        group->Fill(*FFineAge);
    FOwnerName->RemoveEmptyRows();
    FOwnerDomain->RemoveEmptyRows();
    FOwner->RemoveEmptyRows();
    for (auto it = FCustomExt.rbegin(); it != FCustomExt.rend(); ++it)
        static_cast<TAnalyzerCusExtGroup&>(**it).FillFromExtGroup(*FExtensions);
    for (auto it = FCustomType.rbegin(); it != FCustomType.rend(); ++it)
        static_cast<TAnalyzerCusTypeGroup&>(**it).FillFromTypeGroup(*FTypes);
}

} // namespace qm
