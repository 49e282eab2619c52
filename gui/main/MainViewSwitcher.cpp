/*
 * Switches the list between per-view column layouts and fills it with a folder's children. Each
 * view keeps a sort key and a column array, and some views share one array. SwitchTo saves the
 * outgoing view's layout before loading the incoming one, so that store-then-load order must be
 * kept. ShowDriveList and ShowFolderContent clear the list, pick the view, optionally add the
 * placeholder row, add the children, and report whether the display-unit control applies.
 */
#include "gui/main/MainViewSwitcher.h"

#include "core/items/FolderItem.h"
#include "core/language/KZRWLang.h"
#include "core/topitems/ComputerRootItem.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/NetworkItems.h"
#include "core/topitems/TopItem.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/list/ListViewForm.h"

namespace qm {

namespace {

template <class T> bool Is(const TItem* item) {
    return dynamic_cast<const T*>(item) != nullptr;
}

std::vector<int32_t> DefaultIds(const TMainViewDefaults& view) {
    return {view.Columns.begin(), view.Columns.end()};
}

// Top items that list what their owner put in them (and the network, whose children resolve
// their own icons): their children's types are not asked for.
bool ResolvesChildTypes(const TFolderItem* folder) {
    // True for ordinary folders and the computer node; false for network containers and for
    // manual, root and loaded-root items.
    return !Is<TNetworkContainerItem>(folder) && !Is<TManualRootItem>(folder) && !Is<TRootItem>(folder) &&
           !Is<TLoadedRootItem>(folder);
}

// An ordinary folder that can still be explored gets the row that explores it.
bool ShowsPlaceholder(const TFolderItem* folder) {
    // An incomplete plain folder gets the placeholder; a complete one, or one inside a loaded
    // root, does not.
    return !folder->IsComplete() && !Is<TNetworkContainerItem>(folder) && !Is<TRootItem>(folder) &&
           !Is<TManualRootItem>(folder) && !folder->IsInLoadedRoot();
}

void AddChildren(TListViewForm& list, const TFolderItem& folder, bool resolveTypes) {
    std::vector<TItem*> rows;
    rows.reserve(static_cast<size_t>(folder.GetChildCount()));
    for (int i = 0; i < folder.GetChildCount(); ++i) {
        TItem* child = folder.GetChild(i);
        // Null children are skipped, so the list can hold fewer rows than the child count.
        if (!child) continue;
        // A child whose type index is still -1 gets UpdateType once here, before its row is added.
        if (resolveTypes && child->GetTypeIndex() == -1) child->UpdateType();
        rows.push_back(child);
    }
    // All rows are handed over in one AddItems call.
    list.AddItems(rows);
}

} // namespace

int MainViewOfFolder(const TItem* folder) {
    // Tested in this order: the first match wins, and anything unmatched gets the file-folder
    // view.
    if (Is<TComputerRootItem>(folder)) return kViewDrive;
    if (Is<TRootItem>(folder)) return kViewRoot;
    if (Is<TLoadedRootItem>(folder)) return kViewLoad;
    if (Is<TNetworkContainerItem>(folder) || Is<TManualRootItem>(folder)) return kViewNormal;
    return kViewFileFolder;
}

void TMainViewSwitcher::InitDefaults() {
    for (int view = 0; view < kMainViewCount; ++view) {
        const TMainViewDefaults& defaults = MainViewDefaults(view);
        ViewSort[static_cast<size_t>(view)] = defaults.SortCode;
        // Views 2 and 3 build the same defaults into their shared array.
        const TColumnGroup columns(nullptr, Translate(QString::fromUtf8(defaults.Caption)),
                                   DefaultIds(defaults), defaults.VisibleCount);
        ViewColumns[static_cast<size_t>(defaults.ColumnArray)] = columns.SaveToArray();
    }
    // -1 means no current view, so the next valid SwitchTo always applies, and SaveCurrentLayout
    // does nothing until then.
    FCurrentView = -1;
}

void TMainViewSwitcher::TakeStoredColumns(
    const std::array<std::vector<int32_t>, kViewColumnArrayCount>& stored) {
    for (size_t i = 0; i < stored.size(); ++i)
        if (!stored[i].empty()) ViewColumns[i] = stored[i];
}

void TMainViewSwitcher::SaveCurrentLayout() {
    // Does nothing before the first switch or while the list has no columns.
    if (FCurrentView < 0 || FCurrentView >= kMainViewCount || !FList->Columns()) return;
    const TColumnGroup& columns = *FList->Columns();
    ViewSort[static_cast<size_t>(FCurrentView)] = columns.SortKey;
    ViewColumns[static_cast<size_t>(MainViewDefaults(FCurrentView).ColumnArray)] = columns.SaveToArray();
}

void TMainViewSwitcher::StoreCurrent() {
    FList->StoreColumns();
    SaveCurrentLayout();
}

void TMainViewSwitcher::SwitchTo(int view) {
    // Re-selecting the current view returns at once, so the list keeps its live columns untouched.
    if (view == FCurrentView || view < 0 || view >= kMainViewCount) return;
    // Stores the outgoing layout before FCurrentView changes, because SaveCurrentLayout files the
    // layout under FCurrentView.
    StoreCurrent();
    FCurrentView = view;
    const TMainViewDefaults& defaults = MainViewDefaults(view);
    // The view's default columns are set first, and the saved array for the view is loaded on top
    // of them.
    FList->SetColumns(Translate(QString::fromUtf8(defaults.Caption)), DefaultIds(defaults),
                      defaults.VisibleCount);
    TColumnGroup& columns = *FList->Columns();
    // A saved array of another shape (another version's columns, a damaged value) is ignored.
    columns.LoadFromArray(ViewColumns[static_cast<size_t>(defaults.ColumnArray)]);
    columns.SortKey = ViewSort[static_cast<size_t>(view)];
    FList->ApplyColumns();
}

void TMainViewSwitcher::InstallSortHook() {
    // The hook captures this, so the switcher must outlive the list's use of OnSort.
    FList->OnSort = [this](TListViewForm*, int sortCode) { return SortComparator(sortCode); };
}

void TMainViewSwitcher::ShowDriveList(TComputerRootItem* computer) {
    FList->Clear();
    // The drive list shows no state images.
    FList->SetStateImages(false);
    SwitchTo(kViewDrive);
    AddChildren(*FList, *computer, true);
    // The drive list reports false to OnShowDisplayUnit and folder contents report true; an unset
    // callback is skipped.
    if (OnShowDisplayUnit) OnShowDisplayUnit(false);
}

void TMainViewSwitcher::ShowFolderContent(TFolderItem* folder) {
    FList->Clear();
    // The favourites show whether each is explored at start-up.
    FList->SetStateImages(Is<TPreferredRootItem>(folder));
    SwitchTo(MainViewOfFolder(folder));
    // The placeholder is a null item, added before the children.
    if (ShowsPlaceholder(folder)) FList->AddItem(nullptr);
    AddChildren(*FList, *folder, ResolvesChildTypes(folder));
    if (OnShowDisplayUnit) OnShowDisplayUnit(true);
}

} // namespace qm
