// The main window's file operations on tree nodes and list rows: popup menus, delete, rename,
// properties and copying names. List rows go to the list window's own operations; tree nodes
// are handled here with the same steps (gui/list/ItemFileSteps) and the same gate.
#include "core/items/CanDoRules.h"
#include "core/items/FolderItem.h"
#include "core/language/KZRWLang.h"
#include "core/shell/FileMimeData.h"
#include "core/ui/BusyCursor.h"
#include "core/ui/DesktopFileOperations.h"
#include "core/ui/MessageKinds.h"
#include "gui/list/FileOpGate.h"
#include "gui/list/ItemFileSteps.h"
#include "gui/list/ListViewForm.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainForm.h"
#include "gui/main/MainPopupMenus.h"
#include "gui/main/PopupMenuChoice.h"
#include "core/ui/SystemSubmenu.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"

#include "core/settings/Edition.h"
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace qm {

namespace {

constexpr int RemoveTimerInterval = 100; // ms after the popup menu closed

void SayWhyNot(const QString& why) {
    if (!why.isEmpty()) AskUser(why, Translate(QStringLiteral("Error")), MsgKind::Error, MsgButton::OK);
}

} // namespace

bool TMainForm::RunFileCommand(MainActionId id) {
    switch (id) {
    case MainActionId::Delete:
        DeleteCommand();
        return true;
    case MainActionId::Rename:
        RenameCommand();
        return true;
    case MainActionId::Properties:
        PropertiesCommand();
        return true;
    case MainActionId::CopyFileName:
    case MainActionId::CopyFolderName:
    case MainActionId::CopyCompletePath:
        CopyNameCommand(id);
        return true;
    case MainActionId::Cut:
        CutCommand();
        return true;
    case MainActionId::Copy:
        CopyCommand();
        return true;
    case MainActionId::Paste:
        Paste1Click();
        return true;
    case MainActionId::Paste2:
        Paste2Click();
        return true;
    default:
        return false;
    }
}

void TMainForm::AttachFileOperationHooks() {
    // Paste asks the items, and they ask the clipboard through this hook; it holds nothing of
    // the window, so it may outlive it.
    ClipboardOffersFiles = [] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && OffersFiles(*data);
    };
    FFileOps = std::make_shared<DesktopFileOperations>();
    FListWindow->SetFileOperations(FFileOps);
    FPopupMenus = new TMainPopupMenus(*FActions, this);
    connect(FPopupMenus->Menu(MainPopupId::Folder), &QMenu::aboutToShow, this, [this] { UpdateActions(); });
    RemoveTimer.setSingleShot(true);
    RemoveTimer.setInterval(RemoveTimerInterval);
    connect(&RemoveTimer, &QTimer::timeout, this, &TMainForm::RemoveTimerTimer);

    connect(FTreeView, &TExplorationTreeView::ContextMenuAt, this, &TMainForm::TreeViewContextPopup);
    FTreeView->SetCanEdit([this](const QModelIndex& node) { return CanEditNode(node); });
    FTreeModel->SetRenameHook(
        [this](TFolderItem* folder, const QString& name) { return TreeViewEdited(folder, name); });

    FListWindow->OnGetPopupMenu = [this](TListViewForm* list, TItem* item, QMenu*& menu, bool& useShellMenu) {
        OnListViewGetPopupMenu(list, item, menu, useShellMenu);
    };
    FListWindow->OnCopy = [this](TListViewForm*) { CopyCommand(); };
    FListWindow->OnCut = [this](TListViewForm*) { CutCommand(); };
    FListWindow->OnAfterDrop = [this](TListViewForm*, TFolderItem* folder) { OnListViewAfterDrop(folder); };
    FListWindow->OnRemoveEntries = [this](TListViewForm*, const std::vector<TItem*>& entries) {
        RemoveEntryItems(entries);
    };
    FListWindow->SetClipboardSource(&ClipboardSource);
    FListWindow->SetModalSteps(&FModalSteps);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &TMainForm::ClipboardChanged);
    AttachTreeDragAndDrop();
}

void TMainForm::SetFileOperations(std::shared_ptr<IFileOperations> operations) {
    FFileOps = operations;
    FListWindow->SetFileOperations(std::move(operations));
}

// The side a command acts on: the tree while its popup menu is open or while it has the
// focus, else the list when it has the focus. The popup's node is selected again.
TMainForm::CommandSide TMainForm::TakeCommandSide() {
    CommandSide side = CommandSide::None;
    if (ContextNode.isValid() || TreeFocused())
        side = CommandSide::Tree;
    else if (ListFocused())
        side = CommandSide::List;
    ReselectContextNode();
    return side;
}

// Popup menus.

void TMainForm::TreeViewContextPopup(const QModelIndex& node, const QPoint& globalPos) {
    PopupOpen = true;
    if (node.isValid()) {
        FTreeView->setFocus();
        UpdateActions(true);
        const PopupChoice choice = TreeNodePopup(FTreeModel->ItemOf(node));
        if (choice.Shown) {
            ContextNode = node;
            QMenu* menu = FPopupMenus->Menu(choice.Menu);
            if (choice.UseShellMenu && !IsViewerEdition())
                TreeShellContextMenu(menu, globalPos);
            else
                menu->exec(globalPos);
            ContextNode = QPersistentModelIndex();
        }
    }
    PopupOpen = false;
    if (PendingRemoveNode.isValid()) RemoveTimer.start();
}

void TMainForm::OnListViewGetPopupMenu(TListViewForm* list, TItem* item, QMenu*& menu, bool& useShellMenu) {
    const PopupChoice choice = ListRowPopup(item, list->SelectedCount());
    if (!choice.Shown) return;
    UpdateActions(true);
    menu = FPopupMenus->Menu(choice.Menu);
    useShellMenu = choice.UseShellMenu && !IsViewerEdition(); // its entries open files
}

// The menu with the system submenu for the selected node's folder, when its item allows it.
void TMainForm::TreeShellContextMenu(QMenu* menu, const QPoint& globalPos) {
    const TItem* item = SelectedNodeItem();
    if (!item) return;
    if (!item->CanDo(kActContextMenu, false, false)) {
        menu->exec(globalPos);
        return;
    }
    const QByteArray path = ItemPath(item);
    ExecWithSystemSubmenu(
        *menu, globalPos,
        {[this, path] { SayWhyNot(FFileOps->Open(path)); },
         [this, path] {
             if (!FFileOps->ShowInFileManager(path).isEmpty())
                 SayWhyNot(Translate(
                     QStringLiteral("Unable to open this folder in the file manager.\\nThis folder does not "
                                    "exist or cannot be accessed from this computer.")));
         },
         [this, path] { FFileOps->ShowProperties({path}); }});
}

// Deleting.

// Both sides delete through the gate, which takes a manual or favourite entry off its list
// instead of touching its folder.
void TMainForm::DeleteCommand() {
    ShellDelete(TakeCommandSide(), true);
}

// The Delete key does what the Delete command does; Shift alone deletes for good instead of
// to the trash.
void TMainForm::TreeViewDeletePressed(const QModelIndex& node, bool shiftOnly) {
    if (!node.isValid() || IsViewerEdition()) return;
    const ModalStepDepth::Guard step(&FModalSteps);
    UpdateActions();
    if (!FActions->Get(MainActionId::Delete)->isEnabled()) return;
    DeleteNode(node, !shiftOnly);
}

void TMainForm::ShellDelete(CommandSide side, bool recycle) {
    if (side == CommandSide::List)
        FListWindow->Delete(recycle);
    else if (side == CommandSide::Tree)
        DeleteNode(SelectedNode(), recycle);
}

// Whatever became of the delete (done, declined, failed), the disk decides: a folder that is
// gone takes its node along, one that is still there is explored again to show what is left.
void TMainForm::DeleteNode(const QModelIndex& node, bool recycle) {
    TItem* item = FTreeModel->ItemOf(node);
    if (!item) return;
    const QPersistentModelIndex kept(node);
    const QByteArray path = ItemPath(item);
    const DeleteRequest request{{item}, recycle, false, this, [this](const std::vector<TItem*>& entries) {
                                    RemoveEntryItems(entries);
                                }};
    const DeleteOutcome outcome = DeleteThroughGate(*FFileOps, request);
    if (outcome != DeleteOutcome::Ran && outcome != DeleteOutcome::Declined) return;
    if (!kept.isValid()) return;
    BusyCursor busy;
    if (IsDirectoryPath(path))
        ExploreNode(kept);
    else
        RemoveNode(kept);
}

void TMainForm::RemoveNode(const QModelIndex& node) {
    if (PopupOpen) {
        PendingRemoveNode = node;
        return;
    }
    TFolderItem* folder = FTreeModel->FolderOf(node);
    TFolderItem* parent = folder ? folder->GetParent() : nullptr;
    if (!parent) return;
    FListWindow->BeginUpdate();
    FListWindow->Clear();
    FListWindow->EndUpdate();
    // The selection leaves the node for its parent rather than for whichever row the view
    // picks.
    const QPersistentModelIndex kept(node);
    for (QModelIndex up = SelectedNode(); up.isValid(); up = up.parent())
        if (up == node) {
            SelectNode(node.parent());
            break;
        }
    if (!kept.isValid()) return;
    FTreeModel->RemoveNode(kept);
    parent->RemoveChild(folder);
    FreeItem(folder);
    RefreshView();
}

void TMainForm::RemoveTimerTimer() {
    RemoveTimer.stop();
    const QPersistentModelIndex node = PendingRemoveNode;
    PendingRemoveNode = QPersistentModelIndex();
    if (node.isValid()) RemoveNode(node);
}

// Renaming.

void TMainForm::RenameCommand() {
    const CommandSide side = TakeCommandSide();
    if (side == CommandSide::List)
        FListWindow->Rename();
    else if (side == CommandSide::Tree && SelectedNode().isValid())
        FTreeView->edit(SelectedNode());
}

bool TMainForm::CanEditNode(const QModelIndex& node) const {
    if (FTreeView->DragHovering() || FTreeDragging || IsViewerEdition()) return false;
    const TItem* item = FTreeModel->ItemOf(node);
    return item && item->CanDo(kActRename, false, false);
}

// The name typed in the tree follows the list's rules: one plain name, never replacing an
// entry; on any refusal the folder and its node keep the old name.
bool TMainForm::TreeViewEdited(TFolderItem* folder, const QString& name) {
    const ModalStepDepth::Guard step(&FModalSteps);
    FDragArmed = false;
    if (!dynamic_cast<TFileFolderItem*>(folder)) return false;
    if (!RenameItemOnDisk(*FFileOps, folder, name)) return false;
    RefreshView();
    return true;
}

// Properties and names.

void TMainForm::PropertiesCommand() {
    const CommandSide side = TakeCommandSide();
    if (side == CommandSide::List) {
        FListWindow->ShowProperties();
        return;
    }
    if (side != CommandSide::Tree) return;
    if (const TItem* item = SelectedNodeItem()) FFileOps->ShowProperties({ItemPath(item)});
}

void TMainForm::CopyNameCommand(MainActionId id) {
    const CommandSide side = TakeCommandSide();
    if (side == CommandSide::List) {
        if (id == MainActionId::CopyFileName) FListWindow->CopyFileName();
        if (id == MainActionId::CopyFolderName) FListWindow->CopyFolderName();
        if (id == MainActionId::CopyCompletePath) FListWindow->CopyCompletePath();
        return;
    }
    const TItem* item = side == CommandSide::Tree ? SelectedNodeItem() : nullptr;
    if (!item) return;
    QString text = item->GetFullPath();
    if (id == MainActionId::CopyFileName) text = item->GetName();
    if (id == MainActionId::CopyFolderName) text = item->GetParentPath();
    QGuiApplication::clipboard()->setText(text);
}

} // namespace qm
