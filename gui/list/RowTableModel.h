// A list model over borrowed row pointers (null for a blank row), on the column side of
// TColumnTableModel: appending, emptying, finding and sorting rows, where a sort carries the
// selection and the current row along with their rows. Whoever frees what the rows point at
// empties or prunes the model first.
#pragma once

#include "gui/list/ColumnTableModel.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace qm {

template <class Row>
class TRowTableModel : public TColumnTableModel {
  public:
    using TColumnTableModel::TColumnTableModel;
    using RowType = Row;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(FRows.size());
    }

    Row* RowAt(int row) const {
        return row >= 0 && row < static_cast<int>(FRows.size()) ? FRows[static_cast<size_t>(row)] : nullptr;
    }
    Row* RowAt(const QModelIndex& index) const { return index.isValid() ? RowAt(index.row()) : nullptr; }
    const std::vector<Row*>& Rows() const { return FRows; }
    // First row holding the pointer, -1 when none.
    int RowOf(const Row* row) const {
        const auto found = std::find(FRows.begin(), FRows.end(), row);
        return found == FRows.end() ? -1 : static_cast<int>(found - FRows.begin());
    }

    // Appends rows; the view shows them after one insert notice.
    void AddRows(const std::vector<Row*>& rows) {
        if (rows.empty()) return;
        const int first = static_cast<int>(FRows.size());
        beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
        FRows.insert(FRows.end(), rows.begin(), rows.end());
        endInsertRows();
    }
    void SetRows(std::vector<Row*> rows) {
        beginResetModel();
        FRows = std::move(rows);
        endResetModel();
    }
    void Clear() { SetRows({}); }

    // Lets the sorter reorder the rows; the selection and the current row follow their rows.
    template <class Sorter>
    void SortRows(Sorter&& sorter) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        const QModelIndexList before = persistentIndexList();
        // Only the rows persistent indexes point at need their new place.
        std::vector<const Row*> held;
        held.reserve(static_cast<size_t>(before.size()));
        std::unordered_map<const Row*, int> newRow;
        for (const QModelIndex& index : before) {
            held.push_back(RowAt(index.row()));
            newRow.emplace(held.back(), -1);
        }
        sorter(FRows);
        if (!before.isEmpty()) {
            for (size_t row = 0; row < FRows.size(); ++row)
                if (const auto found = newRow.find(FRows[row]); found != newRow.end() && found->second < 0)
                    found->second = static_cast<int>(row);
            QModelIndexList after;
            after.reserve(before.size());
            for (qsizetype i = 0; i < before.size(); ++i)
                after.push_back(index(newRow[held[static_cast<size_t>(i)]], before[i].column()));
            changePersistentIndexList(before, after);
        }
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

  protected:
    std::vector<Row*>& MutableRows() { return FRows; }

  private:
    std::vector<Row*> FRows;
};

} // namespace qm
