/*
 * Presents an analyzer group's rows as a flat table for TAnalyzerListForm. SetRows copies the
 * group's row pointers, adding the separator and TOTAL when asked, and SetColumns sets the
 * columns; both do a full model reset. data() asks the column catalogue (ColumnList) for each
 * cell's text and percent by column id, and asks the RowIcon callback for first-cell icons. Sort
 * reorders the pointers in place under a layout change instead of a reset.
 */
#include "gui/tools/analyzer/AnalyzerListModel.h"

#include "engine/analyzer/AnalyzerData.h"
#include "engine/analyzer/AnalyzerRowCompare.h"
#include "engine/columns/Column.h"
#include "gui/list/ItemListRoles.h"

#include <QFont>

#include <algorithm>

namespace qm {

namespace {

// Any value other than right or center, unknown ones included, aligns left.
Qt::Alignment AlignmentOf(uint8_t alignment) {
    switch (alignment) {
    case kAlignRight:
        return Qt::AlignRight | Qt::AlignVCenter;
    case kAlignCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

TAnalyzerListModel::TAnalyzerListModel(QObject* parent) : QAbstractTableModel(parent) {}

int TAnalyzerListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TAnalyzerListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

// An out-of-range row gives null, and an out-of-range column gives -1 from ColumnId. data(),
// headerData and the form rely on this instead of checking bounds themselves.
TAnalyzerBaseData* TAnalyzerListModel::Row(int row) const {
    return row >= 0 && row < rowCount() ? FRows[static_cast<size_t>(row)] : nullptr;
}

int32_t TAnalyzerListModel::ColumnId(int column) const {
    return column >= 0 && column < columnCount() ? FColumns[static_cast<size_t>(column)].id : -1;
}

QVariant TAnalyzerListModel::data(const QModelIndex& index, int role) const {
    TAnalyzerBaseData* row = Row(index.row());
    const int32_t id = ColumnId(index.column());
    // Without a catalogue every cell is empty.
    if (!row || id < 0 || !ColumnList) return {};
    switch (role) {
    case Qt::DisplayRole:
        // Separator cells have no text; the delegate draws their line.
        return row->IsSeparator() ? QString() : ColumnList->GetText(id, TColumnObject(row));
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignmentOf(FColumns[static_cast<size_t>(index.column())].alignment));
    case Qt::DecorationRole:
        // Icons appear only in the first column and only on data rows.
        if (index.column() != 0 || !RowIcon || row->IsSeparator() || row->IsTotal()) return {};
        return RowIcon(row);
    case Qt::FontRole:
        if (row->IsTotal()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case kPercentRole:
        // Cells the catalogue reports no percent for, and separator cells, leave the role empty.
        if (row->IsSeparator() || !ColumnList->HasPercent(id, TColumnObject(row))) return {};
        return ColumnList->GetPercent(id, TColumnObject(row));
    case kSeparatorRole:
        return row->IsSeparator();
    default:
        return {};
    }
}

QVariant TAnalyzerListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const TItemListModel::Column& column = FColumns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) return column.caption;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(column.alignment));
    return {};
}

void TAnalyzerListModel::SetColumns(std::vector<TItemListModel::Column> columns) {
    beginResetModel();
    FColumns = std::move(columns);
    endResetModel();
}

void TAnalyzerListModel::SetRows(TAnalyzerDataGroup* group, bool withTotals) {
    beginResetModel();
    FGroup = group;
    FRows.clear();
    if (group) {
        // Two extra slots for the separator and TOTAL rows.
        FRows.reserve(static_cast<size_t>(group->Count()) + 2);
        for (int i = 0; i < group->Count(); ++i)
            FRows.push_back(group->Row(i));
        if (withTotals) {
            FRows.push_back(group->Separator());
            FRows.push_back(group->Total());
        }
    }
    endResetModel();
}

void TAnalyzerListModel::Clear() {
    SetRows(nullptr, false);
}

void TAnalyzerListModel::Sort(int32_t sortCode) {
    const TAnalyzerRowCompare compare = AnalyzerRowComparator(sortCode);
    emit layoutAboutToBeChanged();
    // The sort is stable, so rows the comparator calls equal keep their current order. The
    // separator and TOTAL rows are in FRows too, so where they end up depends on the comparator.
    std::stable_sort(
        FRows.begin(), FRows.end(),
        [compare](const TAnalyzerBaseData* a, const TAnalyzerBaseData* b) { return compare(a, b) < 0; });
    emit layoutChanged();
}

} // namespace qm
