// The marks of folders that could not be read and of symbolic links, as the exploration tree
// and the item list show them: an overlay on the icon, the system's reason as a tool tip, and
// a link's own type in the list's columns.
#include "TreeTestSupport.h"

#include "core/items/FileItem.h"
#include "core/items/MimeTypeName.h"
#include "core/ui/MimeIconProvider.h"
#include "engine/columns/Column.h"
#include "gui/list/ItemListModel.h"

#include <QImage>
#include <QTest>

#include <cerrno>

using namespace qm;
using namespace qm::test;

namespace {

// The icon is rendered at 16 pixels so two indexes' icons can be compared pixel by pixel.
QImage IconImage(const QModelIndex& index) {
    return index.data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
}

} // namespace

class ItemMarksTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ItemTables> FTables;
    TMimeIconProvider FIcons;

  private slots:
    void init() {
        FTables = std::make_unique<ItemTables>();
        // Icons are requested from FIcons from here until cleanup clears the provider.
        IconManager->SetProvider(&FIcons);
        // All three real-icon switches are turned off before any icon is requested.
        IconManager->UseLocalRealIcon = IconManager->UseRemovableRealIcon = IconManager->UseNetworkRealIcon =
            false;
        CreateColumnList({});
    }
    // Cleanup undoes init in reverse: columns first, then the provider pointer, then the tables.
    void cleanup() {
        FreeColumnList();
        IconManager->SetProvider(nullptr);
        FTables.reset();
    }

    void treeAndListMarkUnreadableFoldersAndLinks() {
        RootPtr root = MakeListedRoot();
        AddFolder(root.get(), "plain");
        AddFolder(root.get(), "plain2");
        AddFolder(root.get(), "locked")->SetReadError(EACCES);
        // Rows 0 to 3 are two plain folders and two folders that failed with a different errno
        // each.
        AddFolder(root.get(), "broken")->SetReadError(EIO);
        TFileItem* file = NewFileItem(root.get(), "notes.txt", 10, false, 0);
        TFileItem* link = NewFileItem(root.get(), "notes-link.txt", 9, false, 0);
        // The two files differ in that only the second carries the reparse-point attribute.
        link->SetAttributes(kAttrReparsePoint);
        for (TItem* item : {static_cast<TItem*>(file), static_cast<TItem*>(link)})
            root->AddChild(item);

        TExplorationTreeModel tree;
        tree.SetRoot(root.get());
        TItemListModel list;
        list.SetColumns({{"Name", 0, kColName}, {"Type", 0, kColType}});
        // The list rows are the four folders in tree order, then the file at row 4 and the link at
        // row 5.
        list.SetItems(
            {root->GetChild(0), root->GetChild(1), root->GetChild(2), root->GetChild(3), file, link});

        const QString linkType = LinkTypeName();
        struct Case {
            int row;
            QString tip;
            bool marked;
        };
        // Each tool tip is "Could not be read: " followed by the system's message for that errno;
        // plain folders have an empty tip.
        const Case cases[] = {
            {0, {}, false},
            {1, {}, false},
            {2, "Could not be read: Permission denied", true},
            {3, "Could not be read: Input/output error", true},
        };
        // Row 0 is a plain folder, and its icon is the reference the others are compared with.
        const QImage folderIcon = IconImage(tree.index(0, 0, tree.RootNode()));
        for (const Case& c : cases) {
            const QModelIndex node = tree.index(c.row, 0, tree.RootNode());
            QCOMPARE(node.data(Qt::ToolTipRole).toString(), c.tip);
            // A folder counts as marked exactly when its icon differs from the plain folder's.
            QCOMPARE(IconImage(node) != folderIcon, c.marked);
            // Both list columns carry the same tool tip as the tree.
            for (int column = 0; column < 2; ++column)
                QCOMPARE(list.index(c.row, column).data(Qt::ToolTipRole).toString(), c.tip);
            QCOMPARE(IconImage(list.index(c.row, 0)) != IconImage(list.index(0, 0)), c.marked);
        }

        // A link: its own type, the file's icon with the link mark.
        QCOMPARE(list.index(5, 1).data().toString(), linkType);
        // Only the link shows the link type; the plain file does not.
        QVERIFY(list.index(4, 1).data().toString() != linkType);
        QVERIFY(IconImage(list.index(5, 0)) != IconImage(list.index(4, 0)));
        // A link has no read error, so it gets no tool tip.
        QVERIFY(list.index(5, 0).data(Qt::ToolTipRole).isNull());
    }
};

QM_TEST_MAIN(ItemMarksTest)
#include "ItemMarksTest.moc"
