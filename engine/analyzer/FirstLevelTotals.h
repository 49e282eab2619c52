// The folders report summed from a walk in walk order: enter a folder, its files, leave it.
// The files lying directly in the analysed folder (the first one entered) make the
// "Current Folder" row; each first-level folder gets a row with the files of its whole
// subtree. Only the totals of the first-level folder being read are held, never a tree, so
// a walk that frees its files as it goes (the report generator) feeds it as the analyzer's
// walk over the item tree does. Rows go to a folders group it borrows (none: totals only).
#pragma once

#include "engine/analyzer/SubtreeTotals.h"

#include <string>
#include <string_view>

namespace qm {

class TAnalyzerFoldGroup;
class TFolderItem;
class TItem;

class TFirstLevelTotals {
  public:
    explicit TFirstLevelTotals(TAnalyzerFoldGroup* rows = nullptr) : FRows(rows) {}

    // Enters a folder. A first-level folder's row keeps its item (which drill-downs follow)
    // or, for a walk that keeps no items, belongs to its name bytes; the analysed folder's
    // own key is not used.
    void EnterFolder(TFolderItem* folder);
    void EnterFolder(std::string_view name);
    // A file of the folder being read: its size only, or every figure of TSubtreeTotals.
    // Nothing counts before the analysed folder is entered.
    void AddFileSize(int64_t size);
    void AddFile(const TItem& file);
    // Leaves the folder being read: the analysed folder's own files go to "Current Folder",
    // a first-level folder's subtree to its row.
    void LeaveFolder();

    // How many folders are entered and not yet left: 1 while the analysed folder's own
    // entries are read, 2 in a first-level folder, more below it.
    int Depth() const { return FDepth; }
    // The first-level folder being read, or the one last left: its files, sizes and dates,
    // and the folders below it.
    const TSubtreeTotals& Subtree() const { return FSubtree; }

  private:
    void Enter();
    TSubtreeTotals* Here();

    TAnalyzerFoldGroup* FRows;
    int FDepth = 0;
    TSubtreeTotals FTop; // the analysed folder's own files
    TSubtreeTotals FSubtree;
    // The key of the first-level folder being read: its item, or its name when that is null.
    TFolderItem* FFolder = nullptr;
    std::string FName;
};

} // namespace qm
