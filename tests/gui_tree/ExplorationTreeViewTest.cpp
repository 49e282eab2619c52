// The exploration tree's widget: its look, the keys and clicks it reports, label editing only
// where the window allows it, and the state images its delegate draws.
#include "TreeTestSupport.h"

#include "Patience.h"
#include "core/topitems/ManualItems.h"
#include "gui/tree/ExplorationTreeDelegate.h"
#include "gui/tree/ExplorationTreeView.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace qm;
using namespace qm::test;

// Every test gets its own tree: init builds a fresh Fixture and cleanup destroys it, so expand
// state, connections and edit hooks never carry over from one test to the next.
class ExplorationTreeViewTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // Members are built in declaration order and destroyed in reverse, so the tables exist
        // before any item below is created and are destroyed after the view, model and root.
        ItemTables tables;
        RootPtr root = MakeListedRoot();
        TFolderItem* a = AddFolder(root.get(), "a");
        TFolderItem* b = AddFolder(root.get(), "b");
        // Only b has a child, so b is the one root child that can be expanded by hovering or
        // double-clicking.
        TFolderItem* b1 = AddFolder(b, "b1");
        TExplorationTreeModel model;
        // The view is declared after the model, so it is destroyed first and never outlives the
        // model it shows.
        TExplorationTreeView view;
        Fixture() {
            model.SetRoot(root.get());
            view.setModel(&model);
            view.resize(300, 300);
            view.show();
            // Only the root is expanded, so the rows for a and b have visual rects while b itself
            // starts collapsed.
            view.expand(model.RootNode());
        }
    };
    std::unique_ptr<Fixture> F;

  private slots:
    void init() {
        F = std::make_unique<Fixture>();
        // Visual rects and mouse events need a shown, laid-out window; the wait stops at
        // WaitLimitMs.
        QVERIFY(QTest::qWaitForWindowExposed(&F->view, test::WaitLimitMs()));
    }
    void cleanup() { F.reset(); }

    void looksAsTheTreeShould() {
        TExplorationTreeView& view = F->view;
        QVERIFY(!view.rootIsDecorated());
        QCOMPARE(view.indentation(), 19);
        QVERIFY(view.isHeaderHidden());
        // The selection colours are the same whether or not the view has focus.
        for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
            QCOMPARE(view.palette().color(QPalette::Inactive, role),
                     view.palette().color(QPalette::Active, role));
        // The root's children show expand buttons although the root has none.
        const QModelIndex bNode = F->model.IndexOf(F->b);
        QVERIFY(F->model.hasChildren(bNode));
        // b's row starts to the right of the root's row, so child rows are indented even though
        // the root gets no expand button.
        QVERIFY(view.visualRect(bNode).left() > view.visualRect(F->model.RootNode()).left());
        view.SetDragHovering(true);
        QVERIFY(view.DragHovering());
    }

    // A drag that rests on a collapsed folder opens it; one that moved on, left the tree or
    // rests on a node without children opens nothing.
    void aRestingDragOpensTheNode_data() {
        // The names are separated by spaces and hovered one after another with no pause, so "b a
        // b" hovers b, then a, then b again, and only the last one is still resting at the end.
        QTest::addColumn<QString>("hovered"); // nodes in turn; "-" leaves the tree
        QTest::addColumn<bool>("opened");     // whether b is open in the end
        QTest::addRow("rests on b") << QStringLiteral("b") << true;
        QTest::addRow("moves on to a") << QStringLiteral("b a") << false;
        QTest::addRow("back to b") << QStringLiteral("b a b") << true;
        QTest::addRow("leaves the tree") << QStringLiteral("b -") << false;
    }
    void aRestingDragOpensTheNode() {
        QFETCH(QString, hovered);
        QFETCH(bool, opened);
        TExplorationTreeView& view = F->view;
        const QModelIndex bNode = F->model.IndexOf(F->b);
        QVERIFY(!view.isExpanded(bNode));
        view.SetDragHovering(true);
        for (const QString& name : hovered.split(QLatin1Char(' '))) {
            if (name == QLatin1String("-"))
                view.SetDragHovering(false);
            else
                view.HoverNode(name == QLatin1String("a") ? F->model.IndexOf(F->a) : bNode);
        }
        if (opened) {
            // The check is repeated until b opens or WaitLimitMs runs out.
            QTRY_VERIFY_WITH_TIMEOUT(view.isExpanded(bNode), test::WaitLimitMs());
        } else { // well past the moment the node would have opened
            // The multiplication comes before the division so an odd delay is not cut short: a
            // delay of 5 gives 15 / 2 = 7, where 5 / 2 * 3 would give 6.
            QTest::qWait(TExplorationTreeView::HoverExpandDelay * 3 / 2);
            QVERIFY(!view.isExpanded(bNode));
        }
    }

    void keysAreReported() {
        TExplorationTreeView& view = F->view;
        const QModelIndex aNode = F->model.IndexOf(F->a);
        view.setCurrentIndex(aNode);
        QSignalSpy deletes(&view, &TExplorationTreeView::DeletePressed);
        QSignalSpy enters(&view, &TExplorationTreeView::EnterPressed);
        struct Case {
            Qt::KeyboardModifiers modifiers;
            // shiftOnly is the second argument DeletePressed should carry.
            bool shiftOnly;
        };
        // Shift alone gives true, while no modifier and Shift with Ctrl both give false, so the
        // flag is set only when Shift is the one modifier held.
        for (const Case& c : {Case{Qt::NoModifier, false}, Case{Qt::ShiftModifier, true},
                              Case{Qt::ShiftModifier | Qt::ControlModifier, false}}) {
            QTest::keyClick(&view, Qt::Key_Delete, c.modifiers);
            // last() is the signal emitted by the key just pressed.
            QCOMPARE(deletes.last().at(0).value<QModelIndex>(), aNode);
            QCOMPARE(deletes.last().at(1).toBool(), c.shiftOnly);
        }
        // Each of the three presses emits exactly one signal.
        QCOMPARE(deletes.size(), 3);
        QTest::keyClick(&view, Qt::Key_Return);
        // Return and keypad Enter each emit EnterPressed once.
        QTest::keyClick(&view, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(enters.size(), 2);
        QCOMPARE(enters.last().at(0).value<QModelIndex>(), aNode);
    }

    void aRightClickSelectsBeforeTheMenu() {
        TExplorationTreeView& view = F->view;
        // The current index starts at the root, so a move to b can be seen.
        view.setCurrentIndex(F->model.RootNode());
        const QModelIndex bNode = F->model.IndexOf(F->b);
        QModelIndex selectedAtSignal;
        // The lambda runs while the signal is being emitted, so it records the current index at
        // that moment. A value of b shows the selection moved before the menu was asked for.
        connect(&view, &TExplorationTreeView::ContextMenuAt, this,
                [&](const QModelIndex&, const QPoint&) { selectedAtSignal = view.currentIndex(); });
        QSignalSpy menus(&view, &TExplorationTreeView::ContextMenuAt);
        const QPoint at = view.visualRect(bNode).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
        // The event goes to the viewport, which is where an item view receives mouse input; its
        // position is local to the viewport.
        QApplication::sendEvent(view.viewport(), &event);
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus.last().at(0).value<QModelIndex>(), bNode);
        QCOMPARE(selectedAtSignal, bNode);
        QVERIFY(view.selectionModel()->isSelected(bNode));
    }

    void aDoubleClickReportsAfterToggling() {
        TExplorationTreeView& view = F->view;
        const QModelIndex bNode = F->model.IndexOf(F->b);
        bool expandedAtSignal = false;
        connect(&view, &TExplorationTreeView::NodeDoubleClicked, this,
                [&](const QModelIndex& node) { expandedAtSignal = view.isExpanded(node); });
        QSignalSpy clicks(&view, &TExplorationTreeView::NodeDoubleClicked);
        const QPoint at = view.visualRect(bNode).center();
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(clicks.last().at(0).value<QModelIndex>(), bNode);
        // b started collapsed, so true here means the double-click toggled it before the signal
        // was emitted.
        QVERIFY(expandedAtSignal);
    }

    void labelsAreEditedOnlyWhereAllowed() {
        TExplorationTreeView& view = F->view;
        // The hook renames the folder and reports success, so a committed edit shows up in F->a's
        // name.
        F->model.SetRenameHook([](TFolderItem* folder, const QString& name) {
            folder->SetName(name);
            return true;
        });
        const QModelIndex aNode = F->model.IndexOf(F->a);
        view.setCurrentIndex(aNode);
        // Qt reports every refused programmatic edit.
        QTest::ignoreMessage(QtWarningMsg, "edit: editing failed");
        view.edit(aNode);
        // No SetCanEdit predicate has been installed yet, so the edit is refused.
        QVERIFY(!view.IsEditingLabel()); // no hook: never
        std::vector<QModelIndex> asked;
        view.SetCanEdit([&](const QModelIndex& node) {
            asked.push_back(node);
            // Only a may be edited, and every node the view asks about is recorded.
            return node == aNode;
        });
        QTest::ignoreMessage(QtWarningMsg, "edit: editing failed");
        view.edit(F->model.RootNode());
        QVERIFY(!view.IsEditingLabel());
        view.edit(aNode);
        QVERIFY(view.IsEditingLabel());
        // The open editor is a QLineEdit child of the view.
        auto* editor = view.findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("renamed"));
        // Return commits the text through the rename hook.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(F->a->GetName(), QStringLiteral("renamed"),
                                  test::WaitLimitMs()); // the delegate commits queued
        // The predicate was asked twice, once for the root and once for a; the first edit happened
        // before the predicate existed, so it was not counted.
        QCOMPARE(asked.size(), size_t(2));
    }

    void stateImagesTakeRoomLeftOfTheIcon() {
        auto* favourite = TItem::Create<TPreferredItem>("/srv/fav/", F->root.get());
        F->root->AddChild(favourite);
        // Both items have the same name, so their widths differ only by the state image.
        TFolderItem* plain = AddFolder(F->root.get(), "/srv/fav/");
        // The model rebuilds the root's rows so the two new children get indexes.
        F->model.RebuildChildren(F->model.RootNode());
        TExplorationTreeDelegate delegate;
        QStyleOptionViewItem option;
        option.initFrom(&F->view);
        QCOMPARE(delegate.sizeHint(option, F->model.IndexOf(favourite)).width() -
                     delegate.sizeHint(option, F->model.IndexOf(plain)).width(),
                 TExplorationTreeDelegate::kStateImageWidth);
        // The two images differ: filled for auto-explore, hollow without.
        QImage on(16, 16, QImage::Format_ARGB32), off(16, 16, QImage::Format_ARGB32);
        // Both images start fully transparent, so any pixel the painter sets shows up.
        on.fill(Qt::transparent);
        off.fill(Qt::transparent);
        {
            QPainter painter(&on);
            TExplorationTreeDelegate::PaintStateImage(&painter, on.rect(), 1);
        }
        {
            QPainter painter(&off);
            TExplorationTreeDelegate::PaintStateImage(&painter, off.rect(), 2);
        }
        QVERIFY(on != off);
        // A pixel near the centre of the filled image has been drawn.
        QVERIFY(on.pixelColor(8, 9).alpha() > 0);
        // The viewport, now holding the new rows, is painted and the image is thrown away, so this
        // only runs the painting code.
        F->view.viewport()->grab();
    }
};

QM_TEST_MAIN(ExplorationTreeViewTest)
#include "ExplorationTreeViewTest.moc"
