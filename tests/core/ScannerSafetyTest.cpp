// What the scanner must never read: a folder swapped for a symlink or for another folder
// between its listing and its entering, a folder replaced by a symlink before it is explored
// or refreshed on its own, and folders the exclusion list names. Hard links count per name.
#include "ItemTestSupport.h"
#include "ScannerTestSupport.h"

#include "core/scanning/ExcludeFolderList.h"
#include "core/scanning/FolderWalk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>

namespace qm {
namespace {

namespace fs = std::filesystem;

// The scratch tree: "victim" holds one small file, "outside" (beside the tree) a secret
// that must never be counted.
class ScannerSafety : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(Tree() / "victim" / "inner");
        WriteFile(Tree() / "victim" / "inner" / "own", 5);
        WriteFile(Tree() / "keep", 7);
        fs::create_directories(Outside() / "inner");
        WriteFile(Outside() / "inner" / "secret", 100000);
    }
    void TearDown() override { BeforeOpeningListedFolder = nullptr; }

    fs::path Tree() const { return fs::path(FScratch.Path()) / "tree"; }
    fs::path Outside() const { return fs::path(FScratch.Path()) / "outside"; }

    // Puts "outside" where `folder` was: as a symlink to it, or as the folder itself.
    void Swap(const fs::path& folder, bool asSymlink) const {
        fs::rename(folder, fs::path(FScratch.Path()) / "moved-away");
        if (asSymlink)
            fs::create_directory_symlink(Outside(), folder);
        else
            fs::rename(Outside(), folder);
    }

    ItemTables FTables;
    ScratchFolder FScratch;
};

TEST_F(ScannerSafety, AFolderSwappedBetweenListingAndEnteringIsLeftEmpty) {
    for (const bool asSymlink : {true, false}) {
        SCOPED_TRACE(asSymlink ? "symlink" : "another folder");
        RootPtr root = MakeRoot(Tree().string());
        bool swapped = false;
        BeforeOpeningListedFolder = [&](int, const std::string& name) {
            if (name != "victim" || swapped) return;
            swapped = true;
            Swap(Tree() / "victim", asSymlink);
        };
        ASSERT_TRUE(root->Explore());
        BeforeOpeningListedFolder = nullptr;
        ASSERT_TRUE(swapped);
        auto* victim = dynamic_cast<TFolderItem*>(root->FindChild(std::string_view("victim")));
        ASSERT_NE(victim, nullptr);
        EXPECT_EQ(victim->GetChildCount(), 0);
        EXPECT_EQ(root->GetSize(), 7);
        // Put everything back for the next case.
        if (asSymlink)
            fs::remove(Tree() / "victim");
        else
            fs::rename(Tree() / "victim", Outside());
        fs::rename(fs::path(FScratch.Path()) / "moved-away", Tree() / "victim");
    }
}

// A folder scanned earlier and replaced by a symlink since then (itself, or one of the
// folders above it) is not read through the link when explored, refreshed or listed on its
// own: nothing of the link's target shows up under its path.
TEST_F(ScannerSafety, AnExploredFolderReplacedByASymlinkIsNotFollowedLater) {
    struct Case {
        const char* replaced; // the folder on disk that becomes a symlink
        std::function<void(TFolderItem*)> operation;
    };
    const Case cases[] = {
        {"victim/inner", [](TFolderItem* f) { f->Explore(); }},
        {"victim/inner", [](TFolderItem* f) { f->Refresh(); }},
        {"victim/inner", [](TFolderItem* f) { f->ListLevel(true, false); }},
        {"victim", [](TFolderItem* f) { f->Explore(); }},
        {"victim", [](TFolderItem* f) { f->Refresh(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replaced);
        RootPtr root = MakeRoot(Tree().string());
        ASSERT_TRUE(root->Explore());
        auto* victim = static_cast<TFolderItem*>(root->FindChild(std::string_view("victim")));
        auto* inner = static_cast<TFolderItem*>(victim->FindChild(std::string_view("inner")));
        ASSERT_NE(inner, nullptr);
        fs::rename(Tree() / c.replaced, fs::path(FScratch.Path()) / "moved-away");
        // "outside" holds an "inner" too, so a path walked through the link would resolve.
        fs::create_directory_symlink(Outside(), Tree() / c.replaced);
        c.operation(std::string_view(c.replaced) == "victim" ? victim : inner);
        // Exploring "victim" again frees its old items: look "inner" up afresh.
        if (auto* innerNow = dynamic_cast<TFolderItem*>(victim->FindChild(std::string_view("inner")))) {
            EXPECT_EQ(innerNow->FindChild(std::string_view("secret")), nullptr);
        }
        EXPECT_LT(root->GetSize(), 100000);
        fs::remove(Tree() / c.replaced);
        fs::rename(fs::path(FScratch.Path()) / "moved-away", Tree() / c.replaced);
    }
}

// Excluded folders are shown but never entered, by an exploration and by a refresh that
// finds them new.
TEST_F(ScannerSafety, ExcludedFoldersStayEmptyInExploreAndRefresh) {
    TExcludeFolderList list;
    list.SetText(QStringLiteral("victim\nlater-SKIP"));
    list.SetActive(true);
    ExcludeFolderList = &list;
    RootPtr root = MakeRoot(Tree().string());
    const bool explored = root->Explore();
    fs::create_directories(Tree() / "later-skip" / "deep");
    WriteFile(Tree() / "later-skip" / "deep" / "f", 40);
    fs::create_directories(Tree() / "later-kept");
    WriteFile(Tree() / "later-kept" / "f", 3);
    const bool refreshed = root->Refresh();
    ExcludeFolderList = nullptr;
    ASSERT_TRUE(explored);
    ASSERT_TRUE(refreshed);
    for (const char* excluded : {"victim", "later-skip"}) {
        auto* folder = dynamic_cast<TFolderItem*>(root->FindChild(std::string_view(excluded)));
        ASSERT_NE(folder, nullptr) << excluded;
        EXPECT_EQ(folder->GetChildCount(), 0) << excluded;
    }
    EXPECT_EQ(root->GetSize(), 7 + 3);
}

// Each name of a hard-linked file is a file of its own, with the full size (du would count
// the inode once).
TEST_F(ScannerSafety, HardLinksAreCountedOncePerLink) {
    fs::create_hard_link(Tree() / "keep", Tree() / "victim" / "keep-again");
    RootPtr root = MakeRoot(Tree().string());
    ASSERT_TRUE(root->Explore());
    EXPECT_EQ(root->GetFileCount(), 3);
    EXPECT_EQ(root->GetSize(), 7 + 7 + 5);
}

} // namespace
} // namespace qm
