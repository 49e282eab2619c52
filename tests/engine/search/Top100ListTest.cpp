/*
 * Tests the list that keeps the hundred biggest files. It is checked against a stable sort of a
 * generated tree in depth-first order, against direct inserts into a full list, against a list
 * that owns its items, and against items being freed while the list holds them.
 */
#include "ItemTreeSupport.h"

#include "core/items/ItemFreeNotifier.h"
#include "engine/search/Top100List.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace qm {
namespace {

TEST(TTop100List, EqualsTheHundredBiggestFilesOfAGeneratedTreeTiesInOrderMet) {
    std::mt19937 random(42);
    auto root = NewRootFolder("/r");
    std::vector<TItem*> met; // files in the order a depth-first walk meets them
    std::vector<TFolderItem*> folders{root.get()};
    for (int i = 0; i < 5000; ++i) {
        TFolderItem* parent = folders[random() % folders.size()];
        // About one step in ten adds a folder, so files end up spread over nested folders.
        if (random() % 10 == 0) {
            folders.push_back(AddFolderItem(parent, "d"));
            continue;
        }
        // Only 300 distinct sizes among thousands of files, so ties decide many places.
        AddFileItem(parent, "f", static_cast<int64_t>(random() % 300) * 1000003);
    }
    AddFolderItem(root.get(), "empty");
    // Children are pushed in reverse, so they come off the stack in order and the walk is
    // depth-first pre-order.
    std::vector<TItem*> stack{root.get()};
    while (!stack.empty()) {
        TItem* item = stack.back();
        stack.pop_back();
        if (!item->IsFolder()) {
            met.push_back(item);
            continue;
        }
        auto* folder = static_cast<TFolderItem*>(item);
        for (int i = folder->GetChildCount() - 1; i >= 0; --i)
            stack.push_back(folder->GetChild(i));
    }
    // The stable sort keeps walk order among equal sizes, so the list must keep the file it met
    // first when sizes tie.
    std::stable_sort(met.begin(), met.end(), [](TItem* a, TItem* b) { return a->GetSize() > b->GetSize(); });
    met.resize(100);

    TTop100List top(false);
    top.AddTree(root.get());
    ASSERT_EQ(top.Count(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(top.Item(i), met[static_cast<size_t>(i)]) << i;
    EXPECT_EQ(top.Item(100), nullptr);
    EXPECT_EQ(top.Item(-1), nullptr);
}

TEST(TTop100List, FullListRejectsTiesAndZeroBytesAndDropsTheSmallest) {
    auto root = NewRootFolder("/r");
    TTop100List top(false);
    std::vector<TItem*> files;
    for (int i = 0; i < 101; ++i)
        files.push_back(AddFileItem(root.get(), "same", 10));
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(top.Insert(files[static_cast<size_t>(i)], false));
    // When the list is full, a file no bigger than the smallest kept one is refused, so a tie does
    // not push out an earlier entry.
    EXPECT_FALSE(top.Insert(files[100], false));
    EXPECT_FALSE(top.Insert(AddFileItem(root.get(), "zero", 0), false));
    TItem* big = AddFileItem(root.get(), "big", 11);
    EXPECT_TRUE(top.Insert(big, false));
    EXPECT_EQ(top.Item(0), big);
    // Adding the size-11 file pushes out the last entry, files[99], so files[98] moves to the end.
    EXPECT_EQ(top.Item(99), files[98]);
    EXPECT_EQ(top.Count(), 100);

    TTop100List small(false);
    // A zero-byte file is refused only when the list is full; an empty list accepts it.
    EXPECT_TRUE(small.Insert(AddFileItem(root.get(), "zero", 0), false));
}

TEST(TTop100List, OwnedDroppedEntriesAreFreedAndFreedItemsLeaveTheList) {
    auto root = NewRootFolder("/r");
    {
        TTop100List owner(true);
        for (int i = 0; i < 105; ++i)
            owner.Insert(NewFileItem(nullptr, "own", i, false, 0), true);
        EXPECT_EQ(owner.Count(), 100);
        // Sizes 0 to 104 were inserted, so the kept hundred are sizes 104 down to 5.
        EXPECT_EQ(owner.Item(99)->GetSize(), 5);
    } // frees its entries; the sanitizer build checks that none leaks
    TTop100List top(false);
    TFolderItem* sub = AddFolderItem(root.get(), "sub");
    AddFileItem(sub, "a", 5);
    TItem* keep = AddFileItem(root.get(), "b", 3);
    top.AddTree(root.get());
    ASSERT_EQ(top.Count(), 2);
    root->GetChildren().Remove(sub);
    // Freeing the folder also frees sub/a, which leaves the list at once, so only b remains.
    FreeItem(sub);
    ASSERT_EQ(top.Count(), 1);
    EXPECT_EQ(top.Item(0), keep);
}

} // namespace
} // namespace qm
