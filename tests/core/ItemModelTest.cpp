/*
 * Tests the in-memory tree of scanned files and folders. Folders come from TItem::Create and files
 * from NewFileItem, which picks the file class by size and sparseness, and AddChild then links
 * each one to its parent. Folder totals add up their children with saturating sums, so giant
 * sparse files cap at INT64_MAX instead of wrapping. Hash extensions hide behind a marker in the
 * icon index, free notices let file-list folders drop freed items, and CanDo decides which of 16
 * commands each kind of item allows. Owned holds each root, and ItemTables is built where type
 * names or extensions are looked up.
 */
#include "ItemTestSupport.h"
#include "OwnedItems.h"

#include "TopItemFixtures.h"
#include "core/items/FileItem.h"
#include "core/items/FileListFolderItem.h"
#include "core/items/FolderItem.h"
#include "core/items/ItemExtension.h"
#include "core/items/ItemFreeNotifier.h"
#include "core/items/MimeTypeName.h"
#include "core/items/SaturatingSum.h"
#include "core/topitems/TopItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace qm {
namespace {

// A plain folder tree root with the cluster size tests ask for.
class TestRoot : public TFolderItem {
  public:
    explicit TestRoot(int32_t cluster) : TFolderItem(nullptr), FCluster(cluster) {}
    int32_t GetClusterSize() const override { return FCluster; }

  private:
    int32_t FCluster;
};

// NewFileItem is given the parent, but the file is only among the folder's children after
// AddChild. The false, 0 pair means not sparse, with no separate allocated size.
TFileItem* AddFile(TFolderItem* folder, std::string_view name, int64_t size) {
    TFileItem* file = NewFileItem(folder, name, size, false, 0);
    folder->AddChild(file);
    return file;
}

TFileFolderItem* AddFolder(TFolderItem* folder, std::string_view name) {
    auto* child = TItem::Create<TFileFolderItem>(name, folder);
    folder->AddChild(child);
    return child;
}

TEST(ItemModel, ItemClassesStayWithinTheMemoryBudget) {
    // TItem must stay exactly 64 bytes and the file classes within their bounds, so any layout
    // change that grows an item fails here.
    EXPECT_EQ(sizeof(TItem), 64u);
    EXPECT_LE(sizeof(TFileItem4), 72u);
    EXPECT_LE(sizeof(TCompressedFileItem8), 80u);
}

TEST(ItemModel, FileClassFollowsTheSizeAndSizesAreExact) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/data", 4096));
    // 3,000,000,000 is above INT32_MAX yet still gets TFileItem4, while 5,000,000,000, which is
    // above 2^32, gets TFileItem8. Both sizes must read back exactly.
    TFileItem* three = AddFile(root.get(), "three", 3000000000LL);
    TFileItem* five = AddFile(root.get(), "five", 5000000000LL);
    EXPECT_NE(dynamic_cast<TFileItem4*>(three), nullptr);
    EXPECT_NE(dynamic_cast<TFileItem8*>(five), nullptr);
    EXPECT_EQ(three->GetSize(), 3000000000LL);
    EXPECT_EQ(five->GetSize(), 5000000000LL);
    // For a sparse file the fifth argument becomes the allocated size, here 1 GiB, and its slack
    // is 0 rather than a negative difference.
    TFileItem* sparse = NewFileItem(root.get(), "sparse", 5000000000LL, true, 1073741824LL);
    root->AddChild(sparse);
    EXPECT_NE(dynamic_cast<TCompressedFileItem8*>(sparse), nullptr);
    EXPECT_EQ(sparse->GetAllocatedSize(), 1073741824LL);
    EXPECT_EQ(sparse->GetSlack(), 0);
}

TEST(ItemModel, AllocatedSizeAndSlackFollowTheClusterSize) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/data", 4096));
    TFileItem* one = AddFile(root.get(), "one", 1);
    TFileItem* even = AddFile(root.get(), "even", 8192);
    // With 4096-byte clusters, 1 byte rounds up to 4096 with slack 4095, and 8192 is two whole
    // clusters with slack 0.
    EXPECT_EQ(one->GetAllocatedSize(), 4096);
    EXPECT_EQ(one->GetSlack(), 4095);
    EXPECT_EQ(even->GetAllocatedSize(), 8192);
    EXPECT_EQ(even->GetSlack(), 0);
    // With cluster size 0 there is no rounding, so allocated size equals size, and a zero-size
    // file reports a slack percent of 0.
    Owned<TestRoot> noClusters(TItem::Create<TestRoot>("/x", 0));
    EXPECT_EQ(AddFile(noClusters.get(), "f", 10)->GetAllocatedSize(), 10);
    EXPECT_EQ(AddFile(noClusters.get(), "z", 0)->GetSlackPercent(), 0);
}

TEST(ItemModel, TotalsCountOnlyFoldersThatHoldSomethingOrAreComplete) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/data", 1));
    TFileFolderItem* listedA = AddFolder(root.get(), "a");
    TFileFolderItem* listedB = AddFolder(root.get(), "b");
    listedA->SetListed(true);
    listedB->SetListed(true);
    root->RecomputeTotals();
    // Folders that are listed but empty, and not complete, are not counted.
    EXPECT_EQ(root->GetFolderCount(), 0);
    listedB->SetComplete(true);
    TFileFolderItem* deep = AddFolder(listedA, "deep");
    AddFile(deep, "f", 100);
    AddFile(root.get(), "g", 5);
    // Now a holds a folder, b is complete and deep holds a file, giving 3 folders. The files f
    // (100) and g (5) give 2 files and 105 bytes, so a's share of its parent is 100*100/105, about
    // 95.24 percent.
    root->RecomputeFromTop();
    EXPECT_EQ(root->GetFolderCount(), 3); // a (has a folder), b (complete), deep (has a file)
    EXPECT_EQ(root->GetFileCount(), 2);
    EXPECT_EQ(root->GetSize(), 105);
    EXPECT_EQ(listedA->GetSize(), 100);
    EXPECT_TRUE(root->HasData()); // completing b marked its ancestors
    EXPECT_DOUBLE_EQ(listedA->GetPercentOfParent(), 100.0 * 100 / 105);
}

TEST(ItemModel, TotalsOfSparseGiantsStopAtTheLargestSize) {
    // A sparse file may claim 2^63-1 bytes; a folder of two such files, and the folders above
    // it, keep the largest size instead of wrapping negative.
    constexpr int64_t kMax = INT64_MAX;
    Owned<TestRoot> root(TItem::Create<TestRoot>("/data", 4096));
    TFileFolderItem* sub = AddFolder(root.get(), "sub");
    AddFile(sub, "a", kMax);
    AddFile(sub, "b", kMax);
    TFileItem* packed = NewFileItem(sub, "c", kMax, true, kMax);
    sub->AddChild(packed);
    AddFile(root.get(), "small", 10);
    // Each of a, b and c claims INT64_MAX, so any plain sum would wrap. sub stays at INT64_MAX,
    // and so does root after adding small's 10. The file count of 4 is a, b, c and small.
    root->RecomputeTotals();
    for (const TFolderItem* folder :
         {static_cast<TFolderItem*>(sub), static_cast<TFolderItem*>(root.get())}) {
        EXPECT_EQ(folder->GetSize(), kMax) << folder->GetNameUTF8();
        EXPECT_EQ(folder->GetAllocatedSize(), kMax) << folder->GetNameUTF8();
        EXPECT_EQ(folder->GetCompressedSize(), kMax) << folder->GetNameUTF8();
    }
    EXPECT_EQ(root->GetFileCount(), 4);
    // The allocated size of one such file rounds up to a cluster it cannot name.
    EXPECT_EQ(sub->GetChild(0)->GetAllocatedSize(), kMax);
}

// The cases are an ordinary sum, two that clamp at INT64_MAX, one that clamps at INT64_MIN, and
// INT64_MAX plus -1, which shows that negatives still subtract. Each case goes through both the
// returning form and the in-place form.
TEST(ItemModel, SaturatingSumStopsAtEitherEnd) {
    const struct {
        int64_t total, value, sum;
    } cases[] = {{1, 2, 3},
                 {INT64_MAX, 1, INT64_MAX},
                 {INT64_MAX - 1, INT64_MAX, INT64_MAX},
                 {INT64_MIN, -1, INT64_MIN},
                 {INT64_MAX, -1, INT64_MAX - 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(SaturatingAdd(c.total, c.value), c.sum) << c.total << " + " << c.value;
        int64_t total = c.total;
        AddSaturated(total, c.value);
        EXPECT_EQ(total, c.sum);
    }
    // The template also works for unsigned types: UINT64_MAX - 1 plus 5 stops at UINT64_MAX.
    EXPECT_EQ(SaturatingAdd<uint64_t>(UINT64_MAX - 1, 5), UINT64_MAX);
}

TEST(ItemModel, FolderDatesComeFromTheNewestFileOnceExplored) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/data", 1));
    TFileFolderItem* folder = AddFolder(root.get(), "f");
    folder->SetModified(100);
    AddFile(AddFolder(folder, "sub"), "new", 1)->SetModified(200);
    // Before exploration finishes, the folder reports its own date of 100.
    EXPECT_EQ(folder->GetModified(), 100);
    folder->SetComplete(true);
    // Only once f and sub are both complete does f take 200, the date of the newest file two
    // levels down.
    static_cast<TFolderItem*>(folder->GetChild(0))->SetComplete(true);
    EXPECT_EQ(folder->GetModified(), 200);
}

TEST(ItemModel, ExtensionHidesTheMarkerAndRestoresIndices) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/data", 1));
    TFileItem* file = AddFile(root.get(), "f.bin", 1);
    file->SetIconIndex(12);
    file->SetTypeIndex(3);
    auto* md5 = new TMD5ItemExtension;
    file->AttachExtension(md5);
    // While an extension is attached, the raw icon index holds kExtensionMarker, yet the icon and
    // type getters still return 12 and 3, so those indices are kept aside.
    EXPECT_EQ(file->GetRawIconIndex(), kExtensionMarker);
    EXPECT_EQ(file->GetIconIndex(), 12);
    EXPECT_EQ(file->GetTypeIndex(), 3);
    EXPECT_EQ(file->GetExtension(), md5);
    file->AttachExtension(new TCRCItemExtension); // replaces (and frees) the first
    EXPECT_EQ(file->GetTypeIndex(), 3);
    file->DetachExtension();
    // After detaching, the raw icon index is 12 again.
    EXPECT_EQ(file->GetRawIconIndex(), 12);
    EXPECT_EQ(file->GetTypeIndex(), 3);
    EXPECT_EQ(file->GetExtension(), nullptr);
    // This one is left attached so that freeing the tree also frees it.
    file->AttachExtension(new TDupMD5CRCItemExtension); // freed with the item
}

TEST(ItemModel, HashTextsAreEmptyUntilComputed) {
    // A default-constructed extension gives empty texts.
    TMD5CRCItemExtension extension;
    EXPECT_EQ(extension.GetCRCString(), QString());
    EXPECT_EQ(extension.GetMD5String(), QString());
    extension.CRC = 0xCBF43926u;
    extension.MD5[15] = 0xAB;
    // Once set, the CRC prints as eight uppercase hex digits and the MD5 as 32, with byte 15 as
    // the last pair.
    EXPECT_EQ(extension.GetCRCString(), QStringLiteral("CBF43926"));
    EXPECT_EQ(extension.GetMD5String(), QStringLiteral("000000000000000000000000000000AB"));
}

TEST(ItemModel, NamesAreRawBytesAndPathsFollowTheirRoot) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/data/", 1));
    // The byte 0xE9 alone is not valid UTF-8. The UTF-8 getters return the raw bytes unchanged,
    // and the full path is joined byte for byte.
    const std::string latin1("caf\xe9", 4);
    TFileFolderItem* sub = AddFolder(root.get(), latin1);
    TFileItem* file = AddFile(sub, "x.txt", 1);
    EXPECT_EQ(sub->GetNameUTF8(), latin1);
    EXPECT_EQ(file->GetFullPathUTF8(), "/data/" + latin1 + "/x.txt");
    // The QString forms show U+FFFD in place of the bad byte.
    EXPECT_EQ(sub->GetName(), QString::fromUtf8("caf\xef\xbf\xbd")); // shown with a replacement character
    // The root's own trailing separator is not doubled, and a folder's relative path starts and
    // ends with a separator.
    EXPECT_EQ(sub->GetRelativePath(root.get()), QString::fromUtf8("/caf\xef\xbf\xbd/"));

    // Under a root written with backslashes, paths below it use backslashes too.
    Owned<TestRoot> windows(TItem::Create<TestRoot>("C:\\Data\\", 1));
    TFileFolderItem* winSub = AddFolder(windows.get(), "Sub");
    EXPECT_EQ(winSub->GetFullPath(), QStringLiteral("C:\\Data\\Sub\\"));
    EXPECT_EQ(winSub->GetRelativePath(windows.get()), QStringLiteral("\\Sub\\"));
}

TEST(ItemModel, RenameMovesLongNamesToTheHeapAndBack) {
    ItemTables tables;
    Owned<TestRoot> root(TItem::Create<TestRoot>("/r", 1));
    TFileItem* file = AddFile(root.get(), "a", 1);
    const std::string longName(300, 'x');
    // A 300-byte name must read back whole, and shortening it to 5 bytes must too.
    file->SetNameUTF8(longName);
    EXPECT_EQ(file->GetNameUTF8(), longName);
    file->SetNameUTF8(file->GetNameUTF8().substr(0, 5));
    EXPECT_EQ(file->GetNameUTF8(), "xxxxx");
    // Rename takes a QString and keeps the case of the extension.
    file->Rename(QStringLiteral("renamed.TXT"));
    EXPECT_EQ(file->GetTypeExtension(), QStringLiteral(".TXT"));
}

// A link's type is the link type, but its name has an extension like any file's: it is counted
// and sorted with the files of that extension.
TEST(ItemModel, ALinkHasTheExtensionOfItsName) {
    ItemTables tables;
    Owned<TestRoot> root(TItem::Create<TestRoot>("/r", 1));
    TFileItem* file = AddFile(root.get(), "a.gz", 1);
    TFileItem* link = AddFile(root.get(), "b.gz", 1);
    link->SetAttributes(kAttrReparsePoint);
    TFileItem* bare = AddFile(root.get(), "c", 1);
    bare->SetAttributes(kAttrReparsePoint);
    EXPECT_EQ(link->GetTypeName(), LinkTypeName());
    EXPECT_EQ(link->GetTypeExtension(), QStringLiteral(".gz"));
    EXPECT_EQ(link->GetExtensionRank(), file->GetExtensionRank());
    EXPECT_GE(link->GetExtensionRank(), 0);
    // A link with no extension in its name has the same type extension as a plain file with none.
    EXPECT_EQ(bare->GetTypeExtension(), AddFile(root.get(), "d", 1)->GetTypeExtension());
}

TEST(ItemModel, FindChildComparesExactBytes) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/r", 1));
    TFileFolderItem* docs = AddFolder(root.get(), "docs");
    // The byte-view lookup is exact, so "Docs" does not find "docs". The QString overload finds
    // it.
    EXPECT_EQ(root->FindChild(std::string_view("Docs")), nullptr);
    EXPECT_EQ(root->FindChild(QStringLiteral("docs")), docs);
    // Contains holds from an ancestor to a descendant, never the other way.
    EXPECT_TRUE(root->Contains(docs));
    EXPECT_FALSE(docs->Contains(root.get()));
}

TEST(ItemModel, SortPutsFoldersFirstThenNamesIgnoringCase) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/r", 1));
    AddFile(root.get(), "b.txt", 1);
    AddFile(root.get(), "A.txt", 1);
    AddFolder(root.get(), "zeta");
    AddFile(root.get(), "a_1", 1);
    // The folder zeta comes first despite its letter, then the three files in case-insensitive
    // order, so b.txt is last at index 3.
    root->SortChildren();
    EXPECT_EQ(root->GetChild(0)->GetNameUTF8(), "zeta");
    EXPECT_EQ(root->GetChild(3)->GetNameUTF8(), "b.txt");
}

TEST(ItemModel, RemoveAndBatchRecomputeOnce) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/r", 1));
    std::vector<TItem*> files;
    for (int i = 0; i < 10; ++i)
        files.push_back(AddFile(root.get(), "f" + std::to_string(i), 10));
    root->RecomputeTotals();
    {
        // While the batch is alive, removals do not update totals, which are recomputed once when
        // it is destroyed.
        TRecomputeBatch batch;
        for (int i = 0; i < 5; ++i) {
            root->RemoveChild(files[i]);
            // RemoveChild only unlinks the item, so each one is freed here after it is removed.
            FreeItem(files[i]);
        }
        EXPECT_EQ(root->GetSize(), 100); // held back until the batch closes
    }
    EXPECT_EQ(root->GetSize(), 50);
    EXPECT_EQ(root->GetFileCount(), 5);
}

TEST(ItemModel, FreeNoticeReachesHoldersAndFileListsDropFreedItems) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/r", 1));
    TFileFolderItem* sub = AddFolder(root.get(), "sub");
    TFileItem* inSub = AddFile(sub, "a", 7);
    TFileItem* top = AddFile(root.get(), "b", 3);
    Owned<TFileListFolderItem> list(
        TItem::Create<TFileListFolderItem>(std::string_view("Results"), std::vector<TItem*>{inSub, top}));
    // The list sums the sizes of the items it refers to, 7 + 3 = 10. Asking past its end gives
    // nullptr, and its full path is just its own name.
    EXPECT_EQ(list->GetSize(), 10);
    EXPECT_EQ(list->GetChild(2), nullptr);
    EXPECT_EQ(list->GetFullPath(), QStringLiteral("Results"));
    EXPECT_TRUE(list->IsInFileList());
    int notices = 0;
    const int id = ItemFreeNotifier::Subscribe([&](const TFreedItems&) { ++notices; });
    // Clearing sub frees inSub. The subscriber gets one notice for the whole clear, and the list
    // drops the freed item and keeps top.
    sub->Clear();
    // Unsubscribing before the checks keeps later frees from calling a lambda that refers to this
    // test's local count.
    ItemFreeNotifier::Unsubscribe(id);
    EXPECT_EQ(notices, 1);
    ASSERT_EQ(list->GetChildCount(), 1);
    EXPECT_EQ(list->GetChild(0), top);
}

// CanDo rows as text, one token per command 1..16: yes, no, or letters that must all hold:
// L not in loaded explorations, D has data, 1 single selection, T from the tree, C clipboard,
// S the item's own path is a server path, P the same of the parent's path when from the list.
struct CanDoCase {
    // kind must match one of the labels in the items list below, and row holds the tokens for
    // commands 1 to 16 in order.
    const char* kind;
    const char* row;
};

// Any letter not listed is ignored. For example, "1L" is true only for a single selection outside
// loaded explorations, and "CL" also needs the clipboard.
bool Expected(const std::string& token, bool loaded, bool hasData, bool multiple, bool fromList, bool clip,
              bool serverPath = false, bool parentServerPath = false) {
    if (token == "yes") return true;
    if (token == "no") return false;
    bool ok = true;
    for (char c : token) {
        if (c == 'L') ok = ok && !loaded;
        if (c == 'D') ok = ok && hasData;
        if (c == '1') ok = ok && !multiple;
        if (c == 'T') ok = ok && !fromList;
        if (c == 'C') ok = ok && clip;
        if (c == 'S') ok = ok && serverPath;
        // P checks the parent's path when the command comes from the list, and the item's own path
        // otherwise.
        if (c == 'P') ok = ok && (fromList ? parentServerPath : serverPath);
    }
    return ok;
}

// Every kind is checked for every command, with each mix of loaded, clipboard, data, multiple
// selection and list origin.
TEST(ItemModel, CanDoAnswersAsEachKindsRowSays) {
    const CanDoCase cases[] = {
        {"file", "yes L no yes 1L yes no L L no L 1L 1L no L L"},
        {"folder", "yes L D yes 1 yes L no no no no no no no no no"},
        {"filefolder", "yes L D yes 1 yes L L L CL L 1L 1L L L DL"},
        {"root", "no no D no no yes no no no no no no no no no no"},
        {"manualroot", "T no D no 1 yes no no no no no no no no no DL"},
        {"loadedroot", "T no D no yes yes no no no no no no no no no no"},
        {"computer", "T yes D no 1 yes no no no no no no no no no D"},
        {"localdrive", "yes yes D T 1 yes yes no no C no no 1 yes yes DL"},
        {"manualdrive", "yes yes D T 1 yes yes no no C yes no 1 yes yes D"},
        {"preferreddrive", "yes yes D T 1 yes no no no C yes no 1 yes yes D"},
        {"preferredroot", "T no D no 1 yes no no no no no no no no no D"},
        {"manualitem", "yes yes D T 1 yes yes no yes C yes no 1 yes yes D"},
        {"preferreditem", "yes yes D T 1 yes no no yes C yes no 1 yes no D"},
        {"networkroot", "T yes D no 1 yes no no no no no no no no no D"},
        {"netserver", "yes yes D P 1 yes P no no no no no S no S D"},
        {"netunc", "yes yes D P 1 yes P no no no no no S no S D"},
        {"networkdrive", "yes yes D yes 1 yes yes no no C no no 1 yes yes D"},
        {"loadeddrive", "yes no D T yes yes no no no no no no no no no no"},
    };
    for (bool loaded : {false, true}) {
        for (bool clip : {false, true}) {
            // The clipboard query is replaced so that C tokens follow the loop's value, and it is
            // reset to nullptr at the end.
            ClipboardOffersFiles = [clip] { return clip; };
            Owned<TRootItem> root(TItem::Create<TRootItem>(std::string_view("Root")));
            TFolderItem* holder = root.get();
            // In the loaded passes every test item hangs below a TLoadedRootItem.
            if (loaded) {
                auto* loadedRoot = TItem::Create<TLoadedRootItem>(std::string_view("Loaded"), root.get());
                root->AddChild(loadedRoot);
                holder = loadedRoot;
            }
            auto* plain = TItem::Create<TFileFolderItem>(std::string_view("plain"), holder);
            holder->AddChild(plain);
            TFileItem* file = AddFile(plain, "f", 1);
            auto* manualRoot = TItem::Create<TManualRootItem>(std::string_view("Manual"), holder);
            holder->AddChild(manualRoot);
            Owned<TFileListFolderItem> list(
                TItem::Create<TFileListFolderItem>(std::string_view("list"), std::vector<TItem*>{}));
            // The loadedroot kind uses this second loaded root, which is loaded in every pass.
            auto* loadedRoot = TItem::Create<TLoadedRootItem>(std::string_view("L2"), holder);
            holder->AddChild(loadedRoot);
            TopItemKinds tops(holder);
            for (bool data : {false, true}) {
                // Data flags persist from the previous pass, so every folder is cleared before the
                // chosen ones are set.
                for (TFolderItem* folder :
                     std::initializer_list<TFolderItem*>{root.get(), holder, plain, manualRoot, loadedRoot})
                    folder->SetHasData(false);
                tops.SetHasData(false);
                if (data) {
                    plain->SetHasData(true);
                    manualRoot->SetHasData(true);
                    loadedRoot->SetHasData(true);
                    tops.SetHasData(true);
                }
                std::vector<std::pair<const char*, const TItem*>> items = {
                    {"file", file}, {"folder", list.get()}, {"filefolder", plain},
                    {"root", root.get()}, {"manualroot", manualRoot}, {"loadedroot", loadedRoot}};
                items.insert(items.end(), tops.items.begin(), tops.items.end());
                for (const CanDoCase& c : cases) {
                    const TItem* item = nullptr;
                    for (const auto& [kind, candidate] : items)
                        if (std::string(kind) == c.kind) item = candidate;
                    // The file-list folder always has data; the loaded root is always loaded.
                    const bool itemData = std::string(c.kind) == "folder" ? true : data;
                    const bool itemLoaded = std::string(c.kind) == "loadedroot" ? true : loaded;
                    // The file-list folder is checked only in the unloaded passes.
                    if (std::string(c.kind) == "folder" && loaded) continue;
                    ASSERT_NE(item, nullptr) << c.kind;
                    // Both server-path flags come from the items' real paths, so S and P tokens
                    // follow whatever path each kind produces.
                    const bool serverPath = IsServerPathForTest(item->GetFullPath());
                    const bool parentServerPath =
                        item->GetParent() && IsServerPathForTest(item->GetParent()->GetFullPath());
                    std::istringstream tokens(c.row);
                    std::string token;
                    // At most 16 tokens are read, and a shorter row stops the loop early.
                    for (int action = 1; action <= 16 && tokens >> token; ++action)
                        for (bool multiple : {false, true})
                            for (bool fromList : {false, true})
                                EXPECT_EQ(item->CanDo(action, multiple, fromList),
                                          Expected(token, itemLoaded, itemData, multiple, fromList, clip,
                                                   serverPath, parentServerPath))
                                    << c.kind << " action " << action << " multiple " << multiple << " list "
                                    << fromList << " loaded " << loaded << " data " << data << " clip "
                                    << clip;
                    // Commands outside 1 to 16 must be refused by every kind.
                    EXPECT_FALSE(item->CanDo(0, false, false));
                    EXPECT_FALSE(item->CanDo(17, false, false));
                }
            }
        }
    }
    // Cleared so that later tests do not call this test's lambda.
    ClipboardOffersFiles = nullptr;
}

} // namespace
} // namespace qm
