// The virtual model of an item list: one row per borrowed item pointer (null for a blank
// placeholder row), cell texts asked of the column catalogue only when a view paints them.
// The header columns are whatever the column set built through the header adapter. Rows of
// items about to be freed leave in one pass on the item-free notice, so no row ever points
// at a freed item.
#pragma once

#include "core/items/ItemFreeSubscription.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <functional>
#include <vector>

namespace qm {

class TItem;
class TFreedItems;

class TItemListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    struct Column {
        QString caption;
        uint8_t alignment = 0; // 0 left, 1 right, 2 centre
        int32_t id = -1;
    };

    explicit TItemListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The header's columns, as the column set laid them out.
    void SetColumns(std::vector<Column> columns);
    const std::vector<Column>& Columns() const { return FColumns; }
    int32_t ColumnId(int column) const;

    // Appends rows; the view shows them after one insert notice.
    void AddItems(const std::vector<TItem*>& items);
    void AddItem(TItem* item) { AddItems({item}); }
    void SetItems(std::vector<TItem*> items);
    void Clear();
    TItem* Item(int row) const;
    TItem* Item(const QModelIndex& index) const { return index.isValid() ? Item(index.row()) : nullptr; }
    const std::vector<TItem*>& Items() const { return FItems; }
    // First row holding the item, -1 when none.
    int RowOf(const TItem* item) const;

    // Sorts the rows with a three-way comparator, always ascending (the comparator decides the
    // direction); selections and the current row follow their items.
    void Sort(const std::function<void(std::vector<TItem*>&)>& sorter);
    // Takes out every row whose item the predicate names, in one pass.
    void RemoveRowsIf(const std::function<bool(const TItem*)>& gone);
    // Repaints the rows of an item (after a rename).
    void ItemChanged(const TItem* item);
    // Repaints every row (cut marks, display unit).
    void RepaintAll();

    // Duplicate groups: rows of even group numbers are shaded.
    void SetDuplicatesMode(bool on) { FDuplicatesMode = on; }
    // The duplicate group of a row's item, -1 when it carries none.
    int32_t DuplicateGroup(int row) const;
    // The header column sorted by (-1 for none) gets a light background.
    void SetSortColumn(int column);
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

    std::vector<TItem*> FItems;
    std::vector<Column> FColumns;
    TItem* FContext = nullptr;
    int FSortColumn = -1;
    bool FDuplicatesMode = false;
    bool FReadOnly = false;
    bool FShowStateImages = false;
    std::function<bool(const TItem*)> FMarked;
    std::function<bool(TItem*, const QString&)> FRename;
    std::function<void()> FIconFetched;
    ItemFreeSubscription FSubscription{[this](const TFreedItems& freed) { DropFreed(freed); }};
};

} // namespace qm
