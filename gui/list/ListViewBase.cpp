/*
 * Builds the shared list widget around a column model and wires its parts together: header clicks
 * and the header menu's sort items turn into a sort key on the column set and a call to the
 * subclass's SortOnRequest, while the unit timer, popup timer, selection changes, double clicks,
 * keys and context clicks are routed to virtual hooks. ApplyColumns and header sorting do nothing
 * until SetColumns has given a column set, and MarkSortColumn needs one.
 */
#include "gui/list/ListViewBase.h"

#include "core/ui/BusyCursor.h"
#include "gui/list/ColumnTableModel.h"
#include "gui/list/ListHeaderAdapter.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewParts.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace qm {

TListViewBase::TListViewBase(QWidget* parent, const QString& name, std::unique_ptr<TColumnTableModel> model)
    : QWidget(parent) {
    setObjectName(name);
    // The model leaves the unique_ptr and is parented to this widget, so Qt frees it with the
    // list.
    FColumnModel = model.release();
    FColumnModel->setParent(this);
    TListViewParts parts = BuildListViewParts(this, FColumnModel);
    FTree = parts.Tree;
    FHeader = std::move(parts.Header);
    FHeaderMenu = parts.HeaderMenu;
    FSortAscending = parts.SortAscending;
    FSortDescending = parts.SortDescending;
    FCustomizeColumns = parts.CustomizeColumns;
    FUnitTimer = parts.UnitTimer;
    FPopupTimer = parts.PopupTimer;
    QHeaderView* header = FTree->header();
    connect(FSortAscending, &QAction::triggered, this, [this] { SortFromMenu(false); });
    connect(FSortDescending, &QAction::triggered, this, [this] { SortFromMenu(true); });
    connect(FCustomizeColumns, &QAction::triggered, this, &TListViewBase::CustomizeColumns);
    // Each tick checks the list unit and repaints, so rows drawn with the old unit are redrawn.
    connect(FUnitTimer, &QTimer::timeout, this, [this] {
        SyncDisplayUnit();
        FTree->viewport()->update();
    });
    connect(FPopupTimer, &QTimer::timeout, this, [this] { ShowPendingPopup(); });
    connect(header, &QHeaderView::sectionClicked, this, &TListViewBase::HeaderClicked);
    connect(header, &QHeaderView::customContextMenuRequested, this, &TListViewBase::HeaderContextMenu);
    connect(FTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateSelectionStatus(); });
    connect(FTree, &QAbstractItemView::doubleClicked, this, [this] { DoubleClicked(); });
    FTree->OnKey = [this](QKeyEvent* event) { return KeyPressed(event); };
    FTree->OnContextMenu = [this](const QPoint& point) { ContextMenuAt(point); };
}

TListViewBase::~TListViewBase() = default;

void TListViewBase::SetColumns(const QString& caption, const std::vector<int32_t>& ids,
                               int32_t visibleCount) {
    FColumns = std::make_unique<TColumnGroup>(FHeader.get(), caption, ids, visibleCount);
}

void TListViewBase::BeginUpdate() {
    // A single flag, not a count: one EndUpdate ends any number of BeginUpdate calls. While set,
    // header clicks and the sort menu are ignored.
    FUpdating = true;
    FTree->setUpdatesEnabled(false);
}

void TListViewBase::EndUpdate() {
    FTree->setUpdatesEnabled(true);
    FUpdating = false;
}

void TListViewBase::ApplyColumns() {
    if (!FColumns) return;
    BusyCursor busy;
    FColumns->UpdateTree();
    Resort();
}

void TListViewBase::StoreColumns() {
    if (FColumns) FColumns->UpdateFromTree();
}

void TListViewBase::CustomizeColumns() {
    if (!FColumns || !ColumnsDialog) return;
    // The current header layout is read back first so the dialog starts from what the user sees;
    // the tree is rebuilt only when the dialog closed with OK and changed the set.
    StoreColumns();
    if (ColumnsDialog(window(), *FColumns) && FColumns->IsModified()) {
        ApplyColumns();
        FTree->viewport()->update();
        FColumns->ClearModified();
    }
}

// The unit is noted before the owner hears of it, so an owner that looks again is not told twice.
void TListViewBase::SyncDisplayUnit() {
    if (!ColumnList || ColumnList->ListUnit == FShownUnit) return;
    FShownUnit = ColumnList->ListUnit;
    DisplayUnitChanged();
}

void TListViewBase::SelectAll() {
    FTree->selectAll();
}

void TListViewBase::ClearSelection() {
    FTree->selectionModel()->clear();
}

void TListViewBase::SelectFirst() {
    SelectFirstRow(FTree);
}

bool TListViewBase::IsFocused() const {
    return FTree->hasFocus();
}

void TListViewBase::MarkSortColumn() {
    qm::MarkSortColumn(*FHeader, *FColumnModel, FColumns->SortKey);
}

void TListViewBase::HeaderClicked(int section) {
    if (FUpdating || !FColumns) return;
    const int32_t id = FColumnModel->ColumnId(section);
    if (id < 0 || !CanSortOnRequest()) return;
    // Even keys sort ascending, odd ones descending. For column id 3: key 6 becomes 7, key 7
    // becomes 6, and any other key (say 4) becomes 6.
    FColumns->SortKey = FColumns->SortKey == 2 * id ? 2 * id + 1 : 2 * id;
    SortOnRequest();
}

void TListViewBase::HeaderContextMenu(const QPoint& point) {
    QHeaderView* header = FTree->header();
    const int section = header->logicalIndexAt(point);
    // Remembered for SortFromMenu, since the menu's actions do not carry the column.
    FHeaderMenuColumn = section;
    CheckSortItems(*FHeader, FSortAscending, FSortDescending, section);
    EnableSortItems(FColumnModel->ColumnId(section));
    FHeaderMenu->popup(header->mapToGlobal(point));
}

void TListViewBase::EnableSortItems(int32_t) {
    FSortAscending->setEnabled(true);
    FSortDescending->setEnabled(true);
}

// The menu's column is used once: the next menu names its own.
void TListViewBase::SortFromMenu(bool descending) {
    const int32_t id = FColumnModel->ColumnId(FHeaderMenuColumn);
    FHeaderMenuColumn = -1;
    if (FUpdating || !FColumns || id < 0 || !CanSortOnRequest()) return;
    // For column id 2, ascending gives key 4 and descending key 5; asking for the key already in
    // use does not sort again.
    const int32_t key = 2 * id + (descending ? 1 : 0);
    if (FColumns->SortKey == key) return;
    FColumns->SortKey = key;
    SortOnRequest();
}

bool TListViewBase::KeyPressed(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Return and Enter act like a double click and never reach the tree.
        DoubleClicked();
        return true;
    }
    if (OwnKey(event)) return true;
    // The owner gets a copy of the key; the tree handles it unless the hook returns true and also
    // cleared it to 0.
    int changed = key;
    return PassKey(changed, event->modifiers()) && changed == 0;
}

void TListViewBase::SchedulePopup(const QPoint& point) {
    // Mapped to screen coordinates now, while the point is still relative to the viewport; the
    // timer later calls ShowPendingPopup.
    FPopupPoint = FTree->viewport()->mapToGlobal(point);
    FPopupTimer->start();
}

} // namespace qm
