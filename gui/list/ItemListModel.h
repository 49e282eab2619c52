// The virtual model of an item list: one row per borrowed item pointer (null for a blank
// placeholder row), cell texts asked of the column catalogue only when a view paints them.
// The header columns are whatever the column set built through the header adapter. Rows of
// items about to be freed leave in one pass on the item-free notice, so no row ever points
// at a freed item.
#pragma once

#include "core/items/ItemFreeSubscription.h"
#include "engine/duplicates/DupGroups.h"
#include "gui/list/RowTableModel.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace qm {

class TItem;
class TFreedItems;

class TItemListModel : public TRowTableModel<TItem> {
    Q_OBJECT
  public:
    explicit TItemListModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Appends rows; the view shows them after one insert notice.
    void AddItems(const std::vector<TItem*>& items);
    void AddItem(TItem* item) { AddItems({item}); }
    void SetItems(std::vector<TItem*> items);
    TItem* Item(int row) const { return RowAt(row); }
    TItem* Item(const QModelIndex& index) const { return RowAt(index); }
    const std::vector<TItem*>& Items() const { return Rows(); }

    // Sorts the rows with a three-way comparator, always ascending (the comparator decides the
    // direction); selections and the current row follow their items. A duplicates order reads
    // ShownGroups.
    void Sort(const std::function<void(std::vector<TItem*>&)>& sorter);
    // Takes out every row whose item the predicate names, in one pass.
    void RemoveRowsIf(const std::function<bool(const TItem*)>& gone);
    // Repaints the rows of an item (after a rename).
    void ItemChanged(const TItem* item);

    // Duplicate groups: rows of even group numbers are shaded. The list keeps its own group
    // numbers, taken from the search when rows arrive; its cells read them through their
    // column context, its sorts, prints and exports get them from ShownGroups.
    void SetDuplicatesMode(bool on) { FDuplicatesMode = on; }
    // The duplicate group of a row's item in this list, -1 when it has none.
    int32_t DuplicateGroup(int row) const;
    // This list's groups, null outside duplicates mode.
    const TDupGroups* ShownGroups() const { return FDuplicatesMode ? &FGroups : nullptr; }
    // Numbers the groups 0, 1, 2 ... from the top (after a sort).
    void RenumberDuplicateGroups() { FGroups.Renumber(Rows()); }
    void SetContext(TItem* context) { FContext = context; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    // The first column of these rows shows ghosted (cut or copied to the clipboard).
    void SetMarkedTest(std::function<bool(const TItem*)> marked) { FMarked = std::move(marked); }
    // Asked when the user typed a new name in the first column; true when the item took it.
    void SetRenameHandler(std::function<bool(TItem*, const QString&)> rename) { FRename = std::move(rename); }
    // The first column of folder rows with a state index shows it as a mark that cannot be
    // clicked: checked for 1 (explored at start-up), unchecked for 2.
    void SetShowStateImages(bool on);
    bool ShowsStateImages() const { return FShowStateImages; }
    // Called whenever an icon is fetched, so a display unit changed elsewhere is noticed.
    void SetIconFetchedHook(std::function<void()> hook) { FIconFetched = std::move(hook); }

  private:
    void DropFreed(const TFreedItems& freed);
    QVariant Icon(TItem* item) const;
    QVariant StateMark(const TItem* item) const;

    TItem* FContext = nullptr;
    bool FDuplicatesMode = false;
    TDupGroups FGroups;
    bool FReadOnly = false;
    bool FShowStateImages = false;
    std::function<bool(const TItem*)> FMarked;
    std::function<bool(TItem*, const QString&)> FRename;
    std::function<void()> FIconFetched;
    ItemFreeSubscription FSubscription{[this](const TFreedItems& freed) { DropFreed(freed); }};
};

} // namespace qm
