/*
 * Wraps the typed list view around a compare list model. Nodes are added to the model as borrowed
 * rows, and selection and copies read them back in view order. Sorting asks the owner's OnSort
 * hook for a comparator for the column set's sort key. Open needs the column set already attached.
 * A context menu is recorded on the click and built later by the owner's OnGetPopupMenu hook.
 */
#include "gui/tools/compare/CompareListViewForm.h"

#include "engine/compare/CompareItem2.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewParts.h"

#include <QMenu>
#include <QTimer>

#include <stdexcept>

namespace qm {

TCompareListViewForm::TCompareListViewForm(QWidget* parent)
    : TCompareListViewBase(parent, QStringLiteral("CompareListViewForm")) {
    FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Editing is shut off in two places: by the edit triggers and by the edit hook that the list
    // tree asks.
    FTree->OnCanEdit = [](const QModelIndex&) { return false; };
}

void TCompareListViewForm::Open(TCompareRootItem* root) {
    if (!FColumns) throw std::logic_error("TCompareListViewForm: Missing Columns");
    FRoot = root;
    // A comparator kept from an earlier root is dropped, so the next sort asks the owner again.
    FComparator = nullptr;
    SyncDisplayUnit();
    ApplyColumns();
    show();
}

void TCompareListViewForm::AddNode(TCompareItem* node) {
    FModel->AddNodes({node});
}

void TCompareListViewForm::AddNodes(const std::vector<TCompareItem*>& nodes) {
    FModel->AddNodes(nodes);
}

void TCompareListViewForm::Refresh() {
    FModel->RepaintAll();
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

TCompareNodeCompare TCompareListViewForm::ComparatorFor(int sortKey) {
    // Without an OnSort hook every sort key gets no comparator, and the rows keep their insertion
    // order.
    return OnSort ? OnSort(this, sortKey) : nullptr;
}

void TCompareListViewForm::Resort() {
    SortRows(false);
}

bool TCompareListViewForm::CanSortOnRequest() {
    return ComparatorFor(FColumns->SortKey) != nullptr;
}

// A sort the user asks for (header click or menu) runs inside a "Sorting data..." window.
void TCompareListViewForm::SortOnRequest() {
    SortRows(true);
}

void TCompareListViewForm::SortRows(bool withProgress) {
    if (!FColumns) return;
    FComparator = ComparatorFor(FColumns->SortKey);
    if (FComparator) {
        const TCompareNodeCompare compare = FComparator;
        SortInProgressWindow(this, withProgress, [this, compare] { FModel->Sort(compare); });
    }
    MarkSortColumn();
}

void TCompareListViewForm::UpdateSelectionStatus() {
    if (FUpdating) return;
    FSelectedCount = static_cast<int64_t>(CollectSelected().size());
    FHasSelection = FTree->selectionModel()->hasSelection();
    SelectionStatusDone();
}

void TCompareListViewForm::ContextMenuAt(const QPoint& point) {
    if (FUpdating) return;
    // A click outside any row records -1; SchedulePopup defers the menu itself to
    // ShowPendingPopup.
    FPopupRow = FTree->indexAt(point).row();
    SchedulePopup(point);
}

void TCompareListViewForm::ShowPendingPopup() {
    if (!OnGetPopupMenu || FUpdating) return;
    QMenu* menu = nullptr;
    OnGetPopupMenu(this, FModel->Node(FPopupRow), menu);
    // The hook may leave the menu null, in which case nothing pops up.
    if (menu) menu->popup(FPopupPoint);
}

} // namespace qm
