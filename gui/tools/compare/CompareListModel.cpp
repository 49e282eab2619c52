#include "gui/tools/compare/CompareListModel.h"

#include "core/ui/MimeIconProvider.h"
#include "engine/Column.h"
#include "engine/CompareItem2.h"
#include "gui/list/ItemListRoles.h"
#include "gui/tools/compare/CompareViews.h"

#include <QColor>
#include <QIcon>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace qm {

namespace {

// The percent bars: space used and free of a drive, on either side.
bool IsPercentColumn(int32_t id) {
    const int32_t sub = id % 100;
    return id >= 200 && (sub == 17 || sub == 18);
}

Qt::Alignment AlignmentOf(uint8_t alignment) {
    const Qt::Alignment horizontal = alignment == kAlignRight    ? Qt::AlignRight
                                     : alignment == kAlignCenter ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

QVariant NodeIcon(TCompareItem* node) {
    TMimeIconProvider* table = TMimeIconProvider::Installed();
    if (!table) return {};
    if (!node) return table->Icon(table->ProgramIcon());
    if (node->GetIconIndex() == -1) node->UpdateIcon();
    return table->Icon(node->GetIconIndex());
}

} // namespace

TCompareListModel::TCompareListModel(QObject* parent) : QAbstractTableModel(parent) {}

int TCompareListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FNodes.size());
}

int TCompareListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

int32_t TCompareListModel::ColumnId(int column) const {
    return column >= 0 && column < static_cast<int>(FColumns.size())
               ? FColumns[static_cast<size_t>(column)].id
               : -1;
}

TCompareItem* TCompareListModel::Node(int row) const {
    return row >= 0 && row < static_cast<int>(FNodes.size()) ? FNodes[static_cast<size_t>(row)] : nullptr;
}

int TCompareListModel::RowOf(const TCompareItem* node) const {
    const auto found = std::find(FNodes.begin(), FNodes.end(), node);
    return found == FNodes.end() ? -1 : static_cast<int>(found - FNodes.begin());
}

QVariant TCompareListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    TCompareItem* node = Node(index.row());
    const int32_t id = ColumnId(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return node && ColumnList ? ColumnList->GetText(id, node) : QString();
    case Qt::DecorationRole:
        return index.column() == 0 ? NodeIcon(node) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignmentOf(FColumns[static_cast<size_t>(index.column())].alignment));
    case Qt::ForegroundRole: {
        const QColor color = node ? CompareStatusColor(node->GetStatus()) : QColor();
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::BackgroundRole:
        return index.column() == FSortColumn ? QVariant(QColor(0xF7, 0xF7, 0xF7)) : QVariant();
    case kPercentRole:
        if (!node || !ColumnList || !IsPercentColumn(id) || !ColumnList->HasPercent(id, node)) return {};
        // A shrinking share still draws a bar as long as the change.
        return std::fabs(ColumnList->GetPercent(id, node));
    default:
        return {};
    }
}

QVariant TCompareListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(FColumns.size()))
        return {};
    const Column& column = FColumns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) return column.caption;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(column.alignment));
    return {};
}

Qt::ItemFlags TCompareListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TCompareListModel::SetColumns(std::vector<Column> columns) {
    beginResetModel();
    FColumns = std::move(columns);
    endResetModel();
}

void TCompareListModel::AddNodes(const std::vector<TCompareItem*>& nodes) {
    if (nodes.empty()) return;
    const int first = static_cast<int>(FNodes.size());
    beginInsertRows({}, first, first + static_cast<int>(nodes.size()) - 1);
    FNodes.insert(FNodes.end(), nodes.begin(), nodes.end());
    endInsertRows();
}

void TCompareListModel::Clear() {
    beginResetModel();
    FNodes.clear();
    FNodes.shrink_to_fit();
    endResetModel();
}

void TCompareListModel::Sort(TCompareNodeCompare compare) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<const TCompareItem*> held;
    held.reserve(static_cast<size_t>(before.size()));
    std::unordered_map<const TCompareItem*, int> newRow;
    for (const QModelIndex& index : before) {
        held.push_back(Node(index.row()));
        newRow.emplace(held.back(), -1);
    }
    std::stable_sort(FNodes.begin(), FNodes.end(),
                     [compare](TCompareItem* a, TCompareItem* b) { return compare(a, b) < 0; });
    if (!before.isEmpty()) {
        for (size_t row = 0; row < FNodes.size(); ++row)
            if (const auto found = newRow.find(FNodes[row]); found != newRow.end() && found->second < 0)
                found->second = static_cast<int>(row);
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            after.push_back(index(newRow[held[static_cast<size_t>(i)]], before[i].column()));
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TCompareListModel::SetSortColumn(int column) {
    FSortColumn = column;
    RepaintAll();
}

void TCompareListModel::RepaintAll() {
    if (!FNodes.empty() && !FColumns.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

} // namespace qm
