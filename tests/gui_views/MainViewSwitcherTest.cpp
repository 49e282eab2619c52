// The main window's list views over a real list window: what each view keeps when the user
// moves between folders, which rows a folder shows, and the display unit commands.
#include "ViewTestItems.h"
#include "core/ItemTestSupport.h"

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/topitems/ComputerRootItem.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/LoadedItems.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/NetworkItems.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/list/ItemListModel.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewForm.h"
#include "gui/main/MainDisplayUnit.h"
#include "gui/main/MainViewSwitcher.h"

#include <QApplication>
#include <QHeaderView>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace qm {
namespace {

// Makes the one QApplication on its first call, which must exist before any widget is built. argc
// and argv are static because the application refers to them for as long as it lives.
QApplication& App() {
    static int argc = 1;
    static char name[] = "test_gui_views";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

using test::AddChild;
using test::AddFile;

// A tree as the window holds it: the root with the computer (one drive holding a folder), a
// manual root, a favourites root and a loaded root with two saved scans.
class MainViewSwitcherTest : public ::testing::Test {
  protected:
    // Order matters here: the application and the column list come before any widget or item that
    // uses them.
    void SetUp() override {
        App();
        CreateColumnList({});
        FRoot = TItem::Create<TRootItem>(std::string_view("Root"));
        FComputer = AddChild<TComputerRootItem>(FRoot, "My Computer");
        FDrive = AddChild<TLoadedDriveItem>(FComputer, "/data");
        FFolder = AddChild<TFileFolderItem>(FDrive, "docs");
        // Files are added in an order that is neither name nor size order (b 100, c 200, a 300),
        // so each sort gives a different row order: size descending is a, c, b and name ascending
        // is a, b, c.
        AddFile(FFolder, "b.txt", 100);
        AddFile(FFolder, "c.txt", 200);
        AddFile(FFolder, "a.txt", 300);
        FManual = AddChild<TManualRootItem>(FRoot, "My Manual Explorations");
        FFavorites = AddChild<TPreferredRootItem>(FRoot, "My Favorite Explorations");
        FLoaded = AddChild<TLoadedRootItem>(FRoot, "My Loaded Explorations");
        // Totals are recomputed once all the children are in place.
        FRoot->RecomputeTotals();

        FList = std::make_unique<TListViewForm>();
        FList->resize(800, 300);
        // The switcher works on the list it is given, so the list is built first and, in TearDown,
        // destroyed after it.
        FSwitcher = std::make_unique<TMainViewSwitcher>(FList.get());
        FSwitcher->InitDefaults();
        FSwitcher->InstallSortHook();
    }
    void TearDown() override {
        FSwitcher.reset();
        FList.reset();
        // The tree is freed only after the widgets that show its items are gone, and the column
        // list last.
        FreeItem(FRoot);
        FreeColumnList();
    }

    // Shows the folder as the window does when its node is selected: fill, then re-sort.
    void Select(TFolderItem* folder) {
        // The computer root is the only folder shown as a drive list, and every other folder goes
        // through ShowFolderContent. Resort then applies the sort key of the view just chosen.
        if (auto* computer = dynamic_cast<TComputerRootItem*>(folder))
            FSwitcher->ShowDriveList(computer);
        else
            FSwitcher->ShowFolderContent(folder);
        FList->Resort();
    }
    QHeaderView* Header() const { return FList->Tree()->header(); }
    // Finds the model column showing column id `id` by a linear search, giving -1 when the id is
    // not among the shown columns.
    int SectionOf(int32_t id) const {
        for (int section = 0; section < FList->Model()->columnCount(); ++section)
            if (FList->Model()->ColumnId(section) == id) return section;
        return -1;
    }
    // Emits the header's click signal directly, as a user's click on that column would.
    void ClickHeader(int32_t id) { emit Header()->sectionClicked(SectionOf(id)); }
    std::vector<TItem*> Rows() const { return FList->Model()->Items(); }

    ItemTables FTables;
    TRootItem* FRoot = nullptr;
    TComputerRootItem* FComputer = nullptr;
    TLoadedDriveItem* FDrive = nullptr;
    TFileFolderItem* FFolder = nullptr;
    TManualRootItem* FManual = nullptr;
    TPreferredRootItem* FFavorites = nullptr;
    TLoadedRootItem* FLoaded = nullptr;
    std::unique_ptr<TListViewForm> FList;
    std::unique_ptr<TMainViewSwitcher> FSwitcher;
};

TEST_F(MainViewSwitcherTest, DefaultsAreEachViewsOwn) {
    // Before any folder is shown, no view is current.
    EXPECT_EQ(FSwitcher->CurrentView(), -1);
    for (int view = 0; view < kMainViewCount; ++view) {
        SCOPED_TRACE("view " + std::to_string(view));
        const TMainViewDefaults& d = MainViewDefaults(view);
        const TColumnGroup columns(nullptr, QString(), {d.Columns.begin(), d.Columns.end()}, d.VisibleCount);
        // Views 2 and 3 share array 2, so that slot is checked twice, against the same defaults.
        EXPECT_EQ(FSwitcher->ViewColumns[static_cast<size_t>(d.ColumnArray)], columns.SaveToArray());
        EXPECT_EQ(FSwitcher->ViewSort[static_cast<size_t>(view)], d.SortCode);
    }
}

TEST_F(MainViewSwitcherTest, ViewOfEachKindOfFolder) {
    auto* network = AddChild<TNetworkContainerItem>(FRoot, "server", std::string("server"));
    auto* favorite = AddChild<TPreferredItem>(FFavorites, "/home/");
    const std::pair<const TItem*, int> cases[] = {
        {FComputer, kViewDrive},   {FRoot, kViewRoot},         {FLoaded, kViewLoad},
        {network, kViewNormal},    {FManual, kViewNormal},     {FFavorites, kViewNormal},
        {FDrive, kViewFileFolder}, {FFolder, kViewFileFolder}, {favorite, kViewFileFolder}};
    for (const auto& [item, view] : cases)
        EXPECT_EQ(MainViewOfFolder(item), view) << item->GetName().toStdString();
}

// The drive view keeps the order, widths and sort code the user gave it while another view
// was shown.
TEST_F(MainViewSwitcherTest, DriveViewKeepsItsLayoutAcrossAnotherView) {
    Select(FComputer);
    ASSERT_EQ(FSwitcher->CurrentView(), kViewDrive);
    EXPECT_EQ(FList->Columns()->Name, QStringLiteral("&Drive View"));
    // The user drags "Files" (9) before "Space Used" (11), widens "Type" (2) and sorts by
    // free space, descending.
    Header()->moveSection(Header()->visualIndex(SectionOf(kColFiles)), 1);
    Header()->resizeSection(SectionOf(kColType), 211);
    // The first click sorts the column ascending (2 × id) and the second click turns it descending
    // (2 × id + 1).
    ClickHeader(kColFreeSpace);
    ClickHeader(kColFreeSpace);
    ASSERT_EQ(FList->Columns()->SortKey, 2 * kColFreeSpace + 1);
    // Writes the header's order and widths into the column group before they are read back.
    FList->StoreColumns();
    const std::vector<int32_t> layout = FList->Columns()->SaveToArray();
    // After two leading values, the array holds an id and a width per column, so index 4 is the id
    // of the column at position 1.
    ASSERT_EQ(layout[2 + 2], kColFiles);

    // Leaving the drive view must save its layout into array 1 before the file/folder view takes
    // the list.
    Select(FDrive);
    EXPECT_EQ(FSwitcher->CurrentView(), kViewFileFolder);
    EXPECT_EQ(FList->Columns()->SortKey, MainViewDefaults(kViewFileFolder).SortCode);
    EXPECT_EQ(FSwitcher->ViewColumns[1], layout);

    Select(FComputer);
    EXPECT_EQ(FList->Columns()->SaveToArray(), layout);
    EXPECT_EQ(FList->Columns()->SortKey, 2 * kColFreeSpace + 1);
    EXPECT_EQ(FList->Model()->ColumnId(Header()->logicalIndex(1)), kColFiles);
    EXPECT_EQ(Header()->sectionSize(SectionOf(kColType)), 211);
    EXPECT_EQ(FList->Model()->ColumnId(1), kColFiles);
}

// Views 2 and 3 share their columns but not their sort codes.
TEST_F(MainViewSwitcherTest, RootAndManualViewsKeepTheirOwnSortCodes) {
    Select(FRoot);
    ASSERT_EQ(FSwitcher->CurrentView(), kViewRoot);
    // kColSize is 1, so this click gives code 2.
    ClickHeader(kColSize);
    ASSERT_EQ(FList->Columns()->SortKey, 2 * kColSize);
    Header()->resizeSection(SectionOf(kColFiles), 123);

    Select(FManual);
    ASSERT_EQ(FSwitcher->CurrentView(), kViewNormal);
    // The root view's code 2 is not carried over: the manual view starts at its own default of 3.
    EXPECT_EQ(FList->Columns()->SortKey, 2 * kColSize + 1); // the manual view's own default
    EXPECT_EQ(FList->Columns()->Width(kColFiles), 123);     // the shared columns
    ClickHeader(kColName);
    ASSERT_EQ(FList->Columns()->SortKey, 2 * kColName);

    Select(FRoot);
    // Each view gets back the sort code it had when it was left.
    EXPECT_EQ(FList->Columns()->SortKey, 2 * kColSize);
    Select(FManual);
    EXPECT_EQ(FList->Columns()->SortKey, 2 * kColName);
}

TEST_F(MainViewSwitcherTest, CodeWithoutComparatorSortsByNameAscending) {
    // A complete folder shows no placeholder row, so Rows holds only the three files.
    FFolder->SetComplete(true);
    Select(FFolder);
    ASSERT_EQ(FSwitcher->CurrentView(), kViewFileFolder);
    auto names = [this] {
        std::vector<std::string> out;
        for (TItem* item : Rows())
            out.push_back(item->GetName().toStdString());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "c.txt", "b.txt"})); // size, descending
    // kColPercentUsed is 17, and code 34 lies outside every range that the file/folder view
    // answers, so MainViewComparator falls back to name ascending.
    FList->Columns()->SortKey = 2 * kColPercentUsed; // a drive column: no item comparator here
    FList->Resort();
    EXPECT_EQ(names(), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
}

TEST_F(MainViewSwitcherTest, LoadViewSortsByExplorationDate) {
    // Names and dates are in different orders: by name the rows are a, b, c (newer, older,
    // middle).
    auto* older = AddChild<TFileRootItem>(FLoaded, "b.qmf", QStringLiteral("/tmp/b.qmf"));
    auto* newer = AddChild<TFileRootItem>(FLoaded, "a.qmf", QStringLiteral("/tmp/a.qmf"));
    auto* middle = AddChild<TFileRootItem>(FLoaded, "c.qmf", QStringLiteral("/tmp/c.qmf"));
    older->SetCreated(40000.5);
    newer->SetCreated(46000.25);
    middle->SetCreated(45000.0);
    Select(FLoaded);
    ASSERT_EQ(FSwitcher->CurrentView(), kViewLoad);
    EXPECT_EQ(Rows(), (std::vector<TItem*>{newer, older, middle})); // by name
    // Exploration Date is column 15, and code 30 sorts by creation date ascending: 40000.5,
    // 45000.0, 46000.25.
    ClickHeader(kColExplorationDate);
    EXPECT_EQ(Rows(), (std::vector<TItem*>{older, middle, newer}));
    ClickHeader(kColExplorationDate);
    EXPECT_EQ(Rows(), (std::vector<TItem*>{newer, middle, older}));
}

TEST_F(MainViewSwitcherTest, SavedArrayOfAnotherShapeIsIgnored) {
    const std::vector<int32_t> defaults = FSwitcher->ViewColumns[1];
    std::array<std::vector<int32_t>, kViewColumnArrayCount> stored;
    // TakeStoredColumns copies this array as given, but the drive view cannot load three columns
    // when its own list has sixteen.
    stored[1] = {3, 2, kColName, 90, kColSpaceUsed, 80, kColFiles, 70}; // three columns of sixteen
    stored[3] = {};                                                     // nothing stored
    FSwitcher->TakeStoredColumns(stored);
    EXPECT_EQ(FSwitcher->ViewColumns[1], stored[1]);
    // An empty stored array leaves that slot at its defaults.
    EXPECT_FALSE(FSwitcher->ViewColumns[3].empty());
    Select(FComputer);
    // Showing the drive view falls back to its defaults, with the default 8 visible columns.
    EXPECT_EQ(FList->Columns()->SaveToArray(), defaults);
    EXPECT_EQ(FList->Model()->columnCount(), MainViewDefaults(kViewDrive).VisibleCount);
}

TEST_F(MainViewSwitcherTest, StoreCurrentKeepsTheShownViewForTheSettings) {
    Select(FLoaded);
    Header()->resizeSection(SectionOf(kColSize), 177);
    ClickHeader(kColSize);
    // Saves the shown view's sort code and columns into ViewSort and ViewColumns.
    FSwitcher->StoreCurrent();
    EXPECT_EQ(FSwitcher->ViewSort[kViewLoad], 2 * kColSize);
    // Built from the load view's own columns and visible count, so that LoadFromArray accepts
    // array 3 as being of its shape.
    TColumnGroup stored(nullptr, QString(), {0, 15, 1, 9, 10, 7, 8}, 5);
    ASSERT_TRUE(stored.LoadFromArray(FSwitcher->ViewColumns[3]));
    EXPECT_EQ(stored.Width(kColSize), 177);
}

TEST_F(MainViewSwitcherTest, PlaceholderRowOnlyForFoldersThatCanStillBeExplored) {
    auto* network = AddChild<TNetworkContainerItem>(FRoot, "server", std::string("server"));
    auto* inLoaded = AddChild<TFileRootItem>(FLoaded, "x.qmf", QStringLiteral("/tmp/x.qmf"));
    auto* loadedFolder = AddChild<TFileFolderItem>(inLoaded, "sub");
    struct Case {
        TFolderItem* folder;
        bool placeholder;
    };
    const Case cases[] = {{FFolder, true},  {FDrive, false},  {FManual, false},      {FRoot, false},
                          {network, false}, {FLoaded, false}, {loadedFolder, false}, {FFavorites, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder->GetName().toStdString());
        // Every case other than the drive is incomplete, so a missing placeholder there comes from
        // the kind of folder, not from completeness.
        ASSERT_TRUE(c.folder == FDrive || !c.folder->IsComplete());
        FSwitcher->ShowFolderContent(c.folder);
        const std::vector<TItem*> rows = Rows();
        // The placeholder is one null row, placed first, on top of the real children.
        EXPECT_EQ(rows.size(), static_cast<size_t>(c.folder->GetChildCount() + (c.placeholder ? 1 : 0)));
        EXPECT_EQ(!rows.empty() && rows.front() == nullptr, c.placeholder);
    }
    FFolder->SetComplete(true);
    FSwitcher->ShowFolderContent(FFolder);
    // Once complete, the folder shows exactly its three files.
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(MainViewSwitcherTest, ChildTypesAreResolvedExceptUnderListsOfOwnedEntries) {
    // A type index of -1 means the item's type has not been resolved.
    auto* manualFile = AddFile(FManual, "m.txt", 1);
    Select(FManual);
    // Showing the manual list leaves its children unresolved.
    EXPECT_EQ(manualFile->GetTypeIndex(), -1);
    Select(FFolder);
    for (int i = 0; i < FFolder->GetChildCount(); ++i)
        EXPECT_NE(FFolder->GetChild(i)->GetTypeIndex(), -1);
    // A drive added after setup starts unresolved and is resolved by showing the drive list.
    auto* drive = AddChild<TLoadedDriveItem>(FComputer, "/srv");
    ASSERT_EQ(drive->GetTypeIndex(), -1);
    Select(FComputer);
    EXPECT_NE(drive->GetTypeIndex(), -1);
}

TEST_F(MainViewSwitcherTest, FavoritesShowTheirAutoExploreMarks) {
    auto* on = AddChild<TPreferredItem>(FFavorites, "/home/");
    auto* off = AddChild<TPreferredItem>(FFavorites, "/srv/");
    on->SetAutoExplore(true);
    Select(FFavorites);
    auto mark = [this](TItem* item) {
        return FList->Model()->index(FList->Model()->RowOf(item), 0).data(Qt::CheckStateRole);
    };
    EXPECT_EQ(mark(on), QVariant(Qt::Checked));
    EXPECT_EQ(mark(off), QVariant(Qt::Unchecked));
    // The auto-explore mark is shown as a check state, but the model does not make it
    // user-checkable.
    EXPECT_FALSE(FList->Model()->flags(FList->Model()->index(0, 0)) & Qt::ItemIsUserCheckable);
    // Any other list shows no marks, even of entries that have a state.
    AddChild<TPreferredItem>(FManual, "/opt/");
    Select(FManual);
    // No check state at all: an invalid QVariant, not Unchecked.
    EXPECT_FALSE(FList->Model()->index(0, 0).data(Qt::CheckStateRole).isValid());
}

TEST_F(MainViewSwitcherTest, FillingTellsWhichUnitToShow) {
    std::vector<bool> shown;
    // Each fill reports once which display unit applies: false for the drive list and true for any
    // folder list.
    FSwitcher->OnShowDisplayUnit = [&](bool forList) { shown.push_back(forList); };
    Select(FComputer);
    Select(FFolder);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

// "Megabytes" with the computer node selected changes only the drive list's unit.
TEST_F(MainViewSwitcherTest, UnitCommandsChangeTheSelectedListsUnit) {
    // Start values differ from every result below, so each change shows up.
    ColumnList->ListUnit = 1;
    ColumnList->DriveUnit = 3;
    // Unit1 to Unit4 set units 0 to 3. With the computer selected, Unit3 changes only DriveUnit,
    // to 2, and the call returns false.
    EXPECT_FALSE(ApplyUnitCommand(*ColumnList, FComputer, MainActionId::Unit3));
    EXPECT_EQ(ColumnList->DriveUnit, 2);
    EXPECT_EQ(ColumnList->ListUnit, 1);
    EXPECT_TRUE(ApplyUnitCommand(*ColumnList, FFolder, MainActionId::Unit4));
    EXPECT_EQ(ColumnList->ListUnit, 3);
    EXPECT_EQ(ColumnList->DriveUnit, 2);
    // With no selection the command applies to the list unit.
    EXPECT_TRUE(ApplyUnitCommand(*ColumnList, nullptr, MainActionId::Unit2));
    EXPECT_EQ(ColumnList->ListUnit, 1);
    // A command that is not a unit sets unit 0 (bytes) on the selected list.
    EXPECT_TRUE(ApplyUnitCommand(*ColumnList, FDrive, MainActionId::Options)); // not a unit: bytes
    EXPECT_EQ(ColumnList->ListUnit, 0);

    // true asks for the folder list's unit and false for the drive list's unit.
    EXPECT_EQ(DisplayUnitToShow(*ColumnList, true), 0);
    EXPECT_EQ(DisplayUnitToShow(*ColumnList, false), 2);
    const MainActionId units[] = {MainActionId::Unit1, MainActionId::Unit2, MainActionId::Unit3,
                                  MainActionId::Unit4};
    for (int shownUnit = 0; shownUnit < 4; ++shownUnit)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(IsUnitCommandChecked(units[i], shownUnit), i == shownUnit) << shownUnit << " " << i;
    EXPECT_FALSE(IsUnitCommandChecked(MainActionId::Options, 0));
}

} // namespace
} // namespace qm
