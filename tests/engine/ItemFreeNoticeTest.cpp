// The item-free notice reaches every holder of borrowed item references once per batch,
// and each holder drops exactly the items the batch frees, nothing more.
#include "ItemTreeSupport.h"
#include "core/ItemTestSupport.h"

#include "core/items/FileListFolderItem.h"
#include "core/items/ItemFreeNotifier.h"
#include "engine/duplicates/DuplicatesList.h"
#include "engine/search/Top100List.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qm {
namespace {

// The holders that exist today, each filled with the same items, and a plain listener
// that counts the notices.
class Holders {
  public:
    // The file list takes every item, folders included, while the duplicates list and top list
    // take only files; with Tree::All that gives 8, 6 and 6 entries.
    explicit Holders(const std::vector<TItem*>& items)
        : FList(TItem::Create<TFileListFolderItem>("Results", items)) {
        for (TItem* item : items) {
            if (!item->IsFile()) continue;
            FDuplicates.Add(item);
            FTop.Insert(item, false);
        }
        // The listener captures this; the destructor unsubscribes it before the members go, so no
        // notice can reach a destroyed Holders.
        FSubscription = ItemFreeNotifier::Subscribe([this](const TFreedItems&) { ++FNotices; });
    }
    ~Holders() { ItemFreeNotifier::Unsubscribe(FSubscription); }

    int Notices() const { return FNotices; }
    std::vector<TItem*> InFileList() const { return FList->GetItems(); }
    std::vector<TItem*> InDuplicates() const { return FDuplicates.Items(); }
    std::vector<TItem*> InTop100() const {
        // The top list is read by index, so the comparisons also check that order is kept.
        std::vector<TItem*> items;
        for (int i = 0; i < FTop.Count(); ++i)
            items.push_back(FTop.Item(i));
        return items;
    }

  private:
    Owned<TFileListFolderItem> FList;
    TDuplicatesList FDuplicates{kDupName, false};
    TTop100List FTop{false};
    int FSubscription = 0;
    int FNotices = 0;
};

std::vector<TItem*> Without(const std::vector<TItem*>& items, const std::set<TItem*>& gone) {
    // Keeps the surviving items in their original order, so the comparisons also catch any
    // reordering, not only missing items.
    std::vector<TItem*> kept;
    for (TItem* item : items)
        if (!gone.count(item)) kept.push_back(item);
    return kept;
}

// Every holder kept what it held before, in the same order, minus the freed items.
void ExpectDropped(const Holders& holders, const std::vector<TItem*>& listBefore,
                   const std::vector<TItem*>& duplicatesBefore, const std::vector<TItem*>& topBefore,
                   const std::set<TItem*>& gone, const std::string& what) {
    // Exactly one notice per batch, however many items it frees; a folder with a subtree still
    // counts as one.
    EXPECT_EQ(holders.Notices(), 1) << what;
    EXPECT_EQ(holders.InFileList(), Without(listBefore, gone)) << what;
    EXPECT_EQ(holders.InDuplicates(), Without(duplicatesBefore, gone)) << what;
    EXPECT_EQ(holders.InTop100(), Without(topBefore, gone)) << what;
}

// /r: files f1 f2 f3, folder sub (files s1 s2, folder deep with d1).
struct Tree {
    // The root files have sizes 10, 11 and 12. s1 and d1 reuse the names "f1" and "f2", so holders
    // must drop items by identity, not by name.
    Tree() : root(NewRootFolder("/r")) {
        for (const char* name : {"f1", "f2", "f3"})
            files.push_back(AddFileItem(root.get(), name, 10 + static_cast<int64_t>(files.size())));
        sub = AddFolderItem(root.get(), "sub");
        s1 = AddFileItem(sub, "f1", 20);
        s2 = AddFileItem(sub, "s2", 21);
        deep = AddFolderItem(sub, "deep");
        d1 = AddFileItem(deep, "f2", 30);
        root->RecomputeTotals();
    }
    // Everything a search would list: every file and both folders.
    std::vector<TItem*> All() const { return {files[0], files[1], files[2], sub, s1, s2, deep, d1}; }

    OwnedItem<TFileFolderItem> root;
    std::vector<TItem*> files;
    TFileFolderItem* sub;
    TItem* s1;
    TItem* s2;
    TFileFolderItem* deep;
    TItem* d1;
};

struct BatchCase {
    const char* what;
    // Frees a batch and answers which held items went with it.
    std::function<std::set<TItem*>(Tree&)> freeBatch;
};

TEST(TItemFreeNotice, EachBatchReachesEveryHolderOnceAndDropsExactlyItsItems) {
    const BatchCase cases[] = {
        {"files freed together",
         [](Tree& t) {
             std::vector<TItem*> batch = {t.files[0], t.files[2]};
             // The items are detached from their parent before they are freed, so the tree no
             // longer points at them.
             t.root->GetChildren().RemoveIf([&](TItem* i) { return i == batch[0] || i == batch[1]; });
             FreeItems(batch);
             return std::set<TItem*>(batch.begin(), batch.end());
         }},
        {"one file freed",
         [](Tree& t) {
             t.root->GetChildren().Remove(t.files[1]);
             FreeItem(t.files[1]);
             return std::set<TItem*>{t.files[1]};
         }},
        {"a folder emptied: it stays, everything below it goes",
         [](Tree& t) {
             // Clear frees the folder's children itself: sub stays in the tree and in every
             // holder.
             t.sub->Clear();
             return std::set<TItem*>{t.s1, t.s2, t.deep, t.d1};
         }},
        {"a folder freed with its subtree, and a file beside it",
         [](Tree& t) {
             std::vector<TItem*> batch = {t.sub, t.files[0]};
             t.root->GetChildren().RemoveIf([&](TItem* i) { return i == batch[0] || i == batch[1]; });
             FreeItems(batch);
             // Freeing sub also frees everything below it, so its four descendants join the
             // expected set.
             return std::set<TItem*>{t.sub, t.s1, t.s2, t.deep, t.d1, t.files[0]};
         }},
        {"a folder deep in the tree emptied",
         [](Tree& t) {
             t.deep->Clear();
             return std::set<TItem*>{t.d1};
         }},
    };
    for (const BatchCase& c : cases) {
        // Each case gets a fresh tree and holders, so the notice count starts at zero.
        Tree tree;
        Holders holders(tree.All());
        const std::vector<TItem*> list = holders.InFileList(), duplicates = holders.InDuplicates(),
                                  top = holders.InTop100();
        // The guards make sure every holder was really filled, so an empty holder cannot pass by
        // default.
        ASSERT_EQ(list.size(), 8u);
        ASSERT_EQ(duplicates.size(), 6u);
        ASSERT_EQ(top.size(), 6u);
        const std::set<TItem*> gone = c.freeBatch(tree);
        ExpectDropped(holders, list, duplicates, top, gone, c.what);
    }
}

TEST(TItemFreeNotice, AnEmptyBatchSendsNothing) {
    int notices = 0;
    const int id = ItemFreeNotifier::Subscribe([&](const TFreedItems&) { ++notices; });
    FreeItems({});
    // Clearing a folder with no children must not send a notice either.
    OwnedItem<TFileFolderItem> empty = NewRootFolder("/e");
    empty->Clear();
    ItemFreeNotifier::Unsubscribe(id);
    EXPECT_EQ(notices, 0);
}

// Refresh replaces every file item of the folder it refreshes and keeps its subfolders with
// their contents: one notice, and the holders keep exactly what the kept subfolder holds.
TEST(TItemFreeNotice, ARefreshSendsOneNoticeForEveryFileItReplaces) {
    ItemTables tables;
    ScratchFolder scratch;
    const std::filesystem::path dir = scratch.Path();
    std::filesystem::create_directories(dir / "kept");
    for (const char* name : {"a", "b", "c", "kept/inner"})
        std::ofstream(dir / name) << name;
    OwnedItem<TFileFolderItem> root = NewRootFolder(scratch.Path());
    ASSERT_TRUE(root->Explore());
    ASSERT_EQ(root->GetFileCount(), 4);
    // The file is deleted after the first explore, so the refresh meets a folder that has changed
    // under it.
    std::filesystem::remove(dir / "c");

    std::vector<TItem*> held;
    std::set<TItem*> gone;
    TItem* kept = root->FindChild(std::string_view("kept"));
    ASSERT_NE(kept, nullptr);
    // Every file child of the root is expected to go, a and b included, even though they are
    // unchanged on disk.
    for (TItem* child : root->GetChildren())
        if (child->IsFile()) gone.insert(child);
    held.assign(gone.begin(), gone.end());
    held.push_back(kept);
    // The kept subfolder and its inner file are held but must survive the refresh untouched.
    held.push_back(static_cast<TFolderItem*>(kept)->GetChild(0));
    Holders holders(held);
    const std::vector<TItem*> list = holders.InFileList(), duplicates = holders.InDuplicates(),
                              top = holders.InTop100();
    ASSERT_TRUE(root->Refresh());
    ExpectDropped(holders, list, duplicates, top, gone, "refresh");
    // Three files remain after the refresh: a, b and kept/inner.
    EXPECT_EQ(root->GetFileCount(), 3);
}

} // namespace
} // namespace qm
