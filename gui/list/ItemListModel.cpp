#include "gui/list/ItemListModel.h"

#include "core/items/FolderItem.h"
#include "core/items/FreedItems.h"
#include "core/items/Item.h"
#include "core/items/ItemExtension.h"
#include "core/ui/MimeIconProvider.h"
#include "engine/Column.h"
#include "gui/list/GhostedIcon.h"
#include "gui/list/IconOverlays.h"
#include "gui/list/ItemFileSteps.h"
#include "gui/list/ItemListRoles.h"

#include <QColor>
#include <QIcon>

#include <unordered_map>

namespace qm {

namespace {

bool IsPercentColumn(int32_t id) {
    return id == 17 || id == 18 || id == 26 || id == 28 || id == 31;
}

Qt::Alignment AlignmentOf(uint8_t alignment) {
    const Qt::Alignment horizontal = alignment == kAlignRight    ? Qt::AlignRight
                                     : alignment == kAlignCenter ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

} // namespace

TItemListModel::TItemListModel(QObject* parent) : QAbstractTableModel(parent) {}

int TItemListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FItems.size());
}

int TItemListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

int32_t TItemListModel::ColumnId(int column) const {
    return column >= 0 && column < static_cast<int>(FColumns.size())
               ? FColumns[static_cast<size_t>(column)].id
               : -1;
}

TItem* TItemListModel::Item(int row) const {
    return row >= 0 && row < static_cast<int>(FItems.size()) ? FItems[static_cast<size_t>(row)] : nullptr;
}

int TItemListModel::RowOf(const TItem* item) const {
    for (size_t row = 0; row < FItems.size(); ++row)
        if (FItems[row] == item) return static_cast<int>(row);
    return -1;
}

QVariant TItemListModel::Icon(TItem* item) const {
    TMimeIconProvider* table = TMimeIconProvider::Installed();
    if (FIconFetched) FIconFetched();
    if (!table) return {};
    if (!item) return table->Icon(table->ProgramIcon());
    if (item->GetIconIndex() == -1) item->UpdateIcon();
    QIcon icon = OverlaidIcon(table->Icon(item->GetIconIndex()), OverlayOf(item));
    const bool ghosted = (item->GetAttributes() & kAttrHidden) || (FMarked && FMarked(item));
    if (!ghosted || icon.isNull()) return icon;
    return GhostedIcon(icon);
}

QVariant TItemListModel::StateMark(const TItem* item) const {
    const auto* folder = FShowStateImages ? dynamic_cast<const TFolderItem*>(item) : nullptr;
    const int state = folder ? folder->GetStateIndex() : -1;
    if (state == 1) return Qt::Checked;
    if (state == 2) return Qt::Unchecked;
    return {};
}

void TItemListModel::SetShowStateImages(bool on) {
    if (on == FShowStateImages) return;
    FShowStateImages = on;
    RepaintAll();
}

QVariant TItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    TItem* item = Item(index.row());
    const int32_t id = ColumnId(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return item && ColumnList ? ColumnList->GetText(id, item, FContext) : QString();
    case Qt::EditRole:
        return item ? EditableName(item) : QString();
    case Qt::DecorationRole:
        return index.column() == 0 ? Icon(item) : QVariant();
    case Qt::CheckStateRole:
        return index.column() == 0 ? StateMark(item) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignmentOf(FColumns[static_cast<size_t>(index.column())].alignment));
    case Qt::ToolTipRole:
        return UnreadableTip(item);
    case Qt::ForegroundRole:
        if (!item) return {};
        if (item->GetAttributes() & kAttrEncrypted) return QColor(0x00, 0x80, 0x00);
        if (item->GetAttributes() & kAttrCompressed) return QColor(0x00, 0x00, 0xFF);
        return {};
    case Qt::BackgroundRole:
        if (FDuplicatesMode && DuplicateGroup(index.row()) >= 0 && DuplicateGroup(index.row()) % 2 == 0)
            return QColor(0xE0, 0xE0, 0xE0);
        return index.column() == FSortColumn ? QVariant(QColor(0xF7, 0xF7, 0xF7)) : QVariant();
    case kBandedRole:
        return FDuplicatesMode && DuplicateGroup(index.row()) >= 0 && DuplicateGroup(index.row()) % 2 == 0;
    case kPercentRole:
        if (!item || !ColumnList || !IsPercentColumn(id)) return {};
        return ColumnList->GetPercent(id, item);
    default:
        return {};
    }
}

int32_t TItemListModel::DuplicateGroup(int row) const {
    const TItem* item = Item(row);
    const auto* duplicate = item ? dynamic_cast<const TDupItemExtension*>(item->GetExtension()) : nullptr;
    return duplicate ? duplicate->DupGroup : -1;
}

QVariant TItemListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(FColumns.size()))
        return {};
    const Column& column = FColumns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) return column.caption;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(AlignmentOf(column.alignment));
    return {};
}

// The view asks this of every row when it lays the list out, so it reads nothing of the
// item: whether a name may really be edited is asked of the item when editing starts.
Qt::ItemFlags TItemListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (!FItems[static_cast<size_t>(index.row())] || index.column() >= static_cast<int>(FColumns.size()) ||
        FColumns[static_cast<size_t>(index.column())].id != 0)
        return flags;
    flags |= Qt::ItemIsDragEnabled;
    if (!FReadOnly) flags |= Qt::ItemIsEditable;
    return flags;
}

bool TItemListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TItem* item = Item(index);
    if (role != Qt::EditRole || !item || ColumnId(index.column()) != 0 || !FRename) return false;
    if (value.toString() == EditableName(item)) return false;
    if (!FRename(item, value.toString())) return false;
    ItemChanged(item);
    return true;
}

void TItemListModel::SetColumns(std::vector<Column> columns) {
    beginResetModel();
    FColumns = std::move(columns);
    endResetModel();
}

void TItemListModel::AddItems(const std::vector<TItem*>& items) {
    if (items.empty()) return;
    const int first = static_cast<int>(FItems.size());
    beginInsertRows({}, first, first + static_cast<int>(items.size()) - 1);
    FItems.insert(FItems.end(), items.begin(), items.end());
    endInsertRows();
}

void TItemListModel::SetItems(std::vector<TItem*> items) {
    beginResetModel();
    FItems = std::move(items);
    endResetModel();
}

void TItemListModel::Clear() {
    SetItems({});
}

void TItemListModel::Sort(const std::function<void(std::vector<TItem*>&)>& sorter) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Only the items persistent indexes point at need their new row.
    std::vector<const TItem*> heldItems;
    heldItems.reserve(static_cast<size_t>(before.size()));
    std::unordered_map<const TItem*, int> newRow;
    for (const QModelIndex& index : before) {
        heldItems.push_back(Item(index.row()));
        newRow.emplace(heldItems.back(), -1);
    }
    sorter(FItems);
    if (!before.isEmpty()) {
        for (size_t row = 0; row < FItems.size(); ++row) {
            const auto found = newRow.find(FItems[row]);
            if (found != newRow.end() && found->second < 0) found->second = static_cast<int>(row);
        }
        QModelIndexList after;
        after.reserve(before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            after.push_back(index(newRow[heldItems[static_cast<size_t>(i)]], before[i].column()));
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TItemListModel::RemoveRowsIf(const std::function<bool(const TItem*)>& gone) {
    std::vector<int> newRowOf(FItems.size(), -1);
    size_t kept = 0;
    bool any = false;
    for (size_t row = 0; row < FItems.size(); ++row) {
        if (FItems[row] && gone(FItems[row])) {
            any = true;
            continue;
        }
        newRowOf[row] = static_cast<int>(kept++);
    }
    if (!any) return;
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    for (size_t row = 0; row < FItems.size(); ++row)
        if (newRowOf[row] >= 0) FItems[static_cast<size_t>(newRowOf[row])] = FItems[row];
    FItems.resize(kept);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        const int row = newRowOf[static_cast<size_t>(old.row())];
        after.push_back(row < 0 ? QModelIndex() : index(row, old.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void TItemListModel::DropFreed(const TFreedItems& freed) {
    RemoveRowsIf([&](const TItem* item) { return freed.Covers(item); });
}

void TItemListModel::ItemChanged(const TItem* item) {
    for (size_t row = 0; row < FItems.size(); ++row)
        if (FItems[row] == item)
            emit dataChanged(index(static_cast<int>(row), 0),
                             index(static_cast<int>(row), columnCount() - 1));
}

void TItemListModel::SetSortColumn(int column) {
    FSortColumn = column;
    RepaintAll();
}

void TItemListModel::RepaintAll() {
    if (!FItems.empty() && !FColumns.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

} // namespace qm
