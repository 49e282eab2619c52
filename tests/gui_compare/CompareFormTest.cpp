// The compare window on a real before-and-after compare: each view keeps its own columns and
// sort key, rows and tree nodes take their status colours, exports carry no date for the side
// an entry is missing from, and closing the window with a lister open frees everything.
#include "CompareTestSupport.h"
#include "EditionScope.h"

#include "core/settings/SettingsKeys.h"
#include "platform/Registry.h"
#include "gui/lister/QuietProgress.h"
#include "gui/tools/compare/CompareForm.h"
#include "gui/tools/compare/CompareListModel.h"
#include "gui/tools/compare/CompareListViewForm.h"
#include "gui/tools/compare/CompareTreeModel.h"

#include <QApplication>
#include <QColor>
#include <QTest>
#include <QTimer>
#include <QTreeView>

namespace qm {

class CompareFormTest : public QObject {
    Q_OBJECT

  private:
    static int SectionOf(TCompareListViewForm* list, int32_t id) {
        for (int column = 0; column < list->Model()->columnCount(); ++column)
            if (list->Model()->ColumnId(column) == id) return column;
        return -1;
    }

    static QColor RowColor(TCompareListViewForm* list, const char* name) {
        TCompareListModel* model = list->Model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->Node(row)->GetNameUTF8() == name)
                return model->data(model->index(row, 1), Qt::ForegroundRole).value<QColor>();
        return QColor(1, 2, 3);
    }

  private slots:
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
        QCOMPARE(list->NodeCount(), 1);

        window.SelectNode(top);
        QCOMPARE(window.View(), 0);
        QCOMPARE(list->Columns()->SortKey, 450);
        QCOMPARE(list->Columns()->ColumnIdAt(2), 201);
        list->HeaderClicked(SectionOf(list, 201)); // size, ascending
        QCOMPARE(list->Columns()->SortKey, 402);
        list->Columns()->SetVisibleCount(3);
        list->ApplyColumns();

        window.SelectNode(window.Root());
        QCOMPARE(list->Columns()->SortKey, 400);
        QCOMPARE(list->Columns()->VisibleCount(), 14);
        list->HeaderClicked(SectionOf(list, 200));
        QCOMPARE(list->Columns()->SortKey, 401);

        window.SelectNode(top);
        QCOMPARE(list->Columns()->SortKey, 402);
        QCOMPARE(list->Columns()->VisibleCount(), 3);
        window.SelectNode(window.Root());
        QCOMPARE(list->Columns()->SortKey, 401);

        // First sizes ascending in the folder view: "new" is absent from side 0 and goes first.
        window.SelectNode(top);
        QCOMPARE(std::string(list->Model()->Node(0)->GetNameUTF8()), std::string("new"));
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
        test::EditionScope viewer(true);
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        {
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
        QVERIFY(!registry.KeyExists(MainProgramKey));

        std::unique_ptr<TCompareRootItem> again = setup.ChangedFolder();
        QVERIFY(again);
        TCompareForm next;
        next.Setup(std::move(again));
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
        QCOMPARE(RowColor(list, "gone"), QColor(0xFF, 0, 0));
        QCOMPARE(RowColor(list, "old"), QColor(0xFF, 0, 0));
        QCOMPARE(RowColor(list, "new"), QColor(0, 0x80, 0));
        QCOMPARE(RowColor(list, "grows"), QColor(0, 0, 0xFF));
        QCOMPARE(RowColor(list, "sub"), QColor(0, 0, 0xFF)); // a folder shows what changed below
        QVERIFY(!RowColor(list, "same").isValid());
        TCompareTreeModel* tree = window.TreeModel();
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
        window.Export = [&](QWidget*, const TExportRequest& request) {
            asked = request;
            return 1;
        };
        window.ExportRows();
        QCOMPARE(asked.Title, QStringLiteral("Compare File listing"));
        QCOMPARE(asked.Subtitle, top->GetFullPath());
        QCOMPARE(asked.Rows.size(), size_t(6));
        int checked = 0;
        for (const TColumnObject& row : asked.Rows) {
            auto* node = static_cast<TCompareItem*>(row.Row);
            for (const int32_t id : {203, 303, 204, 304, 205, 305, 219, 319, 221, 321}) {
                const int side = id >= 300 ? 1 : 0;
                const QString text = ColumnList->GetText(id, row);
                QVERIFY2(!text.contains(QStringLiteral("1899")), qPrintable(text));
                if (!node->ExistsOn(side)) {
                    QVERIFY(text.isEmpty());
                    QVERIFY(!ColumnList->HasDate(id, row));
                    ++checked;
                }
            }
        }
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
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        TCompareListViewForm* list = window.List();
        auto* listView = list->findChild<QTreeView*>();
        QVERIFY(listView);
        const struct {
            bool atRoot;
            bool listFocused;
            bool up;
        } cases[] = {{true, true, false}, {true, false, false}, {false, true, true}, {false, false, true}};
        for (const auto& c : cases) {
            const QByteArray name = QByteArray(c.atRoot ? "root" : "folder") + (c.listFocused ? ", list" : ", tree");
            window.SelectNode(c.atRoot ? window.Root() : top);
            (c.listFocused ? static_cast<QWidget*>(listView) : window.Tree())->setFocus();
            QTRY_VERIFY2(list->Focused() == c.listFocused, name);
            list->ClearSelection();
            window.UpdateView();
            QVERIFY2(window.Action(TCompareForm::Act::Up)->isEnabled() == c.up, name);
            if (!c.listFocused) {
                QVERIFY2(window.StatusText(0) == (c.atRoot ? QStringLiteral("My Compare") : QStringLiteral("Folder ") + top->GetName()), name);
                continue;
            }
            QVERIFY2(list->SelectedCount() == 1, name);
            TCompareItem* row = list->FirstSelected();
            QVERIFY2(row, name);
            const QString kind = row->IsDrive() ? QStringLiteral("Drive ") : row->IsFolder() ? QStringLiteral("Folder ") : QStringLiteral("File ");
            QVERIFY2(window.StatusText(0) == kind + row->GetName(), name);
            QVERIFY2(window.StatusText(1) == row->GetStatusText(), name);
        }
    }

    void ClosingFreesTheTreeAndItsListers() {
        test::CompareSetup setup;
        std::unique_ptr<TCompareRootItem> root = setup.ChangedFolder();
        QVERIFY(root);
        TCompareFolderItem* top = test::CompareSetup::Top(*root);
        auto* window = new TCompareForm;
        window->Setup(std::move(root));
        window->SelectNode(top);
        window->show();
        window->ListerDialogs.Progress = RunWithoutProgressWindow;
        QPointer<TCompareFileListerForm> seen;
        int listed = 0;
        window->OnListerCreated = [&](TCompareFileListerForm& lister) {
            seen = &lister;
            lister.OnBuilt = [&, window](TCompareFileListerForm& built) {
                listed = built.List()->NodeCount();
                QTimer::singleShot(0, window, [window] { window->close(); });
            };
        };
        window->RunLister(top, TCompareFileListerForm::ModeFiles);
        QCOMPARE(listed, 8); // same, grows, gone, new, old/a, old/b, sub/deep/kept, sub/deep/added
        QVERIFY(seen.isNull());
        QVERIFY(!window->Root());
        QCOMPARE(window->List()->NodeCount(), 0);
        QCOMPARE(window->TreeModel()->rowCount(), 0);
        delete window;
    }
};

} // namespace qm

QTEST_MAIN(qm::CompareFormTest)
#include "CompareFormTest.moc"
