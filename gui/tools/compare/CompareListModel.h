// The virtual model of a compare list: one row per borrowed compare node, cell texts asked of
// the column catalogue only when a view paints them, each row's text in its status colour.
// The window that shows the list owns the compare tree and empties the model before it frees
// the tree.
#pragma once

#include "engine/compare/CompareSort.h"
#include "gui/list/RowTableModel.h"

#include <vector>

namespace qm {

class TCompareItem;

class TCompareListModel : public TRowTableModel<TCompareItem> {
    Q_OBJECT
  public:
    explicit TCompareListModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void AddNodes(const std::vector<TCompareItem*>& nodes) { AddRows(nodes); }
    TCompareItem* Node(int row) const { return RowAt(row); }
    TCompareItem* Node(const QModelIndex& index) const { return RowAt(index); }
    const std::vector<TCompareItem*>& Nodes() const { return Rows(); }

    // Sorts the rows (stable) with a three-way comparator; selections and the current row
    // follow their nodes.
    void Sort(TCompareNodeCompare compare);
};

} // namespace qm
