// The virtual model of a compare list: one row per borrowed compare node, cell texts asked of
// the column catalogue only when a view paints them, each row's text in its status colour.
// The window that shows the list owns the compare tree and empties the model before it frees
// the tree.
#pragma once

#include "engine/CompareSort.h"
#include "gui/list/ItemListModel.h"

#include <QAbstractTableModel>

#include <vector>

namespace qm {

class TCompareItem;

class TCompareListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using Column = TItemListModel::Column;

    explicit TCompareListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void SetColumns(std::vector<Column> columns);
    int32_t ColumnId(int column) const;

    void AddNodes(const std::vector<TCompareItem*>& nodes);
    void Clear();
    TCompareItem* Node(int row) const;
    TCompareItem* Node(const QModelIndex& index) const {
        return index.isValid() ? Node(index.row()) : nullptr;
    }
    const std::vector<TCompareItem*>& Nodes() const { return FNodes; }
    int RowOf(const TCompareItem* node) const;

    // Sorts the rows (stable) with a three-way comparator; selections and the current row
    // follow their nodes.
    void Sort(TCompareNodeCompare compare);
    // The header column sorted by (-1 for none) gets a light background.
    void SetSortColumn(int column);
    void RepaintAll();

  private:
    std::vector<TCompareItem*> FNodes;
    std::vector<Column> FColumns;
    int FSortColumn = -1;
};

} // namespace qm
