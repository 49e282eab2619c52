// The views of the main window's list: which view a selected folder gets, the saved column
// array and sort code of each view, and the switch between views that keeps what the user set
// in each. It fills the list for the computer node and for any other folder. The list window
// is borrowed (the main window owns it); the rows are borrowed items.
#pragma once

#include "engine/sorting/ItemCompare.h"
#include "gui/main/MainViews.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace qm {

class TItem;
class TFolderItem;
class TComputerRootItem;
class TListViewForm;

// The view that shows a folder's content (a TMainView value).
int MainViewOfFolder(const TItem* folder);

class TMainViewSwitcher {
  public:
    explicit TMainViewSwitcher(TListViewForm* list) : FList(list) {}

    // Each stored view's column set built once with its defaults into its saved array, and
    // every view's default sort code. No view is current.
    void InitDefaults();
    // Replaces the saved arrays with stored ones; an empty stored array keeps the defaults.
    void TakeStoredColumns(const std::array<std::vector<int32_t>, kViewColumnArrayCount>& stored);

    int CurrentView() const { return FCurrentView; }
    // Shows view (0 .. kMainViewCount - 1) in the list, after keeping the current view's
    // columns and sort code. Nothing happens when it is already shown.
    void SwitchTo(int view);
    // Keeps the current view's columns (order, widths) and sort code, before the settings
    // are written.
    void StoreCurrent();

    // The list's sort hook: the comparator of a sort code in the current view.
    TItemCompare SortComparator(int sortCode) const { return MainViewComparator(FCurrentView, sortCode); }
    // Attaches SortComparator as the list's OnSort.
    void InstallSortHook();

    // Fill the list (the caller re-sorts and repaints it): the drives of the computer node
    // in the drive view, or a folder's children in its view, behind a placeholder row while
    // an ordinary folder is not completely explored.
    void ShowDriveList(TComputerRootItem* computer);
    void ShowFolderContent(TFolderItem* folder);
    // Called at the end of each fill with whether the list unit (true) or the drive unit
    // (false) is now the one to show.
    std::function<void(bool forList)> OnShowDisplayUnit;

    // The saved arrays of "Columns 0" to "Columns 3" (the array form of a column set).
    std::array<std::vector<int32_t>, kViewColumnArrayCount> ViewColumns;
    // Each view's sort code: column id x 2, plus 1 for descending. Kept while the program runs.
    std::array<int32_t, kMainViewCount> ViewSort{};

  private:
    void SaveCurrentLayout();

    TListViewForm* FList;
    int FCurrentView = -1;
};

} // namespace qm
