// The main window's clipboard and drag and drop: cut, copy and paste of tree nodes and list
// rows, following a move made elsewhere, dragging tree folders out and dropping files on
// tree nodes. Copies and moves run through the list window's drop (one progress window,
// one report); what leaves the tree afterwards is decided by the disk alone.
#include "core/items/FolderItem.h"
#include "core/items/ItemFreeSubscription.h"
#include "core/shell/DropActionRule.h"
#include "core/shell/FileMimeData.h"
#include "core/ui/BusyCursor.h"
#include "gui/list/FileOpGate.h"
#include "gui/list/ItemFileSteps.h"
#include "gui/list/ItemListModel.h"
#include "gui/list/ListViewForm.h"
#include "gui/main/CoolBar.h"
#include "gui/main/MainForm.h"
#include "gui/main/PathBar.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"

#include "core/settings/Edition.h"
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace qm {

namespace {

// Hands a widget's events to a function first; true from it swallows the event.
class EventHook : public QObject {
  public:
    EventHook(QObject* parent, std::function<bool(QEvent*)> hook) : QObject(parent), FHook(std::move(hook)) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override { return FHook(event); }

  private:
    std::function<bool(QEvent*)> FHook;
};

// A drag this close to the tree's top or bottom edge scrolls it.
constexpr int ScrollMargin = 16;

} // namespace

// Cut and copy.

void TMainForm::CopyCommand() {
    if (QLineEdit* pathEdit = FCoolBar->PathBar()->PathEdit(); pathEdit->hasFocus()) {
        pathEdit->copy();
        return;
    }
    PutOnClipboard(false);
}

void TMainForm::CutCommand() {
    PutOnClipboard(true);
}

// The selected node's item, or the list's selected rows, go on the clipboard when every one
// allows it; a cut shows its rows as cut until it is pasted or replaced.
bool TMainForm::PutOnClipboard(bool cut) {
    if (IsViewerEdition()) return false; // hands no files on
    ReleaseClipboard();
    const CommandSide side = TakeCommandSide();
    std::vector<TItem*> items;
    bool fromList = false;
    if (side == CommandSide::Tree && SelectedNode().isValid()) {
        if (TItem* item = SelectedNodeItem()) items.push_back(item);
    } else if (side == CommandSide::List && FListWindow->SelectedCount() > 0) {
        items = FListWindow->GetSelectedItems();
        fromList = true;
    }
    if (items.empty()) return false;
    const bool multiple = items.size() > 1;
    for (const TItem* item : items)
        if (!item->CanDo(cut ? kActCut : kActCopy, multiple, fromList)) return false;
    if (cut && !MayMoveAway(items, fromList)) return false;
    ItemsFromList = fromList;
    ClipboardSource.Set(items, cut ? FileHandover::Move : FileHandover::Copy);
    OfferClipboardSource();
    return true;
}

// The clipboard offers what ClipboardSource holds, or nothing once it is empty.
void TMainForm::OfferClipboardSource() {
    if (ClipboardSource.IsEmpty()) {
        ReleaseClipboard();
        return;
    }
    std::unique_ptr<QMimeData> data = ClipboardSource.MakeMimeData();
    FClipboardData = data.get();
    QGuiApplication::clipboard()->setMimeData(data.release());
    FListWindow->Model()->RepaintAll();
}

void TMainForm::ReleaseClipboard() {
    const bool ours = FClipboardData && QGuiApplication::clipboard()->mimeData() == FClipboardData.data();
    ClipboardSource.Clear();
    FClipboardData = nullptr;
    if (ours) QGuiApplication::clipboard()->clear();
    FListWindow->Model()->RepaintAll();
}

// Something else is on the clipboard now. After a cut that is either a paste elsewhere that
// moved the files or the user copying something else: the disk tells which.
void TMainForm::ClipboardChanged() {
    if (ClipboardSource.IsEmpty()) return;
    if (FClipboardData && QGuiApplication::clipboard()->mimeData() == FClipboardData.data()) return;
    const bool wasCut = ClipboardSource.Handover() == FileHandover::Move;
    FClipboardData = nullptr;
    if (wasCut) {
        // A command may be holding these items across a message box or a progress window:
        // the follow-up waits for it, and forgets what is freed meanwhile.
        auto moved = std::make_shared<ClipboardFileList>();
        ClipboardSource.HandOverTo(*moved, true);
        FModalSteps.WhenIdle(
            [this, moved, fromList = ItemsFromList] { FollowMove(moved->Items(), fromList); });
    }
    ClipboardSource.Clear();
    FListWindow->Model()->RepaintAll();
}

// Items that may have been moved away leave the tree when, and only when, nothing is left at
// their paths.
void TMainForm::FollowMove(const std::vector<TItem*>& items, bool fromList) {
    if (items.empty()) return;
    BusyCursor busy;
    if (fromList) {
        FListWindow->RemoveVanished(items);
        RefreshView();
        return;
    }
    std::vector<TItem*> pending = items;
    ItemFreeSubscription forget([&pending](const TFreedItems& freed) {
        for (TItem*& item : pending)
            if (item && freed.Covers(item)) item = nullptr;
    });
    for (TItem*& item : pending) {
        if (!item || StillOnDisk(item)) continue;
        const QModelIndex node = FTreeModel->IndexOf(item);
        item = nullptr;
        if (node.isValid()) RemoveNode(node);
    }
}

// Paste.

void TMainForm::Paste1Click() {
    const QModelIndex node = SelectedNode();
    if (FTreeModel->FolderOf(node)) PasteFiles(node);
}

// The popup's paste goes into the right-clicked node, the list's first selected folder row,
// or the shown folder when no row is selected.
void TMainForm::Paste2Click() {
    const CommandSide side = TakeCommandSide();
    QModelIndex node;
    if (side == CommandSide::Tree) {
        node = SelectedNode();
    } else if (side == CommandSide::List && FListWindow->SelectedCount() > 0) {
        TItem* first = FListWindow->FirstSelectedItem();
        if (!first || !first->IsFolder()) return;
        node = FindSelectedChildNode(first);
    } else if (side == CommandSide::List) {
        node = SelectedNode();
    }
    if (FTreeModel->ItemOf(node)) PasteFiles(node);
}

void TMainForm::PasteFiles(const QModelIndex& node) {
    if (IsViewerEdition()) return;
    if (!FTreeModel->FolderOf(node)) return;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !OffersFiles(*data)) return;
    const ReceivedFiles received = ReadFileMimeData(*data);
    if (received.paths.isEmpty()) return;
    const bool move = received.handover == FileHandover::Move;
    const bool ours = FClipboardData && data == FClipboardData.data();
    const FileOpReport report = DropFiles(node, move, received.paths);
    if (!move) return;
    // A cut of ours follows the move at once, whether all of it went or not; what did not go
    // stays cut, and the clipboard offers only that.
    if (ours) FollowMove(ClipboardSource.Items(), ItemsFromList);
    if (!report.AllDone()) {
        if (ours) OfferClipboardSource();
        return;
    }
    // A finished move empties the clipboard: the files are no longer where it says.
    ClipboardSource.Clear();
    FClipboardData = nullptr;
    QGuiApplication::clipboard()->clear();
    FListWindow->Model()->RepaintAll();
}

// Copies or moves the files into the node's folder (never replacing anything there) and
// shows the folder's new content when it was completely explored.
FileOpReport TMainForm::DropFiles(const QModelIndex& node, bool move, const QByteArrayList& files) {
    TFolderItem* folder = FTreeModel->FolderOf(node);
    if (!folder || files.isEmpty()) return {};
    const QPersistentModelIndex kept(node);
    FTreeDropping = true;
    const FileOpReport report = FListWindow->DropFiles(folder, move, files);
    FTreeDropping = false;
    folder = FTreeModel->FolderOf(kept);
    if (folder && folder->IsComplete()) ReexploreNode(kept);
    return report;
}

// The list copied or moved files into one of its folder rows or into the shown folder.
void TMainForm::OnListViewAfterDrop(TFolderItem* folder) {
    if (FTreeDropping || !folder || !folder->IsComplete()) return;
    const QModelIndex selected = SelectedNode();
    const QModelIndex node =
        FTreeModel->FolderOf(selected) == folder ? selected : FindSelectedChildNode(folder);
    if (!node.isValid()) return;
    ReexploreNode(node);
    if (node == SelectedNode()) FTreeView->expand(node);
}

// Dragging and dropping.

void TMainForm::AttachTreeDragAndDrop() {
    // The viewer's tree starts no drag and takes no drop: a dropped saved scan goes to the
    // window, which loads it.
    if (IsViewerEdition()) {
        FTreeView->setDragEnabled(false);
        FTreeView->setAcceptDrops(false);
        FTreeView->viewport()->setAcceptDrops(false);
        return;
    }
    FTreeView->setDragEnabled(false); // the window starts its drags itself
    FTreeView->setAcceptDrops(true);
    FTreeView->viewport()->setAcceptDrops(true);
    // The hook dies with the viewport; it asks the window only about mouse and drag events,
    // which never come while the window is being destroyed.
    QWidget* viewport = FTreeView->viewport();
    viewport->installEventFilter(new EventHook(viewport, [this](QEvent* event) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop:
            return TreeViewportEvent(event);
        default:
            return false;
        }
    }));
}

bool TMainForm::TreeViewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        FDragStart = mouse->position().toPoint();
        FDragArmed = mouse->button() == Qt::LeftButton && Settings.DragDrop &&
                     FTreeView->indexAt(FDragStart).isValid();
        return false;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!FDragArmed || !(mouse->buttons() & Qt::LeftButton) || FTreeView->IsEditingLabel()) return false;
        if ((mouse->position().toPoint() - FDragStart).manhattanLength() <= QApplication::startDragDistance())
            return false;
        FDragArmed = false;
        StartTreeDrag();
        return true;
    }
    case QEvent::MouseButtonRelease:
        FDragArmed = false;
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        const bool offered = Settings.DragDrop && drag->mimeData() && OffersFiles(*drag->mimeData());
        if (event->type() == QEvent::DragEnter) {
            // Only a drag that may drop somewhere here gets the moves that follow.
            if (!offered) {
                drag->ignore();
                return true;
            }
            FTreeView->SetDragHovering(true);
        }
        const QPoint point = drag->position().toPoint();
        QScrollBar* scroll = FTreeView->verticalScrollBar();
        if (point.y() < ScrollMargin) scroll->setValue(scroll->value() - scroll->singleStep());
        if (point.y() > FTreeView->viewport()->height() - ScrollMargin)
            scroll->setValue(scroll->value() + scroll->singleStep());
        const Qt::DropAction action =
            TreeDragOver(drag->mimeData(), point, drag->possibleActions(), drag->modifiers());
        if (action == Qt::IgnoreAction) {
            drag->ignore();
        } else {
            drag->setDropAction(action);
            drag->accept();
        }
        if (event->type() == QEvent::DragEnter) drag->accept(); // the moves still come
        return true;
    }
    case QEvent::DragLeave:
        FTreeView->SetDragHovering(false);
        if (LastShownNode.isValid()) SelectNode(LastShownNode);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        TreeDrop(drop->mimeData(), drop->position().toPoint(), drop->dropAction());
        drop->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}

// A tree folder goes out as a file drag: copy and move when it may be cut, else copy when it
// may be copied. A move reported back takes the folder's node away once its path is gone.
void TMainForm::StartTreeDrag() {
    if (!Settings.DragDrop) return;
    TItem* item = SelectedNodeItem();
    if (!item) return;
    Qt::DropActions actions = Qt::CopyAction;
    if (MayMoveAway({item}, false))
        actions |= Qt::MoveAction;
    else if (!item->CanDo(kActCopy, false, false))
        return;
    DragItems.Set({item}, FileHandover::Copy);
    auto* drag = new QDrag(FTreeView);
    drag->setMimeData(MakeFileMimeData(DragItems.Paths(), FileHandover::Unsaid).release());
    FTreeDragging = true;
    const Qt::DropAction result = RunTreeDrag(*drag, actions);
    FTreeDragging = false;
    const std::vector<TItem*> dragged = DragItems.Items();
    DragItems.Clear();
    if (result == Qt::MoveAction) FollowMove(dragged, false);
}

Qt::DropAction TMainForm::ExecTreeDrag(QDrag& drag, Qt::DropActions actions) {
    return drag.exec(actions, Qt::CopyAction);
}

bool TMainForm::TreeAcceptsDropOn(const QModelIndex& node) const {
    const TItem* item = FTreeModel->ItemOf(node);
    return item && item->CanDo(kActDrop, false, false) && !InsideTreeDrag(node);
}

// A folder dragged out of this tree never goes into itself or below itself.
bool TMainForm::InsideTreeDrag(const QModelIndex& node) const {
    const TItem* target = FTreeModel->ItemOf(node);
    if (!FTreeDragging || !target) return false;
    for (const TItem* dragged : DragItems.Items())
        if (target->IsWithin(dragged)) return true;
    return false;
}

// While hovering, the node under the mouse is selected to show where the files would go
// (the list keeps showing its folder meanwhile), and opens when the mouse rests on it.
Qt::DropAction TMainForm::TreeDragOver(const QMimeData* data, const QPoint& point, Qt::DropActions offered,
                                       Qt::KeyboardModifiers keys) {
    if (!Settings.DragDrop || !data || !OffersFiles(*data)) return Qt::IgnoreAction;
    const QModelIndex node = FTreeView->indexAt(point);
    if (FTreeView->DragHovering()) {
        if (node.isValid()) FTreeView->setCurrentIndex(node);
        FTreeView->HoverNode(node);
    }
    if (!TreeAcceptsDropOn(node)) return Qt::IgnoreAction;
    const Qt::DropActions actions = ChooseDropActions(true, offered, keys, Qt::CopyAction | Qt::MoveAction);
    if (actions & Qt::CopyAction) return Qt::CopyAction;
    if (actions & Qt::MoveAction) return Qt::MoveAction;
    return Qt::IgnoreAction;
}

// The files go into the node's folder; afterwards the shown folder is selected again, at its
// new place when it was the one moved.
void TMainForm::TreeDrop(const QMimeData* data, const QPoint& point, Qt::DropAction action) {
    const ModalStepDepth::Guard step(&FModalSteps);
    FTreeView->SetDragHovering(false);
    const QPersistentModelIndex shownBefore = LastShownNode;
    const QPersistentModelIndex dropNode = FTreeView->indexAt(point);
    TFolderItem* dropFolder = FTreeModel->FolderOf(dropNode);
    if (!data || !TreeAcceptsDropOn(dropNode) || !dropFolder) {
        if (shownBefore.isValid()) SelectNode(shownBefore);
        return;
    }
    const ReceivedFiles received = ReadFileMimeData(*data);
    const bool move = action == Qt::MoveAction;
    TItem* shown = FTreeModel->ItemOf(shownBefore);
    TItem* toSelect = nullptr;
    QByteArray movedName;
    if (shown && shown != dropFolder && shown->IsWithin(dropFolder))
        toSelect = shown;
    else if (move && shown && received.paths.contains(ItemPath(shown)))
        movedName =
            QByteArray(shown->GetNameUTF8().data(), static_cast<qsizetype>(shown->GetNameUTF8().size()));
    ItemFreeSubscription forget([&toSelect](const TFreedItems& freed) {
        if (toSelect && freed.Covers(toSelect)) toSelect = nullptr;
    });
    LastShownNode = QPersistentModelIndex();
    DropFiles(dropNode, move, received.paths);

    // Searched from the drop node when the shown folder lay below it or went into it.
    QModelIndex target;
    const bool searched = toSelect || !movedName.isEmpty();
    if (searched && dropNode.isValid()) {
        TFolderItem* folder = FTreeModel->FolderOf(dropNode);
        if (!movedName.isEmpty() && folder)
            toSelect = folder->FindChild(
                std::string_view(movedName.constData(), static_cast<size_t>(movedName.size())));
        if (toSelect) target = FTreeModel->FindNodeDeep(dropNode, toSelect);
        if (!target.isValid()) target = dropNode;
    }
    if (!target.isValid()) target = shownBefore;
    if (!target.isValid()) return;
    SelectNode(target);
    if (LastShownNode != target) TreeViewChange(target);
}

} // namespace qm
