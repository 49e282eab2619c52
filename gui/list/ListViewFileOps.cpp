// The file operations of the list window: delete, rename, the clipboard, copying names,
// the file manager and terminal, dragging out and dropping in.
#include "gui/list/ListViewForm.h"

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/Item.h"
#include "core/items/ItemFreeSubscription.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressManager.h"
#include "core/shell/DragOption.h"
#include "core/shell/DropActionRule.h"
#include "core/shell/FileMimeData.h"
#include "core/ui/MessageKinds.h"
#include "gui/list/FileOpFailures.h"
#include "gui/list/FileOpGate.h"
#include "gui/list/ItemFileSteps.h"
#include "gui/list/ItemListModel.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewParts.h"
#include "core/ui/SystemSubmenu.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

#include <QSet>

#include <algorithm>
#include <unordered_set>

namespace qm {

namespace {

// More rows than this are checked against the disk inside a progress window.
constexpr size_t kCheckInWindowAbove = 250;
constexpr int kGaugeRange = 1000;

} // namespace

// Deleting.

void TListViewForm::Delete(bool allowUndo) {
    if (!FReadOnly) DeleteSelected(allowUndo);
}

void TListViewForm::PruneNestedSelection() {
    const std::vector<TItem*> selected = GetSelectedItems();
    const std::vector<TItem*> outer = OutermostItems(selected);
    if (outer.size() == selected.size()) return;
    const std::unordered_set<const TItem*> keep(outer.begin(), outer.end());
    QItemSelectionModel* selection = FTree->selectionModel();
    for (const QModelIndex& row : selection->selectedRows())
        if (TItem* item = FModel->Item(row); item && !keep.count(item))
            selection->select(row, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
}

void TListViewForm::DeleteSelected(bool allowUndo) {
    if (FUpdating || FReadOnly) return;
    const ModalStepDepth::Guard step(FModalSteps);
    if (SelectedCount() > 1) PruneNestedSelection();
    const std::vector<TItem*> items = GetSelectedItems();
    if (items.empty() || (SelectedCount() == 1 && IsBlankRowSelected())) return;
    DeleteRequest request{items, allowUndo, true, this, {}};
    request.removeEntries = [this](const std::vector<TItem*>& entries) {
        if (OnRemoveEntries) OnRemoveEntries(this, entries);
    };
    if (DeleteThroughGate(*FFileOps, request) != DeleteOutcome::Ran) return;
    // Whatever the operation reported, the disk decides which rows go, and what went from
    // folders that are still there.
    RemoveVanished(items, true);
    if (OnAfterDelete) OnAfterDelete(this);
}

// The disk decides which rows go: only those whose entry lstat no longer finds. A long check
// runs in a progress window; Cancel stops it and the unchecked rows stay.
void TListViewForm::RemoveVanished(const std::vector<TItem*>& items, bool lookInside) {
    std::vector<TItem*> pending = items;
    // The window lets events run: items freed meanwhile are neither checked nor removed.
    ItemFreeSubscription forget([&pending](const TFreedItems& freed) {
        for (TItem*& item : pending)
            if (item && freed.Covers(item)) item = nullptr;
    });
    std::vector<size_t> gone;
    const auto check = [&](IProgressWindow* window) {
        for (size_t i = 0; i < pending.size(); ++i) {
            if (window && i % 64 == 0) {
                if (window->IsCancelled()) return;
                window->SetGaugeValue(static_cast<int>(i * kGaugeRange / pending.size()));
            }
            if (pending[i] && !StillOnDisk(pending[i])) gone.push_back(i);
        }
    };
    if (pending.size() > kCheckInWindowAbove)
        RunFileWork(this, Translate(QStringLiteral("Checking files...")),
                    [&](IProgressWindow& window) { check(&window); });
    else
        check(nullptr);
    std::vector<TItem*> removed;
    for (const size_t i : gone)
        if (pending[i]) {
            removed.push_back(pending[i]);
            pending[i] = nullptr;
        }
    if (lookInside) {
        const std::vector<TItem*> inside = VanishedInside(pending);
        removed.insert(removed.end(), inside.begin(), inside.end());
    }
    RemoveItems(removed);
}

// Takes the items out of the tree and frees them with one notice, which also drops their rows
// and the rows of everything inside them; the totals are recomputed once.
void TListViewForm::RemoveItems(const std::vector<TItem*>& items) {
    if (items.empty()) return;
    std::vector<TItem*> loose;
    FreeRemovedItems(
        items,
        [this](TItem* item) {
            if (OnDelete) OnDelete(this, item);
        },
        &loose);
    if (!loose.empty()) {
        const std::unordered_set<const TItem*> gone(loose.begin(), loose.end());
        FModel->RemoveRowsIf([&](const TItem* item) { return gone.count(item) > 0; });
    }
    if (FRoot && FRoot->IsFolder()) static_cast<TFolderItem*>(FRoot)->RecomputeTotals();
    UpdateSelectionStatus();
}

// Renaming.

void TListViewForm::Rename() {
    if (FReadOnly || SelectedCount() != 1) return;
    const QModelIndexList rows = FTree->selectionModel()->selectedRows(0);
    FTree->edit(rows.front());
}

bool TListViewForm::RenameItem(TItem* item, const QString& newName) {
    const ModalStepDepth::Guard step(FModalSteps);
    if (!RenameItemOnDisk(*FFileOps, item, newName)) return false;
    if (dynamic_cast<TFileFolderItem*>(item) && OnRenameFolder) OnRenameFolder(this);
    UpdateSelectionStatus(); // the status bar names the selection: it shows the new name now
    return true;
}

// The clipboard.

// A shared source belongs to the owner, whose copies leave the rows as they are: only its
// pending cut shows.
bool TListViewForm::IsMarked(const TItem* item) const {
    if (!FClipboardSource || FClipboardSource->IsEmpty()) return false;
    if (!FOwnClipboard && FClipboardSource->Handover() != FileHandover::Move) return false;
    return FClipboardSource->Contains(item);
}

void TListViewForm::PutOnClipboard(int action, FileHandover handover) {
    const std::vector<TItem*> items = GetSelectedItems();
    if (items.empty()) return;
    FClipboardSource->Clear();
    const bool multiple = items.size() > 1;
    for (const TItem* item : items)
        if (!item->CanDo(action, multiple, true)) return;
    if (handover == FileHandover::Move && !MayMoveAway(items, true)) return;
    FClipboardSource->Set(items, handover);
    std::unique_ptr<QMimeData> data = FClipboardSource->MakeMimeData();
    FClipboardData = data.get();
    QGuiApplication::clipboard()->setMimeData(data.release());
    FModel->RepaintAll();
}

void TListViewForm::CopySelected() {
    if (OnCopy) {
        OnCopy(this);
        return;
    }
    PutOnClipboard(kActCopy, FileHandover::Copy);
}

void TListViewForm::CutSelected() {
    PruneNestedSelection();
    if (OnCut) {
        OnCut(this);
        return;
    }
    PutOnClipboard(kActCut, FileHandover::Move);
}

void TListViewForm::ShowSelectionAsCut() {
    ShowItemsAsCut(GetSelectedItems());
}

void TListViewForm::ShowItemsAsCut(const std::vector<TItem*>& items) {
    std::vector<TItem*> shown;
    for (TItem* item : items)
        if (FModel->RowOf(item) >= 0) shown.push_back(item);
    if (shown.empty()) return;
    FClipboardSource->Set(shown, FileHandover::Move);
    FModel->RepaintAll();
}

// Another program took the clipboard. A file manager that pasted our cut files moved them:
// their rows go when the files are gone from where they were. The owner of a shared source
// follows the clipboard itself.
void TListViewForm::ClipboardChanged() {
    if (!FOwnClipboard || !FClipboardSource || FClipboardSource->IsEmpty()) return;
    const QMimeData* now = QGuiApplication::clipboard()->mimeData();
    if (FClipboardData && now == FClipboardData.data()) return;
    const std::vector<TItem*> marked = FClipboardSource->Items();
    const bool wasCut = FClipboardSource->Handover() == FileHandover::Move;
    FClipboardData = nullptr;
    FClipboardSource->Clear();
    if (wasCut) {
        RemoveVanished(marked);
        if (OnAfterDelete) OnAfterDelete(this);
    }
    FModel->RepaintAll();
}

// The desktop.

QByteArray TListViewForm::FolderOfFirstSelected() const {
    const TItem* item = FirstSelectedItem();
    if (!item) return {};
    if (item->IsFolder()) return ItemPath(item);
    return item->GetParent() ? ItemPath(item->GetParent()) : QByteArray();
}

void TListViewForm::OpenInExplorer() {
    OpenFolderOnDesktop(*FFileOps, FolderOfFirstSelected(), DesktopFolderTool::FileManager);
}

void TListViewForm::OpenCommandPrompt() {
    OpenFolderOnDesktop(*FFileOps, FolderOfFirstSelected(), DesktopFolderTool::Terminal);
}

void TListViewForm::ShowProperties() {
    const TItem* first = FirstSelectedItem();
    if (first && first->GetParent()) FFileOps->ShowProperties(ItemPaths(GetSelectedItems()));
}

void TListViewForm::OpenSelected() {
    for (TItem* item : GetSelectedItems())
        if (!OpenItem(item)) return;
}

bool TListViewForm::OpenItem(TItem* item) {
    if (!item) return false;
    const QString why = FFileOps->Open(ItemPath(item));
    if (why.isEmpty()) return true;
    AskUser(why, Translate(QStringLiteral("Error")), MsgKind::Error, MsgButton::OK);
    return false;
}

// The owner's menu with the system submenu after a separator; the submenu is taken away
// again once the menu closed.
void TListViewForm::ShellContextMenu(QMenu* menu, const QPoint& globalPoint) {
    const std::vector<TItem*> items = GetSelectedItems();
    const TItem* first = FirstSelectedItem();
    bool allowed = first && first->GetParent();
    for (const TItem* item : items)
        allowed = allowed && item->CanDo(kActContextMenu, items.size() > 1, true);
    if (!allowed) {
        menu->exec(globalPoint);
        return;
    }
    ExecWithSystemSubmenu(
        *menu, globalPoint,
        {[this] { OpenSelected(); }, [this] { OpenInExplorer(); }, [this] { ShowProperties(); }});
}

// Dragging out and dropping in.

void TListViewForm::StartDrag(Qt::DropActions) {
    if (!DragDropAllowed() || FReadOnly || !(FCapabilities & ListCapability::Copy)) return;
    const std::vector<TItem*> items = GetSelectedItems();
    if (items.empty()) return;
    const Qt::DropActions actions =
        MayMoveAway(items, true) ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction;
    // The items may be freed while the drag runs its own event loop: the list forgets them.
    ClipboardFileList dragged;
    dragged.Set(items, FileHandover::Copy);
    auto* drag = new QDrag(FTree);
    drag->setMimeData(MakeFileMimeData(dragged.Paths(), FileHandover::Unsaid).release());
    if (RunDrag(*drag, actions) == Qt::MoveAction) {
        RemoveVanished(dragged.Items(), true);
        if (OnAfterDelete) OnAfterDelete(this);
    }
}

TFolderItem* TListViewForm::FolderRowAt(const QPoint& point) const {
    const QModelIndex index = FTree->indexAt(point);
    if (!index.isValid() || FModel->ColumnId(index.column()) != 0) return nullptr;
    TItem* item = FModel->Item(index);
    return item && item->IsFolder() ? static_cast<TFolderItem*>(item) : nullptr;
}

Qt::DropAction TListViewForm::DragOver(const QMimeData* data, const QPoint& point, Qt::DropActions offered,
                                       Qt::KeyboardModifiers keys, bool fromHere) {
    if (!DragDropAllowed() || FReadOnly || !data || !OffersFiles(*data)) return Qt::IgnoreAction;
    TFolderItem* folder = FolderRowAt(point);
    if (fromHere) {
        if (!folder || FTree->selectionModel()->isRowSelected(FModel->RowOf(folder), {}) ||
            !folder->CanDo(kActDrop, false, true))
            return Qt::IgnoreAction;
    } else if (!folder || !folder->CanDo(kActDrop, false, true)) {
        folder = nullptr;
        if (OnGetDropFolder) OnGetDropFolder(this, folder);
        if (!folder || !folder->CanDo(kActDrop, false, false)) return Qt::IgnoreAction;
    }
    const Qt::DropActions actions = ChooseDropActions(true, offered, keys, Qt::CopyAction | Qt::MoveAction);
    if (actions & Qt::CopyAction) return Qt::CopyAction;
    if (actions & Qt::MoveAction) return Qt::MoveAction;
    return Qt::IgnoreAction;
}

void TListViewForm::Drop(const QMimeData* data, const QPoint& point, Qt::DropAction action, bool fromHere) {
    TFolderItem* folder = FolderRowAt(point);
    if (!folder && !fromHere && OnGetDropFolder) OnGetDropFolder(this, folder);
    if (!folder || !data) return;
    const ReceivedFiles received = ReadFileMimeData(*data);
    DropFiles(folder, action == Qt::MoveAction, received.paths);
}

FileOpReport TListViewForm::DropFiles(TFolderItem* folder, bool move, const QByteArrayList& paths) {
    if (!folder || paths.isEmpty()) return {};
    const ModalStepDepth::Guard step(FModalSteps);
    const ListedEntry target = ItemEntry(folder);
    ItemFreeSubscription forget([&folder](const TFreedItems& freed) {
        if (folder && freed.Covers(folder)) folder = nullptr;
    });
    const QString caption =
        move ? Translate(QStringLiteral("Moving files...")) : Translate(QStringLiteral("Copying files..."));
    FileOpReport report;
    RunFileWork(this, caption, [&](IProgressWindow& window) {
        const FileOpProgress progress = WindowProgress(window, caption);
        report = move ? FFileOps->Move(paths, target, progress) : FFileOps->Copy(paths, target, progress);
    });
    ShowFailures(report, move ? FileOpKind::Move : FileOpKind::Copy);
    if (move) RemoveMovedRows(report);
    const bool anyDone =
        std::any_of(report.entries.begin(), report.entries.end(),
                    [](const FileOpEntry& entry) { return entry.status == FileOpStatus::Done; });
    if (anyDone && folder && OnAfterDrop) OnAfterDrop(this, folder);
    return report;
}

// The rows of sources the move carried out leave the list (if the disk agrees); the others
// stay, without what a failed move took from inside them.
void TListViewForm::RemoveMovedRows(const FileOpReport& report) {
    QSet<QByteArray> moved;
    for (const FileOpEntry& entry : report.entries)
        if (entry.status == FileOpStatus::Done || entry.status == FileOpStatus::Failed)
            moved.insert(entry.source);
    if (moved.isEmpty()) return;
    std::vector<TItem*> rows;
    for (TItem* item : FModel->Items())
        if (item && moved.contains(ItemPath(item))) rows.push_back(item);
    if (rows.empty()) return;
    RemoveVanished(rows, true);
    if (OnAfterDelete) OnAfterDelete(this);
}

} // namespace qm
