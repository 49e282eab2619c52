// The main window's exploration tree and the list beside it: building the tree, following
// the selection into the list, the path bar and the status bar, and rebuilding a node after
// exploring it.
#include "core/items/FolderItem.h"
#include "core/items/IconManager.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ExcludeFolderList.h"
#include "core/scanning/ProgressWindow.h"
#include "core/scanning/Scanner.h"
#include "core/settings/Edition.h"
#include "core/topitems/ComputerRootItem.h"
#include "core/topitems/TopItem.h"
#include "core/ui/BusyCursor.h"
#include "core/ui/MimeIconProvider.h"
#include "engine/columns/Column.h"
#include "gui/list/DisplayUnitIcon.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewForm.h"
#include "gui/main/CoolBar.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainDisplayUnit.h"
#include "gui/main/MainForm.h"
#include "gui/main/MainStatusTexts.h"
#include "gui/main/MainToolBar.h"
#include "gui/main/MainViewSwitcher.h"
#include "gui/main/PathBar.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

namespace qm {

// Returns an invalid index until the tree view exists, so every caller must check isValid or go
// through a method that does.
QModelIndex TMainForm::SelectedNode() const {
    return FTreeView ? FTreeView->currentIndex() : QModelIndex();
}

// An invalid node is ignored, which leaves the current selection as it was.
void TMainForm::SelectNode(const QModelIndex& node) {
    if (!node.isValid()) return;
    FTreeView->setCurrentIndex(node);
    FTreeView->scrollTo(node);
}

TItem* TMainForm::SelectedNodeItem() const {
    return FTreeModel ? FTreeModel->ItemOf(SelectedNode()) : nullptr;
}

// The side that has the focus, or had it last while the window is not active (a dialog of
// the window or another program is in front): what the user works on does not change then.
bool TMainForm::ListFocused() const {
    return FListWindow && (FListWindow->IsFocused() || focusWidget() == FListWindow->Tree());
}

bool TMainForm::TreeFocused() const {
    return FTreeView && (FTreeView->hasFocus() || focusWidget() == FTreeView);
}

void TMainForm::BuildRootTree() {
    // The list and LastShownNode are dropped first because both still refer into the old tree that
    // FreeItem frees below; clearing LastShownNode also lets TreeViewChange accept the new root
    // node instead of taking it for the one already shown.
    FListWindow->Clear();
    LastShownNode = QPersistentModelIndex();
    FTreeModel->SetRoot(nullptr); // the rows let go of the old tree before it is freed
    if (RootItem) FreeItem(RootItem);
    if (IsViewerEdition())
        RootItem =
            TItem::Create<TLoadedRootItem>(Translate(QStringLiteral("My Loaded Explorations")), nullptr);
    else
        RootItem = TItem::Create<TRootItem>(Translate(QStringLiteral("My Quarrymapper")), nullptr);
    FListWindow->Open(RootItem, IsViewerEdition(), RootItem);
    RootItem->Explore();

    // The icon is set only when a provider is installed; the same index serves as the open icon so
    // the root looks the same whether expanded or not.
    if (TMimeIconProvider* table = TMimeIconProvider::Installed()) {
        const int icon = table->ProgramIcon();
        RootItem->SetIconIndex(icon);
        RootItem->SetOpenIconIndex(icon);
        FTreeModel->SetRootIcon(table->Icon(icon));
    }
    FTreeModel->SetRoot(RootItem);
    const QModelIndex rootNode = FTreeModel->RootNode();
    FTreeView->expand(rootNode);
    SelectNode(rootNode);
    // Fills the list for the root node, which SelectNode has just made current.
    RefreshView();
}

// The first node below the root (the computer), expanded and shown.
void TMainForm::SelectFirstTreeNode() {
    // With no child under the root the index is invalid and nothing is selected or focused.
    const QModelIndex first = FTreeModel->index(0, 0, FTreeModel->RootNode());
    if (!first.isValid()) return;
    // The tree takes the focus first so that UpdateStatusBar takes its tree branch and describes
    // the newly selected node.
    FTreeView->setFocus();
    SelectNode(first);
    FTreeView->expand(first);
    UpdateStatusBar();
}

void TMainForm::TreeViewChange(const QModelIndex& node) {
    // The list is not rebuilt while DragHovering is true, for an invalid node, or for the node
    // already shown; LastShownNode is persistent, so it still matches its row after rows above it
    // move.
    if (FTreeView->DragHovering() || !node.isValid() || node == LastShownNode) return;
    BusyCursor busy;
    // Cleared before the refresh so the old folder's selection is not carried over, and again
    // after it because RefreshView selects the first row when the focused list has none selected.
    FListWindow->ClearSelection();
    RefreshView();
    LastShownNode = node;
    FListWindow->ClearSelection();
}

// Between BeginUpdate and EndUpdate the list is refilled from the selected node: a folder not yet
// listed is listed one level and its tree children rebuilt, then its rows, the actions and the
// path bar follow. A node with no folder only has its rows resorted.
void TMainForm::RefreshView() {
    FListWindow->BeginUpdate();
    const QModelIndex node = SelectedNode();
    if (auto* folder = FTreeModel->FolderOf(node)) {
        UpdateActions();
        // The computer root is never listed here; its rows come from ShowDriveList.
        if (!dynamic_cast<TComputerRootItem*>(folder) && !folder->IsListed()) {
            ListFolderOfNode(folder);
            FTreeModel->RebuildChildren(node);
        }
        ShowFolder(folder);
        UpdatePathBar(folder);
    }
    FListWindow->Resort();
    FListWindow->EndUpdate();
    // Gives the focused list a selected row whenever it has rows and none is selected.
    if (FListWindow->IsFocused() && FListWindow->RowCount() > 0 && FListWindow->SelectedCount() == 0)
        FListWindow->SelectFirst();
    UpdateStatusBar();
}

// A folder is listed one level with its children, so that its node shows which of them have
// subfolders of their own.
void TMainForm::ListFolderOfNode(TFolderItem* folder) {
    BusyCursor busy;
    folder->ListLevel(false, true);
}

void TMainForm::ShowFolder(TFolderItem* folder) {
    // Cleared first so no row of the previously shown folder remains beside the new ones.
    FListWindow->Clear();
    if (auto* computer = dynamic_cast<TComputerRootItem*>(folder))
        FViews->ShowDriveList(computer);
    else
        FViews->ShowFolderContent(folder);
}

void TMainForm::ShowDisplayUnit(bool forList) {
    // Without a column list nothing is checked or drawn; otherwise each unit action is checked
    // against the unit to show, and the Display button and the DisplayUnit1 menu get its icon.
    if (!ColumnList) return;
    const int unit = DisplayUnitToShow(*ColumnList, forList);
    for (MainActionId id : UnitActions())
        FActions->Get(id)->setChecked(IsUnitCommandChecked(id, unit));
    ShowDisplayUnitIcon(unit, FCoolBar->ToolBar()->Button(ToolButtonId::Display),
                        FActions->Menu("DisplayUnit1"));
}

void TMainForm::UnitCommand(MainActionId id) {
    if (!ColumnList) return;
    // The returned flag picks which unit ShowDisplayUnit shows; both the list's and the drives'
    // units go to the settings whichever one the command changed, and RefreshView redraws the
    // sizes.
    const bool forList = ApplyUnitCommand(*ColumnList, SelectedNodeItem(), id);
    Settings.SizeListView = ColumnList->ListUnit;
    Settings.SizeDrive = ColumnList->DriveUnit;
    ShowDisplayUnit(forList);
    RefreshView();
}

void TMainForm::UpdatePathBar(TItem* item) {
    TPathBar* pathBar = FCoolBar->PathBar();
    // The path bar shows the same icon the tree draws for the selected node; a null item leaves
    // the path empty.
    const QIcon icon = FTreeModel->data(SelectedNode(), Qt::DecorationRole).value<QIcon>();
    pathBar->SetPath(item ? item->GetFullPath() : QString(), icon);
}

void TMainForm::UpdateStatusBar() {
    TStatusSubject subject;
    // The list is asked first, so when both sides count as focused the selected rows are
    // described; with neither focused the default subject is used.
    if (ListFocused()) {
        std::vector<const TItem*> rows;
        for (TItem* item : FListWindow->GetSelectedItems(true))
            rows.push_back(item);
        subject = ListStatusSubject(rows, SelectedNodeItem());
    } else if (TreeFocused()) {
        if (const TItem* item = SelectedNodeItem()) subject = TStatusSubject::One(item);
    }
    const TStatusTexts texts = MainStatusTexts(subject, ExcludeFolderList);
    StatusLabel0->setText(texts.Left);
    StatusLabel1->setText(texts.Right);
}

// Diagnostic lines: the selected node's text and totals, the paths of its direct children, the
// visible tree rows, the list's row count and both status texts.
QStringList TMainForm::SelfCheckLines() const {
    const QModelIndex node = SelectedNode();
    QStringList lines{QStringLiteral("selected: ") + node.data().toString()};
    if (const TItem* item = FTreeModel->ItemOf(node))
        lines << QStringLiteral("totals: %1 files, %2 folders, %3 bytes")
                     .arg(item->GetFileCount())
                     .arg(item->GetFolderCount())
                     .arg(item->GetSize());
    for (int row = 0; row < FTreeModel->rowCount(node); ++row)
        if (const TItem* item = FTreeModel->ItemOf(FTreeModel->index(row, 0, node)))
            lines << QStringLiteral("node: ") + item->GetFullPath();
    // The rows the tree shows (a node's children only once it is expanded).
    int shown = 0;
    // indexBelow walks only rows that are visible, so children of collapsed nodes are skipped; the
    // walk stops after the last row or at 100 rows.
    for (QModelIndex row = FTreeModel->RootNode(); row.isValid() && shown < 100; row = FTreeView->indexBelow(row), ++shown)
        lines << QStringLiteral("tree row: ") + row.data().toString();
    lines << QStringLiteral("list rows: %1").arg(FListWindow->RowCount());
    lines << QStringLiteral("status: ") + StatusLabel0->text() + QStringLiteral(" | ") + StatusLabel1->text();
    return lines;
}

int TMainForm::CurrentView() const {
    return FViews->CurrentView();
}

QString TMainForm::StatusText(int panel) const {
    // Any panel other than 0 reads the right label.
    return panel == 0 ? StatusLabel0->text() : StatusLabel1->text();
}

void TMainForm::ExploreNode(const QModelIndex& node) {
    TFolderItem* folder = FTreeModel->FolderOf(node);
    if (!folder) return;
    BusyCursor busy;
    FListWindow->Clear();
    // The node is held as a persistent index so that it still names the same row if the model's
    // rows change while the folder is explored.
    const QPersistentModelIndex kept(node);
    folder->Explore();
    FTreeModel->RebuildChildren(kept);
    RefreshView();
    // Marks the exploration as changed since it was last saved.
    Unsaved = true;
}

void TMainForm::ReexploreNode(const QModelIndex& node) {
    // Like ExploreNode, but calls Refresh on the folder rather than Explore.
    TFolderItem* folder = FTreeModel->FolderOf(node);
    if (!folder) return;
    BusyCursor busy;
    FListWindow->Clear();
    const QPersistentModelIndex kept(node);
    folder->Refresh();
    FTreeModel->RebuildChildren(kept);
    RefreshView();
    Unsaved = true;
}

void TMainForm::RebuildNode(const QModelIndex& node) {
    // Nothing is explored: only the node's children are rebuilt from the items as they stand, yet
    // the exploration is still marked unsaved.
    if (!FTreeModel->FolderOf(node)) return;
    BusyCursor busy;
    FListWindow->Clear();
    FTreeModel->RebuildChildren(node);
    RefreshView();
    Unsaved = true;
}

void TMainForm::OpenOrToggleNode(bool expand) {
    const QModelIndex node = SelectedNode();
    if (!node.isValid()) return;
    // Acts on the selected node, not on a node passed in; a folder that is not yet listed is
    // listed before expanding so its children exist, and the list is refreshed to match.
    if (expand) {
        TFolderItem* folder = FTreeModel->FolderOf(node);
        if (folder && !folder->IsListed()) {
            ListFolderOfNode(folder);
            FTreeModel->RebuildChildren(node);
            FTreeView->expand(node);
            RefreshView();
        } else {
            FTreeView->expand(node);
        }
    } else {
        FTreeView->collapse(node);
    }
    UpdateActions();
    UpdateStatusBar();
}

QModelIndex TMainForm::FindSelectedChildNode(const TItem* item) const {
    const QModelIndex node = SelectedNode();
    const QModelIndex found = FTreeModel->FindChildNode(node, item);
    // A result equal to the selected node itself is treated as not found, so callers get an
    // invalid index and select nothing.
    return found == node ? QModelIndex() : found;
}

TItem* TMainForm::GetTargetItem() const {
    // With the list focused and rows selected, only the first selected row counts: a file there
    // gives null, so a tool command stops even when a folder is selected further down.
    if (!TreeFocused() && ListFocused() && FListWindow->SelectedCount() > 0) {
        TItem* first = FListWindow->FirstSelectedItem();
        return first && first->IsFolder() ? first : nullptr;
    }
    return SelectedNodeItem();
}

void TMainForm::TreeViewDblClick(const QModelIndex& node) {
    // The root node is only ever expanded by a double click, never collapsed.
    if (node == FTreeModel->RootNode()) {
        FTreeView->expand(node);
        return;
    }
    OpenOrToggleNode(FTreeView->isExpanded(node));
}

void TMainForm::UpOneLevel() {
    // At the root the parent is invalid and the selection stays.
    const QModelIndex parent = SelectedNode().parent();
    if (parent.isValid()) SelectNode(parent);
}

void TMainForm::CollapseAll() {
    FTreeView->collapseAll();
    const QModelIndex rootNode = FTreeModel->RootNode();
    SelectNode(rootNode);
    // The root is expanded again after collapseAll so its first level stays visible.
    FTreeView->expand(rootNode);
    RefreshView();
}

// A folder row opens the folder (its node is selected); a file row opens the file; the
// placeholder row explores the shown folder.
void TMainForm::OnListViewDblClick() {
    // The placeholder row counts only when it is the only selected row.
    if (FListWindow->IsBlankRowSelected() && FListWindow->SelectedCount() == 1) {
        if (IsViewerEdition()) return; // explores nothing
        RefreshExplore();
        return;
    }
    TItem* item = FListWindow->FirstSelectedItem();
    if (!item) return;
    if (item->IsFolder()) {
        const QModelIndex node = SelectedNode();
        // The current node is expanded, and listed if needed, so that the child node for the row
        // exists before FindSelectedChildNode looks for it.
        if (!FTreeView->isExpanded(node)) OpenOrToggleNode(true);
        const QModelIndex child = FindSelectedChildNode(item);
        if (child.isValid()) SelectNode(child);
    } else if (!IsViewerEdition()) { // the viewer opens no file
        FListWindow->OpenSelected();
    }
}

void TMainForm::OnListViewKeyDown(int& key, Qt::KeyboardModifiers) {
    // Setting key to 0 marks it handled; Right is consumed only on a folder row and otherwise
    // passes on.
    if (key == Qt::Key_Backspace || key == Qt::Key_Left) {
        UpOneLevel();
        key = 0;
    } else if (key == Qt::Key_Right) {
        TItem* item = FListWindow->FirstSelectedItem();
        if (item && item->IsFolder()) {
            OnListViewDblClick();
            key = 0;
        }
    }
}

void TMainForm::OnListViewUpdateStatus() {
    UpdateActions();
    UpdateStatusBar();
}

TFolderItem* TMainForm::OnListViewGetDropFolder() {
    // Null when the selected node has no folder, in which case there is no folder to drop into.
    return FTreeModel->FolderOf(SelectedNode());
}

// One explore or refresh: several selected list rows are explored one after the other in
// one scan window; one folder row opens its node first; otherwise the selected node.
void TMainForm::RefreshExplore() {
    // The guard keeps FModalSteps raised for the whole explore. Examples: three folder rows
    // selected are explored one by one in RefreshListedFolders; two folders and a file explore the
    // shown node instead; one folder row has its node selected and explored below; one file row
    // explores the shown node.
    const ModalStepDepth::Guard step(&FModalSteps);
    if (ListFocused() && FListWindow->SelectedCount() > 0) {
        std::vector<TItem*> items = FListWindow->GetSelectedItems(false);
        const QModelIndex returnNode = SelectedNode();
        // Expanding the node creates the child nodes that the selected folder rows are looked up
        // in.
        if (!FTreeView->isExpanded(returnNode)) OpenOrToggleNode(true);
        if (FListWindow->SelectedCount() >= 2 && !items.empty()) {
            const bool anyFile =
                std::any_of(items.begin(), items.end(), [](TItem* i) { return !i->IsFolder(); });
            if (anyFile) {
                ExploreNode(returnNode);
                FTreeView->expand(returnNode);
            } else {
                RefreshListedFolders(items, returnNode);
            }
            SelectNode(returnNode);
            FTreeView->setFocus();
            UpdateFavoritesComplete();
            UpdateStatusBar();
            return;
        }
        if (items.size() == 1 && items.front()->IsFolder()) {
            const QModelIndex child = FindSelectedChildNode(items.front());
            if (child.isValid()) SelectNode(child);
        }
    }
    const QModelIndex node = SelectedNode();
    if (FTreeModel->FolderOf(node)) {
        ExploreNode(node);
        FTreeView->expand(node);
    }
    UpdateFavoritesComplete();
    UpdateStatusBar();
}

// The folders of a multi-row explore, one after the other inside one scan window; a cancel
// stops the run.
void TMainForm::RefreshListedFolders(const std::vector<TItem*>& items, const QModelIndex& returnNode) {
    // Held persistently because every ExploreNode rebuilds children; the return node is selected
    // again on each pass since FindSelectedChildNode searches under the selected node. A cancel is
    // checked after each folder, so the folder in progress finishes first, and without
    // RunInScanWindow the loop runs directly.
    const QPersistentModelIndex back(returnNode);
    const auto work = [&] {
        for (TItem* item : items) {
            SelectNode(back);
            const QModelIndex child = FindSelectedChildNode(item);
            if (FTreeModel->FolderOf(child)) ExploreNode(child);
            if (ScanProgressForm && ScanProgressForm->IsCancelled()) break;
        }
    };
    if (RunInScanWindow)
        RunInScanWindow(QString(), work);
    else
        work();
}

} // namespace qm
