// The exploration tree's model over item trees built in memory and read from disk: rows of
// folders only, listing on opening, rebuilding, searching, the looks of hidden folders and
// favourites, and rows of freed folders.
#include "TreeTestSupport.h"

#include "core/items/FileItem.h"
#include "core/topitems/ManualItems.h"
#include "core/ui/MimeIconProvider.h"
#include "gui/tree/ExplorationTreeView.h"
#include "platform/LosslessText.h"

#include <QAbstractItemModelTester>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

// Every row below the node, depth first, as far as the model has worked rows out.
void CollectRows(TExplorationTreeModel& model, const QModelIndex& node, std::vector<QModelIndex>& rows) {
    for (int row = 0; row < model.rowCount(node); ++row) {
        const QModelIndex child = model.index(row, 0, node);
        rows.push_back(child);
        CollectRows(model, child, rows);
    }
}

// The disk folders explored whole, under a model checked by Qt's model tester. Nothing is
// left to list, and the tester (which asks for more rows from inside the model's own change
// notices) gets no listing to run.
struct ExploredDisk {
    DiskFolders disk;
    RootPtr root = disk.NewRoot();
    bool explored = root->Explore();
    TExplorationTreeModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
    ExploredDisk() {
        model.SetListingHook(nullptr);
        model.SetRoot(root.get());
    }
};

} // namespace

class ExplorationTreeModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ItemTables> FTables;

  private slots:
    void init() { FTables = std::make_unique<ItemTables>(); }
    void cleanup() { FTables.reset(); }

    void rowsAreTheFolderChildrenInTheirOrder() {
        ExploredDisk explored;
        RootPtr& root = explored.root;
        TExplorationTreeModel& model = explored.model;
        QVERIFY(explored.explored);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.ItemOf(model.RootNode()), root.get());

        std::vector<QModelIndex> rows;
        CollectRows(model, model.RootNode(), rows);
        QCOMPARE(rows.size(), size_t(7)); // alpha, one, deep, two, beta, .secret and café; no file
        for (const QModelIndex& row : rows)
            QVERIFY(model.ItemOf(row)->IsFolder());
        QStringList expected;
        for (const TItem* child : root->GetChildren())
            if (child->IsFolder()) expected << child->GetName();
        QCOMPARE(RowNames(model, model.RootNode()), expected);
        QVERIFY(!expected.contains(QStringLiteral("top.txt")));
    }

    void anUnlistedFolderOpensByListingOneLevel() {
        DiskFolders disk;
        RootPtr root = disk.NewRoot();
        TExplorationTreeModel model;
        std::vector<TFolderItem*> listed;
        model.SetListingHook([&](TFolderItem* folder) {
            listed.push_back(folder);
            TExplorationTreeModel::ListOneLevelBelow(folder);
        });
        model.SetRoot(root.get());
        TExplorationTreeView view;
        view.setModel(&model);
        view.resize(300, 400);

        const QModelIndex top = model.RootNode();
        QVERIFY(model.hasChildren(top)); // the expand button, before anything is read
        QCOMPARE(model.rowCount(top), 0);
        view.expand(top);
        QCOMPARE(listed, std::vector<TFolderItem*>{root.get()});
        QVERIFY(root->IsListed() && root->IsSubLevelListed());
        QCOMPARE(RowNames(model, top).size(), 4);
        QVERIFY(RowNames(model, top).contains(QStringLiteral("alpha")));

        // alpha was listed with its parent; opening it lists its children's level.
        const QModelIndex alpha = model.FindChildNode(top, root->FindChild(std::string_view("alpha")));
        QVERIFY(alpha.isValid());
        QCOMPARE(RowNames(model, alpha), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
        view.expand(alpha);
        QCOMPARE(listed.size(), size_t(2));
        const QModelIndex one = model.index(0, 0, alpha);
        QVERIFY(model.hasChildren(one));
        view.expand(one);
        QCOMPARE(RowNames(model, one), QStringList{QStringLiteral("deep")});
        // A listed folder without subfolders loses its expand button.
        const QModelIndex two = model.index(1, 0, alpha);
        QVERIFY(!model.hasChildren(two));
        // Opening again lists nothing more.
        view.collapse(alpha);
        view.expand(alpha);
        QCOMPARE(listed.size(), size_t(3));
        view.viewport()->grab();
    }

    void aNameThatIsNotUtf8ShowsLossily() {
        DiskFolders disk;
        RootPtr root = disk.NewRoot();
        root->ListLevel(false, true);
        TExplorationTreeModel model;
        model.SetRoot(root.get());
        const QStringList names = RowNames(model, model.RootNode());
        QVERIFY(names.contains(QStringLiteral("caf\uFFFD")));
        // Editing starts from the lossless text, which gives the odd byte back when encoded;
        // the item keeps its bytes.
        const QModelIndex cafe =
            model.FindChildNode(model.RootNode(), root->FindChild(std::string_view("caf\xE9")));
        QCOMPARE(LosslessEncode(cafe.data(Qt::EditRole).toString()), QByteArray("caf\xE9"));
        QCOMPARE(model.ItemOf(cafe)->GetNameUTF8(), std::string_view("caf\xE9"));
    }

    void rebuildingKeepsExpansionAndSelection() {
        RootPtr root = MakeListedRoot();
        TFolderItem* a = AddFolder(root.get(), "a");
        TFolderItem* b = AddFolder(root.get(), "b");
        AddFolder(b, "b1");
        AddFolder(root.get(), "c");
        root->AddChild(NewFileItem(root.get(), "file.txt", 5, false, 0));
        TExplorationTreeModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.SetRoot(root.get());
        TExplorationTreeView view;
        view.setModel(&model);
        view.expand(model.RootNode());
        QModelIndex bNode = model.IndexOf(b);
        view.expand(bNode);
        view.setCurrentIndex(bNode);
        QCOMPARE(RowNames(model, model.RootNode()), (QStringList{"a", "b", "c"}));

        // A folder added, one removed and freed, then a re-sort.
        AddFolder(root.get(), "0new");
        root->RemoveChild(a);
        FreeItem(a);
        QCOMPARE(RowNames(model, model.RootNode()), (QStringList{"b", "c"})); // the notice took a's row
        model.RebuildChildren(model.RootNode());
        QCOMPARE(RowNames(model, model.RootNode()), (QStringList{"b", "c", "0new"}));
        root->SortChildren();
        model.RebuildChildren(model.RootNode());
        QCOMPARE(RowNames(model, model.RootNode()), (QStringList{"0new", "b", "c"}));
        bNode = model.IndexOf(b);
        QCOMPARE(bNode.row(), 1);
        QVERIFY(view.isExpanded(bNode));
        QCOMPARE(view.currentIndex(), bNode);
        QCOMPARE(RowNames(model, bNode), QStringList{"b1"});

        // A folder appended gets its row at the end; a nested rebuild reaches open subfolders.
        TFolderItem* d = AddFolder(root.get(), "d");
        const QModelIndex dNode = model.AddChildNode(model.RootNode(), d);
        QCOMPARE(dNode.row(), 3);
        QCOMPARE(model.ItemOf(dNode), d);
        AddFolder(b, "b2");
        model.RebuildChildren(model.RootNode());
        QCOMPARE(RowNames(model, model.IndexOf(b)), (QStringList{"b1", "b2"}));

        // Removing a node before the item goes, and after.
        TFolderItem* c = static_cast<TFolderItem*>(root->FindChild(std::string_view("c")));
        model.RemoveNode(model.IndexOf(c));
        root->RemoveChild(c);
        FreeItem(c);
        const QPersistentModelIndex dKept = model.IndexOf(d);
        root->RemoveChild(d);
        FreeItem(d);
        QVERIFY(!dKept.isValid());
        model.RemoveNode(dKept);
        QCOMPARE(RowNames(model, model.RootNode()), (QStringList{"0new", "b"}));
        view.viewport()->grab();
    }

    void findingNodes() {
        RootPtr root = MakeListedRoot();
        TFolderItem* x = AddFolder(root.get(), "x");
        TFolderItem* x1 = AddFolder(x, "x1");
        TFolderItem* y = AddFolder(root.get(), "y");
        TFolderItem* y1 = AddFolder(y, "y1");
        TFolderItem* y2 = AddFolder(y1, "y2");
        TExplorationTreeModel model;
        model.SetRoot(root.get());
        const QModelIndex top = model.RootNode();

        QCOMPARE(model.FindChildNode(top, root.get()), top);
        QCOMPARE(model.ItemOf(model.FindChildNode(top, y)), y);
        QVERIFY(!model.FindChildNode(top, x1).isValid()); // not a direct child
        // Deep search goes only through rows already worked out.
        QVERIFY(!model.FindNodeDeep(top, x1).isValid());
        QCOMPARE(model.ItemOf(model.FindNodeDeep(top, x)), x);
        model.rowCount(model.FindChildNode(top, x));
        model.rowCount(model.FindChildNode(top, y));
        QCOMPARE(model.ItemOf(model.FindNodeDeep(top, x1)), x1);
        QCOMPARE(model.ItemOf(model.FindNodeDeep(top, y1)), y1);
        QVERIFY(!model.FindNodeDeep(top, y2).isValid());
        // IndexOf works the rows out along the way.
        const QModelIndex y2Node = model.IndexOf(y2);
        QCOMPARE(model.ItemOf(y2Node), y2);
        QCOMPARE(model.ItemOf(y2Node.parent()), y1);
        QCOMPARE(model.ItemOf(model.FindNodeDeep(top, y2)), y2);
        QVERIFY(!model.IndexOf(nullptr).isValid());
        // A file has no node.
        TFileItem* file = NewFileItem(x, "f.txt", 1, false, 0);
        x->AddChild(file);
        QVERIFY(!model.IndexOf(file).isValid());
        QVERIFY(!model.FindNodeDeep(top, file).isValid());
    }

    void hiddenFoldersAreGhostedAndFavouritesHaveStateImages() {
        RootPtr root = MakeListedRoot();
        AddFolder(root.get(), "plain");
        AddFolder(root.get(), ".hidden", kAttrDirectory | kAttrHidden);
        auto* on = TItem::Create<TPreferredItem>("/srv/on/", root.get());
        on->SetAutoExplore(true);
        root->AddChild(on);
        auto* off = TItem::Create<TPreferredItem>("/srv/off/", root.get());
        root->AddChild(off);
        TMimeIconProvider icons;
        IconManager->SetProvider(&icons);
        TExplorationTreeModel model;
        model.SetRoot(root.get());
        const QModelIndex top = model.RootNode();

        struct Case {
            int row;
            bool ghosted;
            QVariant state;
        };
        for (const Case& c : {Case{0, false, {}}, Case{1, true, {}}, Case{2, false, 1}, Case{3, false, 2}}) {
            const QModelIndex node = model.index(c.row, 0, top);
            QCOMPARE(node.data(kTreeGhostedRole).toBool(), c.ghosted);
            QCOMPARE(node.data(kTreeStateImageRole), c.state);
            QVERIFY(!node.data(Qt::DecorationRole).value<QIcon>().isNull());
        }
        const QImage plain =
            model.index(0, 0, top).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
        const QImage hidden =
            model.index(1, 0, top).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
        QVERIFY(plain != hidden);

        // The root shows the icon it is given.
        QPixmap red(16, 16);
        red.fill(Qt::red);
        model.SetRootIcon(QIcon(red));
        QCOMPARE(top.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage().pixel(8, 8),
                 QColor(Qt::red).rgb());
        IconManager->SetProvider(nullptr);
    }

    void updateNodeImagesResolvesUnknownIcons() {
        RootPtr root = MakeListedRoot();
        TFolderItem* folder = AddFolder(root.get(), "folder");
        TMimeIconProvider icons;
        IconManager->SetProvider(&icons);
        TExplorationTreeModel model;
        model.SetRoot(root.get());
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QCOMPARE(folder->GetIconIndex(), -1);
        model.UpdateNodeImages(model.IndexOf(folder));
        QVERIFY(folder->GetIconIndex() >= 0);
        QVERIFY(folder->GetOpenIconIndex() >= 0);
        QCOMPARE(changed.size(), 1);
        // One icon holds both forms: the view shows the open one on open rows.
        const QIcon icon = model.IndexOf(folder).data(Qt::DecorationRole).value<QIcon>();
        QCOMPARE(icon.pixmap(16, QIcon::Normal, QIcon::On).toImage(),
                 icons.Icon(folder->GetOpenIconIndex()).pixmap(16).toImage());
        QCOMPARE(icon.pixmap(16, QIcon::Normal, QIcon::Off).toImage(),
                 icons.Icon(folder->GetIconIndex()).pixmap(16).toImage());
        IconManager->SetProvider(nullptr);
    }

    void renamingGoesThroughTheHook() {
        RootPtr root = MakeListedRoot();
        TFolderItem* folder = AddFolder(root.get(), "old");
        TExplorationTreeModel model;
        model.SetRoot(root.get());
        const QModelIndex node = model.IndexOf(folder);
        QVERIFY(!(model.flags(node) & Qt::ItemIsEditable)); // no hook, no editing
        bool accept = false;
        model.SetRenameHook([&](TFolderItem* item, const QString& name) {
            if (accept) item->SetName(name);
            return accept;
        });
        QVERIFY(model.flags(node) & Qt::ItemIsEditable);
        QVERIFY(!model.setData(node, QStringLiteral("new"), Qt::EditRole));
        QCOMPARE(node.data().toString(), QStringLiteral("old"));
        accept = true;
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QVERIFY(model.setData(node, QStringLiteral("new"), Qt::EditRole));
        QCOMPARE(node.data().toString(), QStringLiteral("new"));
        QCOMPARE(changed.size(), 1);
    }

    // The view is open over the subtree and a row of it is selected when the subtree goes;
    // the sanitizer build fails here if anything still reads a freed folder.
    void aFreedSubtreeLeavesNothingBehind() {
        ExploredDisk explored;
        RootPtr& root = explored.root;
        TExplorationTreeModel& model = explored.model;
        QVERIFY(explored.explored);
        TExplorationTreeView view;
        view.setModel(&model);
        view.resize(300, 400);
        auto* alpha = static_cast<TFolderItem*>(root->FindChild(std::string_view("alpha")));
        auto* one = static_cast<TFolderItem*>(alpha->FindChild(std::string_view("one")));
        auto* deep = one->FindChild(std::string_view("deep"));
        view.expandAll();
        view.setCurrentIndex(model.IndexOf(deep));
        view.viewport()->grab();
        const size_t nodesBefore = model.NodeCount();

        root->RemoveChild(alpha);
        FreeItem(alpha);
        view.viewport()->grab();
        QVERIFY(!RowNames(model, model.RootNode()).contains(QStringLiteral("alpha")));
        QVERIFY(model.NodeCount() < nodesBefore);
        std::vector<QModelIndex> rows;
        CollectRows(model, model.RootNode(), rows);
        for (const QModelIndex& row : rows)
            QVERIFY(!row.data().toString().isEmpty());
        QVERIFY(!model.FindNodeDeep(model.RootNode(), one).isValid());

        // A cleared root keeps its row and loses the rest; a freed root leaves no row.
        root->Clear();
        QCOMPARE(model.rowCount(model.RootNode()), 0);
        view.viewport()->grab();
        root.reset();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.NodeCount(), size_t(0));
        view.viewport()->grab();
    }
};

QM_TEST_MAIN(ExplorationTreeModelTest)
#include "ExplorationTreeModelTest.moc"
