/*
 * Builds a small tree under "/data" and checks ClipboardFileList. The tree has one subfolder
 * holding a file and one file at the top. The tests cover the paths and cut/copy mark the list
 * keeps and the GNOME clipboard text it builds. They also check that items freed from the tree
 * drop out of the list at once, and when HandOverTo moves a list's items to another list.
 */
#include "ItemTestSupport.h"
#include "OwnedItems.h"

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/shell/ClipboardFileList.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace qm {
namespace {

class ClipboardFileListTest : public testing::Test {
  protected:
    void SetUp() override {
        // FRoot owns the whole tree; FSub, FInSub and FTop are raw pointers into it that stay
        // usable only until a Clear frees their items.
        FRoot.reset(TItem::Create<TFileFolderItem>(std::string_view("/data"), nullptr));
        FSub = AddFolder(FRoot.get(), "sub");
        FInSub = AddFile(FSub, "in sub");
        // The name ends in a byte outside ASCII, so paths must keep raw bytes while the MIME text
        // has to percent-encode it.
        FTop = AddFile(FRoot.get(), "top\xff");
    }

    static TFileFolderItem* AddFolder(TFolderItem* folder, std::string_view name) {
        auto* child = TItem::Create<TFileFolderItem>(name, folder);
        folder->AddChild(child);
        return child;
    }
    static TFileItem* AddFile(TFolderItem* folder, std::string_view name) {
        TFileItem* file = NewFileItem(folder, name, 1, false, 0);
        folder->AddChild(file);
        return file;
    }

    ItemTables FTables;
    OwnedFolder FRoot;
    TFileFolderItem* FSub = nullptr;
    TFileItem* FInSub = nullptr;
    TFileItem* FTop = nullptr;
};

TEST_F(ClipboardFileListTest, KeepsPathsAndTheCutMark) {
    ClipboardFileList list;
    list.Set({FSub, FTop}, FileHandover::Move);
    EXPECT_EQ(list.Paths(), QByteArrayList({"/data/sub", "/data/top\xff"}));
    EXPECT_EQ(list.Handover(), FileHandover::Move);
    EXPECT_TRUE(list.Contains(FTop));
    const auto data = list.MakeMimeData();
    // For a Move the GNOME copied-files text starts with "cut", followed by one file URI per line
    // in the order the items were set.
    EXPECT_EQ(data->data(kGnomeCopiedFilesMime), "cut\nfile:///data/sub\nfile:///data/top%FF");
}

TEST_F(ClipboardFileListTest, FreedItemsLeaveTheListAtOnce) {
    ClipboardFileList list;
    list.Set({FInSub, FSub, FTop}, FileHandover::Copy);
    FSub->Clear(); // frees "in sub" only
    EXPECT_EQ(list.Items(), (std::vector<TItem*>{FSub, FTop}));
    EXPECT_EQ(list.Paths(), QByteArrayList({"/data/sub", "/data/top\xff"}));
    // Clearing the root frees the two remaining items; once the list is empty it also drops its
    // Copy mark and reports Unsaid.
    FRoot->Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.Paths().isEmpty());
    EXPECT_EQ(list.Handover(), FileHandover::Unsaid);
}

TEST_F(ClipboardFileListTest, HandsOverOnlyWhileStillOnTheClipboard) {
    ClipboardFileList closing, mainList, older;
    closing.Set({FTop}, FileHandover::Move);
    older.Set({FSub}, FileHandover::Copy);

    // The user copied something else since the cut: the other list keeps its own files.
    EXPECT_FALSE(closing.HandOverTo(older, false));
    EXPECT_EQ(older.Items(), std::vector<TItem*>{FSub});
    EXPECT_EQ(older.Handover(), FileHandover::Copy);

    // Passed true, the list hands over: the target takes the items with their Move mark, and the
    // source is left empty.
    EXPECT_TRUE(closing.HandOverTo(mainList, true));
    EXPECT_EQ(mainList.Items(), std::vector<TItem*>{FTop});
    EXPECT_EQ(mainList.Handover(), FileHandover::Move);
    EXPECT_TRUE(closing.IsEmpty());
    // The handed-over items are still watched by their new holder.
    FRoot->Clear();
    EXPECT_TRUE(mainList.IsEmpty());
}

} // namespace
} // namespace qm
