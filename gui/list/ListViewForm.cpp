/*
 * The item list window built on the shared list base: it fills an item model with rows, sorts them
 * through the owner's OnSort order, keeps selection counts and allowed actions up to date, and
 * shows context menus the owner supplies. The constructor connects the model and tree hooks to
 * this class's rename, marking, drag and drop handlers; SetColumns must precede Open, which throws
 * otherwise. It starts with its own clipboard list and desktop file operations, and a shared
 * clipboard source can replace the own list later.
 */
#include "gui/list/ListViewForm.h"

#include "core/items/FolderItem.h"
#include "core/items/FreedItems.h"
#include "core/items/Item.h"
#include "core/items/SaturatingSum.h"
#include "core/language/KZRWLang.h"
#include "core/ui/BusyCursor.h"
#include "core/ui/DesktopFileOperations.h"
#include "core/ui/KZRFont.h"
#include "core/ui/KZRWLangComponent.h"
#include "engine/columns/Column.h"
#include "engine/sorting/ItemSort.h"
#include "gui/list/ItemFileSteps.h"
#include "gui/list/ItemListModel.h"
#include "gui/list/ListHeaderAdapter.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewParts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <stdexcept>

namespace qm {

TListViewForm::TListViewForm(QWidget* parent) : TItemListViewBase(parent, QStringLiteral("ListViewForm")) {
    // Renaming starts from the edit key or a click on an already selected row; OnCanEdit below
    // narrows it further.
    FTree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    FTree->setDragDropMode(QAbstractItemView::DragDrop);
    FTree->setDragEnabled(true);
    ApplyDropTarget();

    FLang = new TKZRWLang(this);
    FFont = new TKZRFont(this);

    FOwnClipboard = std::make_unique<ClipboardFileList>();
    // The own list is both the owner and the current source until SetClipboardSource hands in a
    // shared one.
    FClipboardSource = FOwnClipboard.get();
    FFileOps = std::make_shared<DesktopFileOperations>();

    FModel->SetMarkedTest([this](const TItem* item) { return IsMarked(item); });
    FModel->SetRenameHandler([this](TItem* item, const QString& name) { return RenameItem(item, name); });
    FModel->SetIconFetchedHook([this] {
        // Restarts the unit timer only when the unit differs from the one shown and no tick is
        // already pending, so many fetched icons lead to one check.
        if (ColumnList && ColumnList->ListUnit != FShownUnit && !FUnitTimer->isActive()) FUnitTimer->start();
    });
    connect(FModel, &QAbstractItemModel::layoutChanged, this, [this] { UpdateSelectionStatus(); });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TListViewForm::ClipboardChanged);
    FTree->OnCanEdit = [this](const QModelIndex& index) {
        TItem* item = FModel->Item(index);
        // Only the name column (column id 0) of a real item that allows renaming can be edited,
        // and nothing in a read-only list.
        return !FReadOnly && item && FModel->ColumnId(index.column()) == 0 &&
               item->CanDo(kActRename, false, true);
    };
    FTree->OnStartDrag = [this](Qt::DropActions actions) { StartDrag(actions); };
    FTree->OnDragOver = [this](const QMimeData* data, const QPoint& point, Qt::DropActions offered,
                               Qt::KeyboardModifiers keys,
                               bool fromHere) { return DragOver(data, point, offered, keys, fromHere); };
    FTree->OnDrop = [this](const QMimeData* data, const QPoint& point, Qt::DropAction action, bool fromHere) {
        Drop(data, point, action, fromHere);
    };
}

TListViewForm::~TListViewForm() = default;

// Set-up and content.

void TListViewForm::Open(TItem* root, bool readOnly, TItem* context) {
    if (!FColumns) throw std::logic_error("TListViewForm: Missing Columns");
    FRoot = root;
    FReadOnly = readOnly;
    FContext = context;
    FOrder = {};
    FModel->SetContext(context);
    FModel->SetReadOnly(readOnly);
    // Read-only turns off editing, and ApplyDropTarget then refuses drops because FReadOnly is
    // set.
    if (readOnly) {
        FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        ApplyDropTarget();
    }
    SyncDisplayUnit();
    ApplyColumns();
    FSortAscending->setEnabled(true);
    FSortDescending->setEnabled(true);
    show();
    // After 100 ms, once the window is shown, the tree takes focus and, if no row is current, the
    // first row becomes current without being selected.
    QTimer::singleShot(100, this, [this] {
        FTree->setFocus();
        if (FModel->rowCount() > 0 && !FTree->currentIndex().isValid())
            FTree->selectionModel()->setCurrentIndex(FModel->index(0, 0), QItemSelectionModel::NoUpdate);
    });
}

void TListViewForm::AddItem(TItem* item) {
    FModel->AddItem(item);
}

void TListViewForm::AddItems(const std::vector<TItem*>& items) {
    FModel->AddItems(items);
}

void TListViewForm::SetDuplicatesMode() {
    FDuplicatesMode = true;
    FModel->SetDuplicatesMode(true);
}

void TListViewForm::SetClipboardSource(ClipboardFileList* source) {
    if (!source) return;
    // The own list is freed, so ClipboardChanged and closeEvent no longer act on it; a null source
    // keeps the current one.
    FOwnClipboard.reset();
    FClipboardSource = source;
}

void TListViewForm::EnableDropTarget(bool enable) {
    // A read-only list never becomes a drop target, and the request is not remembered.
    if (FReadOnly) return;
    FDropTarget = enable;
    ApplyDropTarget();
}

// Drag events reach the view through its viewport, so both carry the flag.
void TListViewForm::ApplyDropTarget() {
    const bool accept = FDropTarget && !FReadOnly;
    FTree->setAcceptDrops(accept);
    FTree->viewport()->setAcceptDrops(accept);
}

void TListViewForm::SetStateImages(bool on) {
    FModel->SetShowStateImages(on);
}

// Sorting.

void TListViewForm::Resort() {
    if (!OnSort || !FColumns) return;
    // A falsy order means the owner cannot sort by this key: rows keep their order, the header
    // mark is not moved and OnSortFinished is not called.
    FOrder = OnSort(this, FColumns->SortKey);
    if (!FOrder) return;
    const TListOrder order = FOrder;
    SortInProgressWindow(this, SortWithProgress, [this, order] {
        FModel->Sort(
            [order, groups = FModel->ShownGroups()](std::vector<TItem*>& rows) { order.Sort(rows, groups); });
    });
    MarkSortColumn();
    if (OnSortFinished) OnSortFinished(this);
}

void TListViewForm::EnableSortItems(int32_t id) {
    // An item is enabled only when OnSort gives an order for that key (ascending 2*id, descending
    // 2*id+1); FOrder keeps the last answer, the descending one.
    FSortAscending->setEnabled(id >= 0 && OnSort && (FOrder = OnSort(this, 2 * id)));
    FSortDescending->setEnabled(id >= 0 && OnSort && (FOrder = OnSort(this, 2 * id + 1)));
}

// Queries.

int TListViewForm::RowCount() const {
    return FModel->rowCount();
}

int TListViewForm::SelectedCount() const {
    return static_cast<int>(FTree->selectionModel()->selectedRows().size());
}

std::vector<TItem*> TListViewForm::GetSelectedItems(bool includeBlanks) const {
    const QModelIndexList rows = SelectedRowsInOrder(FTree);
    std::vector<TItem*> items;
    items.reserve(static_cast<size_t>(rows.size()));
    for (const QModelIndex& row : rows) {
        TItem* item = FModel->Item(row);
        // Rows without an item (blank rows) give null and are kept only when includeBlanks is set;
        // the order follows the rows.
        if (item || includeBlanks) items.push_back(item);
    }
    return items;
}

TItem* TListViewForm::FirstSelectedItem() const {
    const std::vector<TItem*> items = GetSelectedItems(true);
    return items.empty() ? nullptr : items.front();
}

bool TListViewForm::IsBlankRowSelected() const {
    const std::vector<TItem*> items = GetSelectedItems(true);
    // Only the first selected row is looked at.
    return !items.empty() && !items.front();
}

std::vector<TItem*> TListViewForm::GetAllItems() const {
    std::vector<TItem*> items;
    for (TItem* item : FModel->Items())
        if (item) items.push_back(item);
    return items;
}

// Selection.

void TListViewForm::SelectItem(TItem* item) {
    if (!item) return;
    const int row = FModel->RowOf(item);
    // The old selection is cleared even when the item has no row, leaving nothing selected.
    FTree->selectionModel()->clearSelection();
    if (row < 0) return;
    const QModelIndex index = FModel->index(row, 0);
    FTree->selectionModel()->setCurrentIndex(index,
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FTree->scrollTo(index);
}

void TListViewForm::SelectDuplicates() {
    if (!FDuplicatesMode) return;
    // While updating, UpdateSelectionStatus returns at once, so the selection change below is
    // counted only by the explicit call at the end.
    BeginUpdate();
    QItemSelection selection;
    int32_t previous = -1;
    for (int row = 0; row < FModel->rowCount(); ++row) {
        const int32_t group = FModel->DuplicateGroup(row);
        if (group < 0) continue;
        // Within a run of rows of the same group, every row after the first is selected. Groups
        // 1,1,1,2,2 select rows 1, 2 and 4; rows with a negative group are skipped and keep the
        // run going, so 1,-1,1 selects row 2.
        if (group == previous)
            selection.select(FModel->index(row, 0), FModel->index(row, FModel->columnCount() - 1));
        previous = group;
    }
    FTree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    EndUpdate();
    UpdateSelectionStatus();
}

void TListViewForm::UpdateSelectionStatus() {
    if (FUpdating) return;
    FSelectedItemCount = 0;
    FSelectedSize = 0;
    const std::vector<TItem*> selected = GetSelectedItems(true);
    FHasSelection = !selected.empty();
    // Every capability starts allowed when anything is selected and each item clears the bits it
    // cannot do; blank rows count toward FHasSelection and multiple but add no size or count. A
    // file plus a blank row gives a count of 1 with multiple true.
    FCapabilities = FHasSelection ? ListCapability::All : 0;
    const bool multiple = selected.size() > 1;
    for (TItem* item : selected) {
        if (!item) continue;
        ++FSelectedItemCount;
        AddSaturated(FSelectedSize, item->GetSize());
        for (const auto& [bit, action] : ListCapability::kBits)
            if ((FCapabilities & bit) && !item->CanDo(action, multiple, true)) FCapabilities &= ~bit;
    }
    SelectionStatusDone();
}

// Context menu and keys.

void TListViewForm::ContextMenuAt(const QPoint& point) {
    if (FUpdating) return;
    const QModelIndex index = FTree->indexAt(point);
    if (!index.isValid()) return; // no menu on empty space
    // A right-click on an unselected row selects just that row; on a selected row the whole
    // selection stays for the menu.
    if (!FTree->selectionModel()->isRowSelected(index.row(), {}))
        FTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                            QItemSelectionModel::Rows);
    // Null for a blank row; ForgetPopupItem clears it if the item is freed before the menu opens.
    FPopupItem = FModel->Item(index);
    SchedulePopup(point);
}

void TListViewForm::ShowPendingPopup() {
    FPopupTimer->stop();
    if (!OnGetPopupMenu) return;
    QMenu* menu = nullptr;
    bool useShellMenu = false;
    // The owner supplies the menu and chooses whether the system submenu is added to it.
    OnGetPopupMenu(this, FPopupItem, menu, useShellMenu);
    if (!menu) return;
    if (useShellMenu)
        ShellContextMenu(menu, FPopupPoint);
    else
        menu->popup(FPopupPoint);
}

void TListViewForm::ForgetPopupItem(const TFreedItems& freed) {
    if (FPopupItem && freed.Covers(FPopupItem)) {
        FPopupItem = nullptr;
        FPopupTimer->stop();
    }
}

bool TListViewForm::OwnKey(QKeyEvent* event) {
    if (event->key() != Qt::Key_Delete) return false;
    // Delete with only Shift deletes without undo; Delete with no modifier or any other
    // combination allows undo. The key is taken even when deleting is not allowed, so it never
    // reaches the owner.
    if ((FCapabilities & ListCapability::Delete) && !FReadOnly)
        Delete(event->modifiers() != Qt::ShiftModifier);
    return true;
}

void TListViewForm::closeEvent(QCloseEvent* event) {
    // Files this list cut or copied stay on the clipboard with the hand-over list, but only
    // while they are still what the clipboard holds.
    if (FOwnClipboard && FHandoverSource && !FOwnClipboard->IsEmpty()) {
        // The clipboard frees our data when anything else replaces it.
        const bool ours = FClipboardData && QGuiApplication::clipboard()->mimeData() == FClipboardData.data();
        // When HandOverTo returns true, the hand-over list's data replaces what the clipboard
        // holds.
        if (FOwnClipboard->HandOverTo(*FHandoverSource, ours))
            QGuiApplication::clipboard()->setMimeData(FHandoverSource->MakeMimeData().release());
    }
    QWidget::closeEvent(event);
}

} // namespace qm
