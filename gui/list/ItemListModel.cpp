/*
 * Serves a Qt view from a vector of borrowed item pointers. Each role is answered from the item
 * when it is asked for: texts come from the column catalogue with this list's context and
 * duplicate groups, and icons get overlays and ghosting. Hidden, attribute and duplicate states
 * become colours and shading. Name edits go through the rename hook and repaint the item's rows.
 * Rows of freed items are compacted out in one pass that also remaps persistent indexes, so
 * selections survive. Duplicate group numbers are taken before new rows are inserted.
 */
#include "gui/list/ItemListModel.h"

#include "core/items/FolderItem.h"
#include "core/items/FreedItems.h"
#include "core/items/Item.h"
#include "core/ui/MimeIconProvider.h"
#include "engine/columns/Column.h"
#include "gui/list/GhostedIcon.h"
#include "gui/list/IconOverlays.h"
#include "gui/list/ItemFileSteps.h"
#include "gui/list/ItemListRoles.h"

#include <QColor>
#include <QIcon>

namespace qm {

namespace {

bool IsPercentColumn(int32_t id) {
    // Only these column ids carry a percentage for the bar delegate.
    return id == 17 || id == 18 || id == 26 || id == 28 || id == 31;
}

} // namespace

TItemListModel::TItemListModel(QObject* parent) : TRowTableModel<TItem>(parent) {}

QVariant TItemListModel::Icon(TItem* item) const {
    TMimeIconProvider* table = TMimeIconProvider::Installed();
    // The hook runs on every fetch, even when no icon table is installed.
    if (FIconFetched) FIconFetched();
    if (!table) return {};
    // A null row is a blank placeholder and shows the program icon.
    if (!item) return table->Icon(table->ProgramIcon());
    // An index of -1 means the icon was never looked up, so it is computed on first display.
    if (item->GetIconIndex() == -1) item->UpdateIcon();
    QIcon icon = OverlaidIcon(table->Icon(item->GetIconIndex()), OverlayOf(item));
    // Hidden items and items the marked test names are drawn ghosted. A null icon is returned as
    // it is.
    const bool ghosted = (item->GetAttributes() & kAttrHidden) || (FMarked && FMarked(item));
    if (!ghosted || icon.isNull()) return icon;
    return GhostedIcon(icon);
}

QVariant TItemListModel::StateMark(const TItem* item) const {
    // Only folders carry a state index, and only while state images are shown. Any other value
    // yields an invalid variant, so no check box is drawn.
    const auto* folder = FShowStateImages ? dynamic_cast<const TFolderItem*>(item) : nullptr;
    const int state = folder ? folder->GetStateIndex() : -1;
    if (state == 1) return Qt::Checked;
    if (state == 2) return Qt::Unchecked;
    return {};
}

void TItemListModel::SetShowStateImages(bool on) {
    // Setting the same value does not repaint.
    if (on == FShowStateImages) return;
    FShowStateImages = on;
    RepaintAll();
}

void TItemListModel::AddItems(const std::vector<TItem*>& items) {
    // Group numbers are taken before the rows are inserted, so the first paint of the new rows
    // already finds them.
    if (FDuplicatesMode) FGroups.Take(items);
    AddRows(items);
}

void TItemListModel::SetItems(std::vector<TItem*> items) {
    if (FDuplicatesMode) FGroups.Take(items);
    SetRows(std::move(items));
}

QVariant TItemListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    TItem* item = Item(index.row());
    const int32_t id = ColumnId(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return item && ColumnList ? ColumnList->GetText(id, item, {FContext, ShownGroups()}) : QString();
    case Qt::EditRole:
        return item ? EditableName(item) : QString();
    case Qt::DecorationRole:
        return index.column() == 0 ? Icon(item) : QVariant();
    case Qt::CheckStateRole:
        return index.column() == 0 ? StateMark(item) : QVariant();
    case Qt::ToolTipRole:
        return UnreadableTip(item);
    case Qt::ForegroundRole:
        if (!item) return {};
        // Encrypted is tested first, so an item that is both encrypted and compressed shows green.
        if (item->GetAttributes() & kAttrEncrypted) return QColor(0x00, 0x80, 0x00);
        if (item->GetAttributes() & kAttrCompressed) return QColor(0x00, 0x00, 0xFF);
        return {};
    case Qt::BackgroundRole:
        // The same test as kBandedRole, with the same grey the cell delegate fills, so bar cells
        // and plain cells of a band match. A row with no group (-1) is never shaded.
        if (FDuplicatesMode && DuplicateGroup(index.row()) >= 0 && DuplicateGroup(index.row()) % 2 == 0)
            return QColor(0xE0, 0xE0, 0xE0);
        return ColumnData(index, role);
    case kBandedRole:
        return FDuplicatesMode && DuplicateGroup(index.row()) >= 0 && DuplicateGroup(index.row()) % 2 == 0;
    case kPercentRole:
        // Null rows, and columns outside the percentage set, yield no value, and the delegate then
        // paints them normally.
        if (!item || !ColumnList || !IsPercentColumn(id)) return {};
        return ColumnList->GetPercent(id, item);
    default:
        return ColumnData(index, role);
    }
}

int32_t TItemListModel::DuplicateGroup(int row) const {
    const TItem* item = Item(row);
    return item ? FGroups.Of(item) : -1;
}

// The view asks this of every row when it lays the list out, so it reads nothing of the
// item: whether a name may really be edited is asked of the item when editing starts.
Qt::ItemFlags TItemListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only a real row in the column whose id is 0 can be dragged, and edited when the list is not
    // read-only.
    if (!Item(index.row()) || ColumnId(index.column()) != 0) return flags;
    flags |= Qt::ItemIsDragEnabled;
    if (!FReadOnly) flags |= Qt::ItemIsEditable;
    return flags;
}

bool TItemListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TItem* item = Item(index);
    if (role != Qt::EditRole || !item || ColumnId(index.column()) != 0 || !FRename) return false;
    // Unchanged text returns false without calling the rename hook, so a rename is not attempted
    // on disk.
    if (value.toString() == EditableName(item)) return false;
    if (!FRename(item, value.toString())) return false;
    // The item's rows are repainted only after the hook accepted the new name.
    ItemChanged(item);
    return true;
}

void TItemListModel::Sort(const std::function<void(std::vector<TItem*>&)>& sorter) {
    SortRows(sorter);
}

void TItemListModel::RemoveRowsIf(const std::function<bool(const TItem*)>& gone) {
    std::vector<TItem*>& rows = MutableRows();
    std::vector<int> newRowOf(rows.size(), -1);
    size_t kept = 0;
    bool any = false;
    // The first pass only maps old rows to new ones. Null placeholder rows are never removed.
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row] && gone(rows[row])) {
            any = true;
            continue;
        }
        newRowOf[row] = static_cast<int>(kept++);
    }
    // When nothing is removed, no layout signals are sent.
    if (!any) return;
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    for (size_t row = 0; row < rows.size(); ++row)
        if (newRowOf[row] >= 0) rows[static_cast<size_t>(newRowOf[row])] = rows[row];
    rows.resize(kept);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        const int row = newRowOf[static_cast<size_t>(old.row())];
        // Persistent indexes of removed rows become invalid, and the others follow their rows.
        after.push_back(row < 0 ? QModelIndex() : index(row, old.column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void TItemListModel::DropFreed(const TFreedItems& freed) {
    // Fired by the free subscription before the items are freed, so no row is left pointing at
    // freed memory.
    RemoveRowsIf([&](const TItem* item) { return freed.Covers(item); });
}

void TItemListModel::ItemChanged(const TItem* item) {
    const std::vector<TItem*>& items = Rows();
    // Every row is scanned, so each row holding the item is repainted.
    for (size_t row = 0; row < items.size(); ++row)
        if (items[row] == item)
            emit dataChanged(index(static_cast<int>(row), 0),
                             index(static_cast<int>(row), columnCount() - 1));
}

} // namespace qm
