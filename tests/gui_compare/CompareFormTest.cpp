// The compare window on a real before-and-after compare: each view keeps its own columns and
// sort key, rows and tree nodes take their status colours, exports carry no date for the side
// an entry is missing from, and closing the window with a lister open frees everything.
#include "CompareTestSupport.h"
#include "EditionScope.h"

#include "Patience.h"
#include "core/scanning/ProgressManager.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "engine/columns/Column.h"
#include "gui/list/DisplayUnitIcon.h"
#include "gui/list/ListTreeView.h"
#include "gui/lister/QuietProgress.h"
#include "gui/tools/compare/CompareForm.h"
#include "gui/tools/compare/CompareListModel.h"
#include "gui/tools/compare/CompareListViewForm.h"
#include "gui/tools/compare/CompareSettings.h"
#include "gui/tools/compare/CompareTreeModel.h"
#include "platform/settings/Registry.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace qm {

class CompareFormTest : public QObject {
    Q_OBJECT

  private:
    // Finds the model column currently showing a column id, for HeaderClicked, which takes a
    // section; returns -1 when the column is not shown.
    static int SectionOf(TCompareListViewForm* list, int32_t id) {
        for (int column = 0; column < list->Model()->columnCount(); ++column)
            if (list->Model()->ColumnId(column) == id) return column;
        return -1;
    }

    // Reads the foreground colour of the first row with that UTF-8 name, in model column 1. A
    // missing row returns a fixed valid colour that equals none of the expected ones, so it fails
    // both the equality checks and the !isValid check.
    static QColor RowColor(TCompareListViewForm* list, const char* name) {
        TCompareListModel* model = list->Model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->Node(row)->GetNameUTF8() == name)
                return model->data(model->index(row, 1), Qt::ForegroundRole).value<QColor>();
        return QColor(1, 2, 3);
    }

  private slots:
    // The list switches between per-view column sets: View() is 1 with the root selected and 0
    // with a folder selected, and each view brings its own sort key and column order.
    void EachViewKeepsItsColumnsAndSortKey() {
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        TCompareFolderItem* top = test::CompareSetup::Top(*root);
        TCompareForm window;
        window.Setup(std::move(root));
        TCompareListViewForm* list = window.List();
        QCOMPARE(window.View(), 1);
        QCOMPARE(list->Columns()->SortKey, 400);
        QCOMPARE(list->Columns()->ColumnIdAt(2), 215);
        // The root view lists a single node.
        QCOMPARE(list->NodeCount(), 1);

        window.SelectNode(top);
        QCOMPARE(window.View(), 0);
        QCOMPARE(list->Columns()->SortKey, 450);
        QCOMPARE(list->Columns()->ColumnIdAt(2), 201);
        // The sort key changes only in the folder view's set.
        list->HeaderClicked(SectionOf(list, 201)); // size, ascending
        QCOMPARE(list->Columns()->SortKey, 402);
        // The folder view is narrowed to three visible columns; switching views must keep this
        // apart from the root view's 14.
        list->Columns()->SetVisibleCount(3);
        list->ApplyColumns();

        window.SelectNode(window.Root());
        QCOMPARE(list->Columns()->SortKey, 400);
        QCOMPARE(list->Columns()->VisibleCount(), 14);
        list->HeaderClicked(SectionOf(list, 200));
        QCOMPARE(list->Columns()->SortKey, 401);

        // Returning to either view restores its own sort key and visible count, so each set lives
        // on while the window is open.
        window.SelectNode(top);
        QCOMPARE(list->Columns()->SortKey, 402);
        QCOMPARE(list->Columns()->VisibleCount(), 3);
        window.SelectNode(window.Root());
        QCOMPARE(list->Columns()->SortKey, 401);

        // First sizes ascending in the folder view: "new" is absent from side 0 and goes first.
        window.SelectNode(top);
        QCOMPARE(std::string(list->Model()->Node(0)->GetNameUTF8()), std::string("new"));
        // Closing the window frees the compare tree, so Root() reads null.
        window.close();
        QVERIFY(!window.Root());

        // Sort keys are not stored: the next window starts again with Status and Name.
        std::unique_ptr<TCompareRootItem> again = setup.ChangedFolder();
        QVERIFY(again);
        TCompareFolderItem* againTop = test::CompareSetup::Top(*again);
        TCompareForm next;
        next.Setup(std::move(again));
        QCOMPARE(next.List()->Columns()->SortKey, 400);
        next.SelectNode(againTop);
        QCOMPARE(next.List()->Columns()->SortKey, 450);
        QCOMPARE(next.List()->Columns()->VisibleCount(), 3); // columns are stored
    }

    // The viewer's compare window keeps its values under the viewer's key; the main program's
    // key is neither read nor written.
    void TheViewerKeepsItsOwnValues() {
        // Runs as the viewer, so the compare window's settings go under ViewerProgramKey.
        test::EditionScope viewer(true);
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        {
            // The window lives in an inner scope, so it is closed and destroyed before the
            // registry is read.
            TCompareForm window;
            window.Setup(std::move(root));
            window.List()->Columns()->SetVisibleCount(5);
            window.List()->ApplyColumns();
            window.close();
        }
        TRegistry registry;
        QVERIFY(registry.OpenKeyReadOnly(QString(ViewerProgramKey) + "\\Compare"));
        QVERIFY(registry.ValueExists("Columns 1"));
        QVERIFY(registry.ValueExists("TreeViewWidth"));
        // The main program's key is checked for absence as a whole, not only its Compare subkey.
        QVERIFY(!registry.KeyExists(MainProgramKey));

        std::unique_ptr<TCompareRootItem> again = setup.ChangedFolder();
        QVERIFY(again);
        TCompareForm next;
        next.Setup(std::move(again));
        // The second window reads back the five visible columns from the viewer's key.
        QCOMPARE(next.List()->Columns()->VisibleCount(), 5);
    }

    void RowsAndNodesShowTheirStatusColours() {
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        TCompareFolderItem* top = test::CompareSetup::Top(*root);
        TCompareForm window;
        window.Setup(std::move(root));
        window.SelectNode(top);
        TCompareListViewForm* list = window.List();
        // Entries missing from one side ("gone", "old") are red, an added one ("new") green, and a
        // changed one ("grows") blue.
        QCOMPARE(RowColor(list, "gone"), QColor(0xFF, 0, 0));
        QCOMPARE(RowColor(list, "old"), QColor(0xFF, 0, 0));
        QCOMPARE(RowColor(list, "new"), QColor(0, 0x80, 0));
        QCOMPARE(RowColor(list, "grows"), QColor(0, 0, 0xFF));
        QCOMPARE(RowColor(list, "sub"), QColor(0, 0, 0xFF)); // a folder shows what changed below
        // An unchanged entry has no foreground colour, so the role yields an invalid QColor.
        QVERIFY(!RowColor(list, "same").isValid());
        TCompareTreeModel* tree = window.TreeModel();
        // The tree model maps a compare node to its index, so the top folder's children can be
        // scanned.
        const QModelIndex topIndex = tree->IndexOf(top);
        bool sawOld = false;
        for (int row = 0; row < tree->rowCount(topIndex); ++row) {
            const QModelIndex child = tree->index(row, 0, topIndex);
            if (child.data().toString() != QStringLiteral("old")) continue;
            sawOld = true;
            QCOMPARE(child.data(Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0, 0));
        }
        QVERIFY(sawOld);
        // Files are not in the tree.
        QCOMPARE(tree->rowCount(topIndex), 2);
    }

    void ExportsLeaveTheMissingSideEmpty() {
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        TCompareFolderItem* top = test::CompareSetup::Top(*root);
        TCompareForm window;
        window.Setup(std::move(root));
        window.SelectNode(top);
        TExportRequest asked;
        // The export callback is replaced so the request is captured instead of exporting
        // anything.
        window.Export = [&](QWidget*, const TExportRequest& request) {
            asked = request;
            return 1;
        };
        window.ExportRows();
        QCOMPARE(asked.Title, QStringLiteral("Compare File listing"));
        QCOMPARE(asked.Subtitle, top->GetFullPath());
        // One row for each of the top folder's six entries: same, grows, gone, new, old and sub.
        QCOMPARE(asked.Rows.size(), size_t(6));
        int checked = 0;
        for (const TColumnObject& row : asked.Rows) {
            auto* node = static_cast<TCompareItem*>(row.Row);
            // Pairs of the same column for the two sides; ids of 300 and up belong to side 1, the
            // rest to side 0.
            for (const int32_t id : {203, 303, 204, 304, 205, 305, 219, 319, 221, 321}) {
                const int side = id >= 300 ? 1 : 0;
                const QString text = ColumnList->GetText(id, row);
                // The string check runs for every entry and both sides, not only for missing
                // sides.
                QVERIFY2(!text.contains(QStringLiteral("1899")), qPrintable(text));
                if (!node->ExistsOn(side)) {
                    QVERIFY(text.isEmpty());
                    QVERIFY(!ColumnList->HasDate(id, row));
                    ++checked;
                }
            }
        }
        // Five ids per side, counted only on the side where the entry is missing: 3 entries × 5 =
        // 15.
        QCOMPARE(checked, 15); // "gone", "old" and "new" each miss a side
    }

    // Closing the window while a lister shows its nodes closes the lister first: under the
    // sanitizers, any touch of a freed node after the close is a failure.
    // A view rebuilt while the list has the focus selects its first row and names that row in
    // the status bar; the commands follow the tree's node, so Up stays off at the root.
    void RebuiltViewNamesItsSelectedRowAndUpStaysOffAtTheRoot() {
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        TCompareFolderItem* top = test::CompareSetup::Top(*root);
        TCompareForm window;
        window.Setup(std::move(root));
        window.show();
        // The window must be active for setFocus to move the focus, which the QTRY checks wait on.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, test::WaitLimitMs()));
        TCompareListViewForm* list = window.List();
        auto* listView = list->findChild<QTreeView*>();
        QVERIFY(listView);
        const struct {
            bool atRoot;
            bool listFocused;
            bool up;
        } cases[] = {{true, true, false}, {true, false, false}, {false, true, true}, {false, false, true}};
        for (const auto& c : cases) {
            const QByteArray name =
                QByteArray(c.atRoot ? "root" : "folder") + (c.listFocused ? ", list" : ", tree");
            window.SelectNode(c.atRoot ? window.Root() : top);
            (c.listFocused ? static_cast<QWidget*>(listView) : window.Tree())->setFocus();
            QTRY_VERIFY2_WITH_TIMEOUT(list->IsFocused() == c.listFocused, name, test::WaitLimitMs());
            // The selection is cleared first, so UpdateView has to choose the row itself.
            list->ClearSelection();
            window.UpdateView();
            QVERIFY2(window.Action(TCompareForm::Act::Up)->isEnabled() == c.up, name);
            if (!c.listFocused) {
                // With the tree focused, the status names the tree's node: the root caption, or
                // "Folder " plus the folder's name.
                QVERIFY2(window.StatusText(0) == (c.atRoot ? QStringLiteral("My Compare")
                                                           : QStringLiteral("Folder ") + top->GetName()),
                         name);
                continue;
            }
            // With the list focused, the rebuilt view selects exactly one row, and the two status
            // panels show its kind and name, then its status.
            QVERIFY2(list->SelectedCount() == 1, name);
            TCompareItem* row = list->FirstSelected();
            QVERIFY2(row, name);
            const QString kind = row->IsDrive()    ? QStringLiteral("Drive ")
                                 : row->IsFolder() ? QStringLiteral("Folder ")
                                                   : QStringLiteral("File ");
            QVERIFY2(window.StatusText(0) == kind + row->GetName(), name);
            QVERIFY2(window.StatusText(1) == row->GetStatusText(), name);
        }
    }

    // The tool bar's buttons have pictures, so "Button Label" off leaves pictures alone; the
    // Display button shows the unit in force.
    void ButtonLabelLeavesTheButtonsPictures() {
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        // The unit is set before Setup, so the Display button's picture is built from it.
        ColumnList->ListUnit = 2;
        TCompareForm window;
        window.Setup(std::move(root));
        // One trigger turns labels off; the check below confirms the action starts checked.
        window.Action(TCompareForm::Act::ButtonLabel)->trigger();
        QVERIFY(!window.Action(TCompareForm::Act::ButtonLabel)->isChecked());
        const auto* toolBar = window.findChild<QToolBar*>(QStringLiteral("ToolBar2"));
        int buttons = 0;
        for (const QToolButton* button : toolBar->findChildren<QToolButton*>()) {
            if (button->objectName() == QLatin1String("qt_toolbar_ext_button")) continue; // the bar's own
            ++buttons;
            QVERIFY2(!button->icon().isNull(), qPrintable(button->text()));
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
        }
        // Four buttons of the application's own, each with a picture and no label.
        QCOMPARE(buttons, 4);
        QCOMPARE(window.DisplayButton()->icon().pixmap(16).toImage(),
                 DisplayUnitIcon(2).pixmap(16).toImage());
    }

    // A stored place is taken back, moved onto the desktop when it lay off it, and written again.
    void TopAndLeftAreKeptOnTheDesktop_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<bool>("onDesktop");
        QTest::addRow("inside") << QPoint(30, 40) << true;
        QTest::addRow("before the desktop") << QPoint(-300, -20) << false;
        QTest::addRow("after the desktop") << QPoint(30000, 20000) << false;
    }
    void TopAndLeftAreKeptOnTheDesktop() {
        QFETCH(QPoint, stored);
        QFETCH(bool, onDesktop);
        test::CompareSetup setup;
        // The stored size and place are written before Setup, which reads them.
        WithRegistryKey(RegistryRoot::CurrentUser, CompareSettingsKey("Compare"), KeyAccess::Write,
                        [&](TRegistry& registry) {
                            registry.WriteInteger(QStringLiteral("Width"), 500);
                            registry.WriteInteger(QStringLiteral("Height"), 300);
                            registry.WriteInteger(QStringLiteral("Left"), stored.x());
                            registry.WriteInteger(QStringLiteral("Top"), stored.y());
                        });
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        TCompareForm window;
        window.Setup(std::move(root));
        const QRect desktop = window.screen()->availableGeometry();
        // Every row must end up fully inside the available desktop; only the "inside" row keeps
        // its stored place exactly.
        QVERIFY(desktop.contains(window.geometry()));
        if (onDesktop) QCOMPARE(window.pos(), stored);
        // The window is moved so the value written on close differs from both the stored and the
        // adjusted place.
        window.move(window.pos() + QPoint(5, 6));
        const QPoint moved = window.pos();
        window.close();
        WithRegistryKey(RegistryRoot::CurrentUser, CompareSettingsKey("Compare"), KeyAccess::Read,
                        [&](TRegistry& registry) {
                            QCOMPARE(registry.ReadInteger(QStringLiteral("Left")), moved.x());
                            QCOMPARE(registry.ReadInteger(QStringLiteral("Top")), moved.y());
                        });
    }

    // The tree taking the focus shows its node in the status bar; a double click on the root
    // keeps it open; the tree panel's own button closes the panel.
    void TheTreeShowsItsStatusKeepsItsRootAndCloses() {
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        TCompareForm window;
        window.Setup(std::move(root));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window, test::WaitLimitMs()));
        // The list's row is shown while the list has the focus.
        const QString rootCaption = window.Root()->Caption();
        window.List()->Tree()->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(window.List()->IsFocused(), test::WaitLimitMs());
        // Selecting every row in the focused list makes the status show rows instead of the root
        // caption.
        window.List()->SelectAll();
        window.UpdateView();
        QVERIFY(window.StatusText(0) != rootCaption);
        window.Tree()->setFocus();
        // Focus moves asynchronously, so the status is polled until the tree's node is shown.
        QTRY_COMPARE_WITH_TIMEOUT(window.StatusText(0), rootCaption, test::WaitLimitMs());

        const QModelIndex rootNode = window.TreeModel()->IndexOf(window.Root());
        QVERIFY(window.Tree()->isExpanded(rootNode));
        // A double click that would normally collapse the root must leave it expanded.
        QTest::mouseDClick(window.Tree()->viewport(), Qt::LeftButton, {},
                           window.Tree()->visualRect(rootNode).center());
        QVERIFY(window.Tree()->isExpanded(rootNode));

        // The panel's close button both hides the tree and unchecks the TreeView action.
        window.TreePanelCloseButton()->click();
        QVERIFY(!window.Tree()->isVisible());
        QVERIFY(!window.Action(TCompareForm::Act::TreeView)->isChecked());
    }

    // A sort asked for by a header click runs inside the "Sorting data..." window.
    void HeaderSortsRunInTheSortingWindow() {
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        // A real progress manager is installed globally, so a sort can open its window.
        TProgressManager progress;
        ProgressManager = &progress;
        // A static flag, reset on each run, so the capture-less comparator can record what it saw.
        static bool sortedInWindow;
        sortedInWindow = false;
        TCompareForm window;
        window.Setup(std::move(root));
        window.show();
        TCompareListViewForm* list = window.List();
        list->OnSort = [](TCompareListViewForm*, int) -> TCompareNodeCompare {
            return [](TCompareItem* a, TCompareItem* b) {
                // Records whether any comparison ran while the progress manager had a window open.
                sortedInWindow = sortedInWindow || (ProgressManager && ProgressManager->Form());
                return a->GetName().compare(b->GetName());
            };
        };
        window.SelectNode(test::CompareSetup::Top(*window.Root()));
        // Selecting the folder does not set the flag; only the header click below is expected to
        // sort inside the window.
        QVERIFY(!sortedInWindow);
        list->HeaderClicked(SectionOf(list, 200));
        // The global pointer is cleared before the local manager goes out of scope.
        ProgressManager = nullptr;
        QVERIFY(sortedInWindow);
    }

    void ClosingFreesTheTreeAndItsListers() {
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        TCompareFolderItem* top = test::CompareSetup::Top(*root);
        // The window is created on the heap because it is closed from inside the lister's callback
        // and deleted only at the end.
        auto* window = new TCompareForm;
        window->Setup(std::move(root));
        window->SelectNode(top);
        window->show();
        // The lister runs without its progress window, so no extra dialog interferes.
        window->ListerDialogs.Progress = RunWithoutProgressWindow;
        QPointer<TCompareFileListerForm> seen;
        int listed = 0;
        // seen tracks the lister through a QPointer, which turns null once the lister is
        // destroyed.
        window->OnListerCreated = [&](TCompareFileListerForm& lister) {
            seen = &lister;
            lister.OnBuilt = [&, window](TCompareFileListerForm& built) {
                listed = built.List()->NodeCount();
                // The close is queued instead of called directly, so it runs after OnBuilt returns
                // and not while the lister is still building.
                QTimer::singleShot(0, window, [window] { window->close(); });
            };
        };
        window->RunLister(top, TCompareFileListerForm::ModeFiles);
        QCOMPARE(listed, 8); // same, grows, gone, new, old/a, old/b, sub/deep/kept, sub/deep/added
        // RunLister returns only after the queued close has run, and the lister is gone by then.
        QVERIFY(seen.isNull());
        QVERIFY(!window->Root());
        // The window object still exists but holds no nodes, in either the list or the tree.
        QCOMPARE(window->List()->NodeCount(), 0);
        QCOMPARE(window->TreeModel()->rowCount(), 0);
        delete window;
    }
};

} // namespace qm

QM_TEST_MAIN(qm::CompareFormTest)
#include "CompareFormTest.moc"
