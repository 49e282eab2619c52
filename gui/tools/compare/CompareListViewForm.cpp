#include "gui/tools/compare/CompareListViewForm.h"

#include "core/language/KZRWLang.h"
#include "core/ui/BusyCursor.h"
#include "engine/columns/Column.h"
#include "engine/compare/CompareItem2.h"
#include "gui/list/ListHeaderAdapter.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewParts.h"
#include "gui/tools/compare/CompareListModel.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <stdexcept>

namespace qm {

TCompareListViewForm::TCompareListViewForm(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CompareListViewForm"));
    FModel = new TCompareListModel(this);
    TListViewParts parts = BuildListViewParts(this, FModel);
    FTree = parts.Tree;
    FHeader = std::move(parts.Header);
    FHeaderMenu = parts.HeaderMenu;
    FSortAscending = parts.SortAscending;
    FSortDescending = parts.SortDescending;
    FUnitTimer = parts.UnitTimer;
    FPopupTimer = parts.PopupTimer;
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = FTree->header();
    connect(FSortAscending, &QAction::triggered, this, [this] { SortFromMenu(false); });
    connect(FSortDescending, &QAction::triggered, this, [this] { SortFromMenu(true); });
    connect(parts.CustomizeColumns, &QAction::triggered, this, &TCompareListViewForm::Customize);

    connect(FUnitTimer, &QTimer::timeout, this, [this] {
        SyncDisplayUnit();
        FTree->viewport()->update();
    });
    connect(FPopupTimer, &QTimer::timeout, this, &TCompareListViewForm::ShowPendingPopup);
    connect(header, &QHeaderView::sectionClicked, this, &TCompareListViewForm::HeaderClicked);
    connect(header, &QHeaderView::customContextMenuRequested, this, &TCompareListViewForm::HeaderContextMenu);
    connect(FTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateSelection(); });
    connect(FTree, &QAbstractItemView::doubleClicked, this, [this] {
        if (OnDblClick) OnDblClick(this);
    });
    FTree->OnCanEdit = [](const QModelIndex&) { return false; };
    FTree->OnKey = [this](QKeyEvent* event) {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (OnDblClick) OnDblClick(this);
            return true;
        }
        if (!OnKeyDown) return false;
        int changed = key;
        OnKeyDown(this, changed, event->modifiers());
        return changed == 0;
    };
    FTree->OnContextMenu = [this](const QPoint& point) { ContextMenuAt(point); };
}

TCompareListViewForm::~TCompareListViewForm() {
    FTree->setModel(nullptr);
}

void TCompareListViewForm::SetColumns(const QString& caption, const std::vector<int32_t>& ids,
                                      int32_t visibleCount) {
    FColumns = std::make_unique<TColumnGroup>(FHeader.get(), caption, ids, visibleCount);
}

void TCompareListViewForm::Open(TCompareRootItem* root) {
    if (!FColumns) throw std::logic_error("TCompareListViewForm: Missing Columns");
    FRoot = root;
    FComparator = nullptr;
    SyncDisplayUnit();
    ApplyColumns();
    show();
}

void TCompareListViewForm::BeginUpdate() {
    FUpdating = true;
    FTree->setUpdatesEnabled(false);
}

void TCompareListViewForm::EndUpdate() {
    FTree->setUpdatesEnabled(true);
    FUpdating = false;
}

void TCompareListViewForm::Clear() {
    FModel->Clear();
}

void TCompareListViewForm::AddNode(TCompareItem* node) {
    FModel->AddNodes({node});
}

void TCompareListViewForm::AddNodes(const std::vector<TCompareItem*>& nodes) {
    FModel->AddNodes(nodes);
}

void TCompareListViewForm::ClearSelection() {
    FTree->selectionModel()->clear();
}

void TCompareListViewForm::SelectFirst() {
    SelectFirstRow(FTree);
}

void TCompareListViewForm::SelectAll() {
    FTree->selectAll();
}

void TCompareListViewForm::Refresh() {
    FModel->RepaintAll();
}

bool TCompareListViewForm::Focused() const {
    return FTree->hasFocus();
}

int TCompareListViewForm::NodeCount() const {
    return FModel->rowCount();
}

TCompareItem* TCompareListViewForm::FirstSelected() const {
    const std::vector<TCompareItem*> selected = CollectSelected();
    return selected.empty() ? nullptr : selected.front();
}

std::vector<TCompareItem*> TCompareListViewForm::CollectSelected() const {
    const QModelIndexList rows = SelectedRowsInOrder(FTree);
    std::vector<TCompareItem*> nodes;
    nodes.reserve(static_cast<size_t>(rows.size()));
    for (const QModelIndex& row : rows)
        if (TCompareItem* node = FModel->Node(row)) nodes.push_back(node);
    return nodes;
}

std::vector<TCompareItem*> TCompareListViewForm::CollectAll() const {
    return FModel->Nodes();
}

void TCompareListViewForm::ApplyColumns() {
    if (!FColumns) return;
    BusyCursor busy;
    FColumns->UpdateTree();
    Sort();
}

TCompareNodeCompare TCompareListViewForm::ComparatorFor(int sortKey) {
    return OnSort ? OnSort(this, sortKey) : nullptr;
}

void TCompareListViewForm::Sort() {
    SortRows(false);
}

// A sort the user asks for (header click or menu) runs inside a "Sorting data..." window.
void TCompareListViewForm::SortRows(bool withProgress) {
    if (!FColumns) return;
    FComparator = ComparatorFor(FColumns->SortKey);
    if (FComparator) {
        const TCompareNodeCompare compare = FComparator;
        SortInProgressWindow(this, withProgress, [this, compare] { FModel->Sort(compare); });
    }
    MarkSortColumn();
}

void TCompareListViewForm::MarkSortColumn() {
    qm::MarkSortColumn(*FHeader, *FModel, FColumns->SortKey);
}

void TCompareListViewForm::HeaderClicked(int section) {
    if (FUpdating || !FColumns) return;
    const int32_t id = FModel->ColumnId(section);
    if (id < 0 || !ComparatorFor(FColumns->SortKey)) return;
    FColumns->SortKey = FColumns->SortKey == 2 * id ? 2 * id + 1 : 2 * id;
    SortRows(true);
}

void TCompareListViewForm::HeaderContextMenu(const QPoint& point) {
    QHeaderView* header = FTree->header();
    const int section = header->logicalIndexAt(point);
    FHeaderMenuColumn = section;
    CheckSortItems(*FHeader, FSortAscending, FSortDescending, section);
    FSortAscending->setEnabled(true);
    FSortDescending->setEnabled(true);
    FHeaderMenu->popup(header->mapToGlobal(point));
}

void TCompareListViewForm::SortFromMenu(bool descending) {
    const int32_t id = FModel->ColumnId(FHeaderMenuColumn);
    FHeaderMenuColumn = -1;
    if (FUpdating || !FColumns || id < 0 || !ComparatorFor(FColumns->SortKey)) return;
    const int32_t key = 2 * id + (descending ? 1 : 0);
    if (FColumns->SortKey == key) return;
    FColumns->SortKey = key;
    SortRows(true);
}

void TCompareListViewForm::ReadColumnsBack() {
    if (FColumns) FColumns->UpdateFromTree();
}

void TCompareListViewForm::Customize() {
    if (!FColumns || !ColumnsDialog) return;
    ReadColumnsBack();
    if (ColumnsDialog(window(), *FColumns) && FColumns->IsModified()) {
        ApplyColumns();
        FTree->viewport()->update();
        FColumns->ClearModified();
    }
}

void TCompareListViewForm::CopyTexts(const std::function<QString(TCompareItem*)>& text) {
    QStringList texts;
    for (TCompareItem* node : CollectSelected())
        texts.push_back(text(node));
    CopyLines(texts);
}

void TCompareListViewForm::CopyNames() {
    CopyTexts([](TCompareItem* node) { return node->GetName(); });
}

void TCompareListViewForm::CopyFolderNames() {
    CopyTexts([](TCompareItem* node) { return node->GetParentPath(); });
}

void TCompareListViewForm::CopyPaths() {
    CopyTexts([](TCompareItem* node) { return node->GetFullPath(); });
}

void TCompareListViewForm::SyncDisplayUnit() {
    if (!ColumnList || ColumnList->ListUnit == FShownUnit) return;
    FShownUnit = ColumnList->ListUnit;
    if (OnUpdateDisplayMode) OnUpdateDisplayMode(this);
}

void TCompareListViewForm::UpdateSelection() {
    if (FUpdating) return;
    FSelectedCount = static_cast<int64_t>(CollectSelected().size());
    FHasSelection = FTree->selectionModel()->hasSelection();
    SyncDisplayUnit();
    if (OnUpdateStatus) OnUpdateStatus(this);
}

// The menu opens a moment later, after the click's selection took effect.
void TCompareListViewForm::ContextMenuAt(const QPoint& point) {
    if (FUpdating) return;
    FPopupRow = FTree->indexAt(point).row();
    FPopupPoint = FTree->viewport()->mapToGlobal(point);
    FPopupTimer->start();
}

void TCompareListViewForm::ShowPendingPopup() {
    if (!OnGetPopupMenu || FUpdating) return;
    QMenu* menu = nullptr;
    OnGetPopupMenu(this, FModel->Node(FPopupRow), menu);
    if (menu) menu->popup(FPopupPoint);
}

} // namespace qm
