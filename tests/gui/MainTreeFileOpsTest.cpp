// The main window's file operations on tree nodes, on real temporary folders: delete with the
// Delete key, renaming a node, the popup menus, cut, copy and paste, and drops on the tree.
#include "EntryNode.h"
#include "FakeFileOperations.h"
#include "Patience.h"
#include "TempConfigDir.h"
#include "core/items/FolderItem.h"
#include "core/shell/FileMimeData.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/TopItem.h"
#include "core/ui/SkinForm.h"
#include "gui/MessageBoxAnswer.h"
#include "gui/app/ProgramStartup.h"
#include "gui/list/ItemListModel.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewForm.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainForm.h"
#include "gui/main/MainPopupMenus.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace qm;
using qm::test::AnswerNextMessageBox;

namespace {

// A started main window with one manual exploration of a scratch folder that holds
// docs/reports/q1.txt, music/a.ogg and notes.txt; its node is selected and open.
class TreeWindow {
  public:
    explicit TreeWindow(bool favourite = false) {
        QDir dir(Top());
        dir.mkpath(QStringLiteral("docs/reports"));
        dir.mkpath(QStringLiteral("music"));
        Write(QStringLiteral("docs/reports/q1.txt"), "first quarter");
        Write(QStringLiteral("music/a.ogg"), QByteArray(5000, '\x7f'));
        Write(QStringLiteral("notes.txt"), "notes");
        FSingletons.emplace(QStringList{});
        FSkin = std::make_unique<TSkinForm>();
        SkinForm = FSkin.get();
        Form = std::make_unique<TMainForm>();
        QSignalSpy finished(Form.get(), &TMainForm::StartupFinished);
        Form->show();
        finished.wait(test::WaitLimitMs());
        ManualNode = test::AddEntryNode(*Form, Top(), favourite);
        Manual = static_cast<TManualItem*>(Model().ItemOf(ManualNode));
        Form->TreeView()->expand(ManualNode);
        Form->TreeView()->setFocus();
    }
    ~TreeWindow() {
        Form.reset();
        SkinForm = nullptr;
    }

    QString Top() const { return FTop.path(); }
    QString PathOf(const QString& relative) const { return Top() + QLatin1Char('/') + relative; }
    void Write(const QString& relative, const QByteArray& bytes) const {
        QFile file(PathOf(relative));
        if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    }
    TExplorationTreeModel& Model() const { return *Form->TreeModel(); }
    QModelIndex Node(const QString& name, const QModelIndex& parent = {}) const {
        const QModelIndex under = parent.isValid() ? parent : QModelIndex(ManualNode);
        for (int row = 0; row < Model().rowCount(under); ++row)
            if (Model().index(row, 0, under).data().toString() == name) return Model().index(row, 0, under);
        return {};
    }
    QStringList NodeNames(const QModelIndex& parent = {}) const {
        const QModelIndex under = parent.isValid() ? parent : QModelIndex(ManualNode);
        QStringList names;
        for (int row = 0; row < Model().rowCount(under); ++row)
            names << Model().index(row, 0, under).data().toString();
        names.sort();
        return names;
    }
    // Selects the node with the tree focused, as a click would.
    void Select(const QModelIndex& node) const {
        Form->SelectNode(node);
        Form->TreeView()->setFocus();
        Form->UpdateActions();
    }
    void Run(MainActionId id) const {
        Form->UpdateActions();
        QAction* action = Form->Actions().Get(id);
        QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
        action->trigger();
    }
    static QByteArray Bytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<TMainForm> Form;
    TManualItem* Manual = nullptr;
    QPersistentModelIndex ManualNode;

  private:
    test::TempConfigDir FConfig;
    QTemporaryDir FTop;
    std::optional<TProgramSingletons> FSingletons;
    std::unique_ptr<TSkinForm> FSkin;
};

void PutFilesOnClipboard(const QByteArrayList& paths, FileHandover handover) {
    QGuiApplication::clipboard()->setMimeData(MakeFileMimeData(paths, handover).release());
}

// Watches for the next popup menu: keeps its name and whether it held the system submenu,
// runs `inside` while it is open, then closes it.
class PopupWatcher {
  public:
    QString name;
    bool system = false;

    void Next(std::function<void()> inside = {}) {
        name.clear();
        system = false;
        FInside = std::move(inside);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start(5);
    }

  private:
    void Poll() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        FTimer.stop();
        FTimer.disconnect();
        name = menu->objectName();
        system = menu->findChild<QMenu*>(QStringLiteral("SystemMenu")) != nullptr;
        if (FInside) FInside();
        menu->close();
    }
    QTimer FTimer;
    std::function<void()> FInside;
};

} // namespace

class MainTreeFileOpsTest : public QObject {
    Q_OBJECT

  private slots:
    // The Delete key on a manual or favourite exploration, in the tree or on its row in the
    // list, asks to remove the entry and takes it off its list; the folder on disk is never
    // touched, whatever the keys.
    void deleteKeyOnManualEntryLeavesTheFolder_data() {
        QTest::addColumn<bool>("favourite");
        QTest::addColumn<bool>("inList");
        QTest::addColumn<Qt::KeyboardModifiers>("keys");
        for (const bool favourite : {false, true})
            for (const bool inList : {false, true}) {
                const char* kind = favourite ? "favourite" : "manual";
                const char* side = inList ? "list" : "tree";
                QTest::addRow("%s, %s, delete", kind, side) << favourite << inList << Qt::KeyboardModifiers();
                QTest::addRow("%s, %s, shift delete", kind, side)
                    << favourite << inList << Qt::KeyboardModifiers(Qt::ShiftModifier);
                QTest::addRow("%s, %s, ctrl shift delete", kind, side)
                    << favourite << inList << (Qt::ControlModifier | Qt::ShiftModifier);
            }
    }
    void deleteKeyOnManualEntryLeavesTheFolder() {
        QFETCH(bool, favourite);
        QFETCH(bool, inList);
        QFETCH(Qt::KeyboardModifiers, keys);
        TreeWindow window(favourite);
        auto operations = std::make_shared<test::FakeFileOperations>();
        window.Form->SetFileOperations(operations);
        TManualRootItem* entryRoot = static_cast<TManualRootItem*>(window.Manual->GetParent());
        QWidget* pressedOn = window.Form->TreeView();
        if (inList) {
            window.Select(window.ManualNode.parent());
            TListViewForm* list = window.Form->ListWindow();
            list->SelectItem(window.Manual);
            list->Tree()->setFocus();
            pressedOn = list->Tree();
        } else {
            window.Select(window.ManualNode);
        }
        test::TSeenMessage seen;
        AnswerNextMessageBox(QStringLiteral("YesButton"), {}, &seen);
        QTest::keyClick(pressedOn, Qt::Key_Delete, keys);
        QVERIFY2(seen.text.contains(QStringLiteral("remove")), qPrintable(seen.text));
        QVERIFY2(!seen.text.contains(QStringLiteral("trash")), qPrintable(seen.text));
        QCOMPARE(entryRoot->GetChildCount(), 0);
        QVERIFY(operations->calls.empty());
        QVERIFY(QFileInfo(window.PathOf(QStringLiteral("docs/reports/q1.txt"))).isFile());
    }

    // The tree's Delete key trashes; Shift alone deletes for good.
    void treeDeleteKeyTrashesUnlessShiftAloneIsHeld_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("keys");
        QTest::addColumn<QString>("operation");
        QTest::addRow("plain") << Qt::KeyboardModifiers() << QStringLiteral("Trash");
        QTest::addRow("shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << QStringLiteral("Delete");
        QTest::addRow("ctrl shift") << (Qt::ControlModifier | Qt::ShiftModifier) << QStringLiteral("Trash");
    }
    void treeDeleteKeyTrashesUnlessShiftAloneIsHeld() {
        QFETCH(Qt::KeyboardModifiers, keys);
        QFETCH(QString, operation);
        TreeWindow window;
        auto operations = std::make_shared<test::FakeFileOperations>();
        window.Form->SetFileOperations(operations);
        window.Select(window.Node(QStringLiteral("docs")));
        AnswerNextMessageBox(QStringLiteral("YesButton"));
        QTest::keyClick(window.Form->TreeView(), Qt::Key_Delete, keys);
        QCOMPARE(operations->calls.size(), size_t(1));
        QCOMPARE(operations->calls.front().operation, operation);
        QCOMPARE(operations->calls.front().paths,
                 QByteArrayList{QFile::encodeName(window.PathOf(QStringLiteral("docs")))});
    }

    // Shift+Delete on a folder node deletes the folder for good after the question and takes
    // its node away; the parent is shown.
    void shiftDeleteRemovesTheFolderAndItsNode() {
        TreeWindow window;
        window.Select(window.Node(QStringLiteral("docs")));
        AnswerNextMessageBox(QStringLiteral("YesButton"));
        QTest::keyClick(window.Form->TreeView(), Qt::Key_Delete, Qt::ShiftModifier);
        QVERIFY(!QFileInfo::exists(window.PathOf(QStringLiteral("docs"))));
        QCOMPARE(window.NodeNames(), QStringList{QStringLiteral("music")});
        QCOMPARE(QPersistentModelIndex(window.Form->SelectedNode()), window.ManualNode);
        QVERIFY(!window.Manual->FindChild(QStringLiteral("docs")));
    }

    // Saying no to the question leaves the folder, whose node is explored again.
    void declinedDeleteExploresTheNodeAgain() {
        TreeWindow window;
        const QPersistentModelIndex docs = window.Node(QStringLiteral("docs"));
        auto* folder = window.Model().FolderOf(docs);
        QVERIFY(!folder->IsComplete());
        window.Select(docs);
        AnswerNextMessageBox(QStringLiteral("NoButton"));
        QTest::keyClick(window.Form->TreeView(), Qt::Key_Delete, Qt::ShiftModifier);
        QVERIFY(QFileInfo(window.PathOf(QStringLiteral("docs/reports/q1.txt"))).isFile());
        QVERIFY(docs.isValid());
        QVERIFY(window.Model().FolderOf(docs)->IsComplete());
        QCOMPARE(window.Model().FolderOf(docs)->GetFileCount(), 1);
    }

    // The path guard refuses the home folder whoever asks: the node and the folder stay.
    void deleteRefusesTheHomeFolder() {
        TreeWindow window;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", window.PathOf(QStringLiteral("music")).toUtf8());
        auto operations = std::make_shared<test::FakeFileOperations>();
        window.Form->SetFileOperations(operations);
        window.Select(window.Node(QStringLiteral("music")));
        AnswerNextMessageBox(QStringLiteral("OKButton"));
        QTest::keyClick(window.Form->TreeView(), Qt::Key_Delete, Qt::ShiftModifier);
        qputenv("HOME", oldHome);
        QVERIFY(operations->calls.empty());
        QVERIFY(window.Node(QStringLiteral("music")).isValid());
    }

    // Files pasted into a folder node are copied byte for byte, and the node, completely
    // explored before, is explored again to show them.
    void pasteIntoAFolderNodeCopiesTheFiles() {
        TreeWindow window;
        QTemporaryDir source;
        const QByteArray payload = QByteArray("binary\0data\xff", 12).repeated(3000);
        QFile file(source.filePath(QStringLiteral("song.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(payload);
        file.close();
        const QPersistentModelIndex music = window.Node(QStringLiteral("music"));
        window.Select(music);
        window.Run(MainActionId::Refresh); // explored completely
        QVERIFY(window.Model().FolderOf(music)->IsComplete());
        PutFilesOnClipboard({QFile::encodeName(file.fileName())}, FileHandover::Copy);
        window.Select(music);
        window.Run(MainActionId::Paste);
        QCOMPARE(TreeWindow::Bytes(window.PathOf(QStringLiteral("music/song.bin"))), payload);
        QVERIFY(QFileInfo(file.fileName()).isFile());
        QVERIFY(window.Model().FolderOf(music)->FindChild(QStringLiteral("song.bin")));
        QCOMPARE(window.Model().FolderOf(music)->GetFileCount(), 2);
    }

    // A cut folder pasted into another node moves there: the target is explored again and
    // the cut node leaves the tree, since its path is gone.
    void cutFolderPastedIntoAnotherNodeMoves() {
        TreeWindow window;
        const QPersistentModelIndex music = window.Node(QStringLiteral("music"));
        window.Select(music);
        window.Run(MainActionId::Refresh);
        window.Select(window.Node(QStringLiteral("docs")));
        window.Run(MainActionId::Cut);
        window.Select(music);
        window.Run(MainActionId::Paste);
        QVERIFY(QFileInfo(window.PathOf(QStringLiteral("music/docs/reports/q1.txt"))).isFile());
        QVERIFY(!QFileInfo::exists(window.PathOf(QStringLiteral("docs"))));
        QCOMPARE(window.NodeNames(), QStringList{QStringLiteral("music")});
        QVERIFY(window.Model().FolderOf(music)->FindChild(QStringLiteral("docs")));
    }

    // After a cut, the clipboard changing means a paste elsewhere or a new copy: the cut
    // node leaves only when nothing is left at its path.
    void cutNodeLeavesOnlyWhenItsPathVanished() {
        TreeWindow window;
        window.Select(window.Node(QStringLiteral("music")));
        window.Run(MainActionId::Cut);
        QGuiApplication::clipboard()->setText(QStringLiteral("something else"));
        QVERIFY(window.Node(QStringLiteral("music")).isValid());

        window.Select(window.Node(QStringLiteral("docs")));
        window.Run(MainActionId::Cut);
        QVERIFY(QDir().rename(window.PathOf(QStringLiteral("docs")), window.PathOf(QStringLiteral("moved"))));
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted elsewhere"));
        QCOMPARE(window.NodeNames(), QStringList{QStringLiteral("music")});
    }

    // A cut item freed meanwhile (its folder explored again after it vanished) is forgotten:
    // the clipboard changing afterwards touches nothing freed.
    void freedCutItemIsForgotten() {
        TreeWindow window;
        const QPersistentModelIndex reportsParent = window.Node(QStringLiteral("docs"));
        window.Select(reportsParent);
        window.Run(MainActionId::Refresh);
        window.Select(window.Node(QStringLiteral("reports"), reportsParent));
        window.Run(MainActionId::Cut);
        QVERIFY(QDir(window.PathOf(QStringLiteral("docs/reports"))).removeRecursively());
        window.Select(reportsParent);
        window.Run(MainActionId::Refresh);
        QVERIFY(window.NodeNames(reportsParent).isEmpty());
        QGuiApplication::clipboard()->setText(QStringLiteral("replaced"));
        QCOMPARE(window.NodeNames(), (QStringList{QStringLiteral("docs"), QStringLiteral("music")}));
    }

    // Renaming a node follows the list's rules; a refused name leaves folder and node as
    // they were, a good one renames on disk.
    void treeRenameRefusalsKeepTheName_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("empty") << QString();
        QTest::addRow("dot") << QStringLiteral(".");
        QTest::addRow("dot dot") << QStringLiteral("..");
        QTest::addRow("separator") << QStringLiteral("a/b");
        QTest::addRow("taken") << QStringLiteral("music");
    }
    void treeRenameRefusalsKeepTheName() {
        QFETCH(QString, name);
        TreeWindow window;
        const QPersistentModelIndex docs = window.Node(QStringLiteral("docs"));
        AnswerNextMessageBox(QStringLiteral("OKButton"));
        QVERIFY(!window.Model().setData(docs, name, Qt::EditRole));
        QCOMPARE(docs.data().toString(), QStringLiteral("docs"));
        QVERIFY(QFileInfo(window.PathOf(QStringLiteral("docs/reports/q1.txt"))).isFile());
        QVERIFY(QFileInfo(window.PathOf(QStringLiteral("music/a.ogg"))).isFile());
    }
    void treeRenameRenamesOnDisk() {
        TreeWindow window;
        const QPersistentModelIndex docs = window.Node(QStringLiteral("docs"));
        QVERIFY(window.Model().setData(docs, QStringLiteral("papers"), Qt::EditRole));
        QCOMPARE(docs.data().toString(), QStringLiteral("papers"));
        QVERIFY(QFileInfo(window.PathOf(QStringLiteral("papers/reports/q1.txt"))).isFile());
    }

    // The status bar names what was renamed at once, from the tree as from the list.
    void renamingUpdatesTheStatusBar_data() {
        QTest::addColumn<bool>("fromList");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("status");
        QTest::addRow("a node") << false << QStringLiteral("docs") << QStringLiteral("papers")
                                << QStringLiteral("Folder papers");
        QTest::addRow("a file in the list") << true << QStringLiteral("notes.txt")
                                            << QStringLiteral("memo.txt") << QStringLiteral("File memo.txt");
        QTest::addRow("a folder in the list")
            << true << QStringLiteral("music") << QStringLiteral("songs") << QStringLiteral("Folder songs");
    }
    void renamingUpdatesTheStatusBar() {
        QFETCH(bool, fromList);
        QFETCH(QString, name);
        QFETCH(QString, newName);
        QFETCH(QString, status);
        TreeWindow window;
        window.Select(window.ManualNode);
        window.Run(MainActionId::Refresh); // explored: its files are items now
        if (fromList) {
            TListViewForm* list = window.Form->ListWindow();
            list->Tree()->setFocus();
            TItem* item = window.Manual->FindChild(name);
            QVERIFY(item);
            list->SelectItem(item);
            QTRY_COMPARE_WITH_TIMEOUT(window.Form->StatusText(0).endsWith(name), true, test::WaitLimitMs());
            const int row = list->Model()->RowOf(item);
            QVERIFY(list->Model()->setData(list->Model()->index(row, 0), newName, Qt::EditRole));
        } else {
            const QPersistentModelIndex node = window.Node(name);
            window.Select(node);
            window.Form->TreeView()->setFocus();
            QTRY_COMPARE_WITH_TIMEOUT(window.Form->StatusText(0).endsWith(name), true, test::WaitLimitMs());
            QVERIFY(window.Model().setData(node, newName, Qt::EditRole));
        }
        QCOMPARE(window.Form->StatusText(0), status);
    }

    // The menu for a right click: none on empty space, the folder menu with the system
    // submenu on a folder, the manual menu on the manual root.
    void popupMenuFollowsTheNode() {
        TreeWindow window;
        PopupWatcher shown;
        emit window.Form->TreeView()->ContextMenuAt(QModelIndex(), QPoint(10, 10));
        QVERIFY(shown.name.isEmpty());

        const QPersistentModelIndex docs = window.Node(QStringLiteral("docs"));
        shown.Next();
        emit window.Form->TreeView()->ContextMenuAt(docs, QPoint(10, 10));
        QCOMPARE(shown.name, QStringLiteral("PopupMenuFolder"));
        QVERIFY(!shown.system); // inside a manual exploration: the program's own menu only

        shown.Next();
        emit window.Form->TreeView()->ContextMenuAt(window.ManualNode.parent(), QPoint(10, 10));
        QCOMPARE(shown.name, QStringLiteral("ManualPopup"));

        // A node removed while its menu is open goes once the menu closed.
        shown.Next([&] { window.Form->RemoveNode(docs); });
        emit window.Form->TreeView()->ContextMenuAt(docs, QPoint(10, 10));
        QCOMPARE(shown.name, QStringLiteral("PopupMenuFolder"));
        QVERIFY(docs.isValid());
        QTRY_VERIFY_WITH_TIMEOUT(!docs.isValid(), test::WaitLimitMs());
        QCOMPARE(window.NodeNames(), QStringList{QStringLiteral("music")});
        QVERIFY(QFileInfo(window.PathOf(QStringLiteral("docs"))).isDir()); // the tree only

        // The list's rows get their menus through its hook.
        TListViewForm* list = window.Form->ListWindow();
        QMenu* menu = nullptr;
        bool merged = true;
        list->OnGetPopupMenu(list, nullptr, menu, merged);
        QCOMPARE(menu->objectName(), QStringLiteral("PopupMenuExplore"));
        QVERIFY(!merged);
        window.Select(window.ManualNode);
        window.Run(MainActionId::Refresh); // explored: its files are items now
        TItem* notes = window.Manual->FindChild(QStringLiteral("notes.txt"));
        QVERIFY(notes);
        list->SelectItem(notes);
        list->OnGetPopupMenu(list, notes, menu, merged);
        QCOMPARE(menu->objectName(), QStringLiteral("PopupMenuFile"));
        QVERIFY(merged);
    }

    // Files dropped on a node are copied into its folder; with drag and drop switched off the
    // tree takes no drop.
    void dropOnANodeCopiesIntoItsFolder_data() {
        QTest::addColumn<bool>("dragDrop");
        QTest::addRow("on") << true;
        QTest::addRow("off") << false;
    }
    void dropOnANodeCopiesIntoItsFolder() {
        QFETCH(bool, dragDrop);
        TreeWindow window;
        window.Form->Settings.DragDrop = dragDrop;
        const QModelIndex music = window.Node(QStringLiteral("music"));
        QTreeView* view = window.Form->TreeView();
        view->scrollTo(music);
        const QPoint point = view->visualRect(music).center();
        std::unique_ptr<QMimeData> data = MakeFileMimeData(
            {QFile::encodeName(window.PathOf(QStringLiteral("notes.txt")))}, FileHandover::Unsaid);
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &enter);
        QCOMPARE(enter.isAccepted(), dragDrop);
        if (dragDrop) {
            QDropEvent drop(point, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &drop);
        }
        QCOMPARE(QFileInfo(window.PathOf(QStringLiteral("music/notes.txt"))).isFile(), dragDrop);
        QVERIFY(QFileInfo(window.PathOf(QStringLiteral("notes.txt"))).isFile());
    }

    // What a tree drag offers: copy or move for a folder that may go away, copy only for a
    // read-only folder and for a manual entry (a drag never moves the entry's folder).
    void aTreeDragOffersMoveOnlyForWhatMayMoveAway() {
        TreeWindow window;
        QTreeView* view = window.Form->TreeView();
        TItem* music = window.Model().ItemOf(window.Node(QStringLiteral("music")));
        music->SetAttributes(music->GetAttributes() | kAttrReadOnly);
        const auto offered = [&](const QModelIndex& node) {
            Qt::DropActions actions;
            window.Form->RunTreeDrag = [&](QDrag&, Qt::DropActions offer) {
                actions = offer;
                return Qt::IgnoreAction;
            };
            view->scrollTo(node);
            const QPoint at = view->visualRect(node).center();
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
            const QPoint away = at + QPoint(QApplication::startDragDistance() + 5, 0);
            QMouseEvent move(QEvent::MouseMove, away, view->viewport()->mapToGlobal(away), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &move);
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, away);
            return actions;
        };
        QCOMPARE(offered(window.Node(QStringLiteral("docs"))), Qt::CopyAction | Qt::MoveAction);
        QCOMPARE(offered(window.Node(QStringLiteral("music"))), Qt::DropActions(Qt::CopyAction));
        QCOMPARE(offered(window.ManualNode), Qt::DropActions(Qt::CopyAction));
    }

    // A folder dragged out of the tree is refused on its own node and below it, even by a
    // drop that arrives there anyway, and goes into another folder's node.
    void aTreeDragNeverDropsOnItselfOrBelow() {
        TreeWindow window;
        QTreeView* view = window.Form->TreeView();
        const auto center = [&](const QString& name, const QModelIndex& parent = {}) {
            const QModelIndex node = window.Node(name, parent);
            view->expand(node);
            return view->visualRect(node).center();
        };
        // Drags the docs node: hovers over docs, docs/reports and music, then drops at `target`.
        const auto dragDocs = [&](const QString& target) {
            const QModelIndex docs = window.Node(QStringLiteral("docs"));
            const QPoint onDocs = center(QStringLiteral("docs"));
            const QPoint onReports = center(QStringLiteral("reports"), docs);
            const QPoint onMusic = center(QStringLiteral("music"));
            const QPoint dropAt = target == QLatin1String("music") ? onMusic : onReports;
            QList<bool> taken;
            window.Form->RunTreeDrag = [&](QDrag& drag, Qt::DropActions actions) {
                QDragEnterEvent enter(onDocs, actions, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(view->viewport(), &enter);
                for (const QPoint& point : {onDocs, onReports, onMusic}) {
                    QDragMoveEvent move(point, actions, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(view->viewport(), &move);
                    taken << move.isAccepted();
                }
                QDropEvent drop(dropAt, Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(view->viewport(), &drop);
                return Qt::CopyAction;
            };
            QTest::mousePress(view->viewport(), Qt::LeftButton, {}, onDocs);
            const QPoint away = onDocs + QPoint(QApplication::startDragDistance() + 5, 0);
            QMouseEvent move(QEvent::MouseMove, away, view->viewport()->mapToGlobal(away), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &move);
            QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, away);
            return taken;
        };

        QCOMPARE(dragDocs(QStringLiteral("reports")), (QList<bool>{false, false, true}));
        QVERIFY(!QFileInfo::exists(window.PathOf(QStringLiteral("docs/reports/docs"))));
        QVERIFY(!QFileInfo::exists(window.PathOf(QStringLiteral("docs/docs"))));

        QCOMPARE(dragDocs(QStringLiteral("music")), (QList<bool>{false, false, true}));
        QCOMPARE(TreeWindow::Bytes(window.PathOf(QStringLiteral("music/docs/reports/q1.txt"))),
                 QByteArray("first quarter"));
        QVERIFY(QFileInfo(window.PathOf(QStringLiteral("docs/reports/q1.txt"))).isFile());
    }
};

QM_TEST_MAIN(MainTreeFileOpsTest)
#include "MainTreeFileOpsTest.moc"
