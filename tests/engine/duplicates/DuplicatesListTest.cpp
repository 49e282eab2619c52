/*
 * Tests the duplicate finder by comparing its groups with groupings the test builds itself: by
 * upper-cased name, size and date on generated item trees, and by the bytes of real files written
 * to disk. ResultGroups turns the finder's ordered output into a set of sets and checks its
 * numbering. GroupBy builds the expected set from any key. DiskFixture adds the path and content
 * lookups the content tests need. Other tests check fdupes when installed, bytes read and cached
 * digests, cancellation, unreadable or special files, loaded scans, and items freed while the list
 * holds them.
 */
#include "DiskTreeSupport.h"

#include "Patience.h"
#include "core/scanning/ProgressManager.h"
#include "core/streams/MD5.h"
#include "core/topitems/ManualItems.h"
#include "engine/duplicates/DupGroups.h"
#include "engine/duplicates/DuplicateKeys.h"
#include "engine/duplicates/DuplicatesCompare.h"
#include "engine/duplicates/DuplicatesList.h"
#include "engine/search/TreeWalk.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace qm {
namespace {

using Groups = std::set<std::set<TItem*>>;

// The finder's result as sets, checking on the way that group numbers run 0..k-1 in
// output order and that no group holds a single file.
Groups ResultGroups(const TDuplicatesList& list) {
    std::map<int32_t, std::set<TItem*>> byNumber;
    // Starting from -1 means the first item must carry group 0, and each later item either stays
    // in the current group or opens the next one.
    int32_t previous = -1;
    for (TItem* item : list.Items()) {
        const int32_t group = DupExtension(item)->DupGroup;
        EXPECT_TRUE(group == previous || group == previous + 1) << group << " after " << previous;
        previous = group;
        byNumber[group].insert(item);
    }
    Groups groups;
    for (auto& [number, members] : byNumber) {
        EXPECT_GE(members.size(), 2u) << "group " << number;
        groups.insert(members);
    }
    return groups;
}

template <class Key> Groups GroupBy(const std::vector<TItem*>& files, Key key) {
    // decltype does not evaluate files[0], so an empty vector is fine here. The map key type is
    // whatever the key function returns, such as a tuple or pair.
    std::map<decltype(key(files[0])), std::set<TItem*>> byKey;
    for (TItem* f : files)
        byKey[key(f)].insert(f);
    Groups groups;
    for (auto& [k, members] : byKey)
        if (members.size() >= 2) groups.insert(members);
    return groups;
}

TEST(TDuplicatesList, MasksOneToSevenEqualAnIndependentGrouping) {
    // The fixed seed makes the 400 generated files, and so any failure, reproducible.
    std::mt19937 random(3);
    auto root = NewRootFolder("/r");
    std::vector<TItem*> files;
    // Case variants and "straße"/"STRASSE" test name grouping, because QString::toUpper maps ß to
    // "SS".
    const char* names[] = {"a.txt", "A.TXT", "b.txt", "straße", "STRASSE", "c", "d.bin", "e"};
    std::vector<TFolderItem*> folders{root.get(), AddFolderItem(root.get(), "x"),
                                      AddFolderItem(root.get(), "Y")};
    for (int i = 0; i < 400; ++i) {
        TFolderItem* parent = folders[random() % folders.size()];
        // Sizes take five values (0 to 400 in steps of 100). Dates are day 45000 plus 0 to 3
        // seconds, each second being 1/86400 of a day, so the date criterion must separate times
        // one second apart.
        files.push_back(AddFileItem(parent, names[random() % 8], static_cast<int64_t>(random() % 5) * 100,
                                    45000 + static_cast<double>(random() % 4) / 86400));
    }
    for (int mask = 1; mask <= 7; ++mask) {
        TDuplicatesList list(mask, false);
        list.AddTree(root.get());
        list.Find();
        const Groups expected = GroupBy(files, [mask](TItem* f) {
            // A criterion left out of the mask contributes a constant, so it never splits a group.
            // Mask 5, for example, keys on (upper name, 0, date).
            return std::tuple((mask & 1) ? f->GetName().toUpper() : QString(), (mask & 2) ? f->GetSize() : 0,
                              (mask & 4) ? f->GetModified() : 0.0);
        });
        EXPECT_EQ(ResultGroups(list), expected) << "mask " << mask;
        // Makes sure the comparison is not passing just because both sides are empty.
        EXPECT_FALSE(expected.empty());
    }
}

TEST(TDuplicatesList, MasksAreNormalisedSoThatNoneListsEveryFile) {
    // The cases show only the low four bits being kept, with -1 becoming 15 and 16 becoming 0. An
    // empty mask becomes the name criterion (1), and content alone (8) gains the size bit to
    // become 10. Mask 24 follows the same path: 8, then 10.
    EXPECT_EQ(TDuplicatesList::NormalizeCriteria(0), 1);
    EXPECT_EQ(TDuplicatesList::NormalizeCriteria(8), 10);
    EXPECT_EQ(TDuplicatesList::NormalizeCriteria(16), 1);
    EXPECT_EQ(TDuplicatesList::NormalizeCriteria(24), 10);
    EXPECT_EQ(TDuplicatesList::NormalizeCriteria(-1), 15);
    EXPECT_EQ(TDuplicatesList::NormalizeCriteria(11), 11);
    auto root = NewRootFolder("/r");
    AddFileItem(root.get(), "one", 1);
    AddFileItem(root.get(), "two", 1);
    // Mask 16 normalises to the name criterion, and "one" and "two" differ, so nothing is listed
    // rather than every file landing in one group.
    TDuplicatesList list(16, false);
    list.AddTree(root.get());
    list.Find();
    EXPECT_EQ(list.Count(), 0);
}

TEST(TDuplicatesList, NameGroupsAndDatesOneSecondApart) {
    auto root = NewRootFolder("/r");
    TItem* a = AddFileItem(root.get(), "a.txt", 1, 45000);
    TItem* b = AddFileItem(root.get(), "A.TXT", 2, 45000 + 1.0 / 86400);
    // b.txt shares its size with a.txt but not its name, so the name search leaves it out.
    AddFileItem(root.get(), "b.txt", 1);
    TDuplicatesList byName(1, false);
    byName.AddTree(root.get());
    byName.Find();
    EXPECT_EQ(ResultGroups(byName), (Groups{{a, b}}));
    TDuplicatesList byDate(4, false);
    // Add puts single items in without walking a tree. The two dates are one second apart, so the
    // date search finds no group.
    byDate.Add(a);
    byDate.Add(b);
    byDate.Find();
    EXPECT_EQ(byDate.Count(), 0);
}

TEST(TDuplicatesList, RenumbersAfterSortingBySizeDescending) {
    auto root = NewRootFolder("/r");
    for (int64_t size : {1, 1, 5, 5, 3, 3})
        AddFileItem(root.get(), "f", size);
    TDuplicatesList list(2, false);
    list.AddTree(root.get());
    list.Find();
    std::vector<TItem*> shown = list.Items();
    TDupGroups groups;
    groups.Take(shown);
    std::stable_sort(shown.begin(), shown.end(),
                     [&](TItem* a, TItem* b) { return CompareDuplicatesBySize(a, b, &groups) < 0; });
    groups.Renumber(shown);
    std::stable_sort(shown.begin(), shown.end(),
                     [&](TItem* a, TItem* b) { return CompareDuplicatesBySizeDesc(a, b, &groups) < 0; });
    groups.Renumber(shown);
    const int64_t sizes[] = {5, 5, 3, 3, 1, 1};
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->GetSize(), sizes[i]);
        EXPECT_EQ(DupGroupOf(shown[i], &groups), static_cast<int32_t>(i / 2));
    }
}

// Files on disk mirrored by items, remembered with their paths.
class DiskFixture : public ::testing::Test, protected DiskTree {
  protected:
    // A test that runs several cases starts each from an empty folder.
    void TearDown() override {
        // Clear empties the folder on disk. files_ is left alone, so a test that restarts by hand
        // also clears it.
        Clear();
        paths_.clear();
    }

    TItem* File(const std::string& path, const std::string& content) {
        // The item is recorded both in creation order and by its path relative to dir_, which
        // ContentOf and the fdupes parsing use.
        TItem* item = DiskTree::File(path, content);
        files_.push_back(item);
        paths_[item] = path;
        return item;
    }

    std::string ContentOf(TItem* f) const {
        std::ifstream in(dir_ + "/" + paths_.at(f), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A path is unique, so using it as the key for an empty file puts each empty file alone.
        // GroupBy then drops it.
        return bytes.empty() ? paths_.at(f) : bytes; // empty files never match
    }

    // The groups a content search with this mask must find, worked out from the bytes on
    // disk (sizes follow from the bytes, and every date is the same).
    Groups ByContent(int32_t mask = kDupContent) const {
        return GroupBy(files_, [this, mask](TItem* f) {
            // Only name and bytes form the key, because the size and date bits of a mask cannot
            // split files whose bytes match.
            return std::pair((mask & kDupName) ? f->GetName().toUpper() : QString(), ContentOf(f));
        });
    }

    std::vector<TItem*> files_;
    std::map<TItem*, std::string> paths_;
};

using TDuplicatesContent = DiskFixture;

TEST_F(TDuplicatesContent, ContentMasksEqualAnIndependentGroupingAndFdupes) {
    // big is 100000 bytes and head is 3000 bytes. tailA and tailB are 3001 bytes and differ only
    // in their last byte.
    const std::string big = Bytes(100000, 1), head = Bytes(3000, 2), tailA = head + "A", tailB = head + "B";
    File("big1", big);
    File("big2", big);
    File("big3", big);
    File("tailA1", tailA);
    File("tailA2", tailA);
    File("tailB", tailB); // same size and head as the tailA pair, other digest
    File("small1", "hello");
    File("small2", "hello");
    File("other", "world");
    File("empty1", "");
    File("empty2", "");
    File("alone", Bytes(4096, 9));
    // Namesakes one folder down: with the name criterion only those with the same bytes group.
    File("x/big1", big);
    File("x/small1", "hello");
    File("x/other", "world");
    File("x/tailB", tailA);
    // By content: four big files, three with tailA's bytes (tailA1, tailA2, x/tailB), three
    // "hello", two "world"; the empty files, tailB and alone are dropped. With names: big1, small1
    // and other each pair with their copy under x.
    EXPECT_EQ(ByContent().size(), 4u);
    EXPECT_EQ(ByContent(kDupName).size(), 3u);
    for (const int mask : {8, 10, 11, 14, 15}) {
        // Digests are cached on the items, as the next test shows. Detaching the extensions makes
        // every mask compute its groups from the files again.
        for (TItem* f : files_)
            f->DetachExtension();
        TDuplicatesList list(mask, false);
        list.AddTree(root_.get());
        list.Find();
        EXPECT_EQ(ResultGroups(list), ByContent(mask)) << "mask " << mask;
    }

    const QString fdupes = QStandardPaths::findExecutable(QStringLiteral("fdupes"));
    if (fdupes.isEmpty()) GTEST_SKIP() << "fdupes is not installed";
    QProcess run;
    // Recursive, leaving out empty files (-n) and treating hard links as duplicates (-H). fdupes
    // prints each group as a block of paths followed by a blank line.
    run.start(fdupes, {QStringLiteral("-rnH"), QString::fromStdString(dir_)});
    ASSERT_TRUE(run.waitForFinished(test::WaitLimitMs()));
    Groups theirs;
    std::set<TItem*> current;
    for (const QByteArray& line : run.readAllStandardOutput().split('\n')) {
        if (line.isEmpty()) {
            if (!current.empty()) theirs.insert(current);
            current.clear();
            continue;
        }
        // fdupes prints full paths, and they are made relative to dir_ to match the keys in
        // paths_.
        const std::string path = std::filesystem::relative(line.toStdString(), dir_).string();
        for (TItem* f : files_)
            if (paths_[f] == path) current.insert(f);
    }
    // Keeps the last group when the output does not end in a blank line.
    if (!current.empty()) theirs.insert(current);
    // Mask 10 is content plus size, what a content-only request is normalised to.
    TDuplicatesList list(10, false);
    list.AddTree(root_.get());
    list.Find();
    EXPECT_EQ(ResultGroups(list), theirs);
}

TEST_F(TDuplicatesContent, EachByteIsReadOnceAndARepeatedSearchReadsNothingHashed) {
    const std::string big = Bytes(200000, 5);
    File("a", big);
    File("b", big);
    File("c", Bytes(100, 6));
    File("d", Bytes(100, 6));
    File("e", "");
    File("f", "");
    TDuplicatesList first(10, false);
    first.AddTree(root_.get());
    first.Find();
    EXPECT_EQ(first.Count(), 4);
    // Only files with a same-sized partner are read: 200000 bytes each for a and b and 100 each
    // for c and d, which is 400200 in all. The empty files add no bytes.
    EXPECT_EQ(first.ReadStats().BytesRead, 2 * 200000 + 2 * 100);

    TDuplicatesList second(10, false);
    second.AddTree(root_.get());
    // The first search left digests on the items, so this one gets its groups without reading.
    second.Find();
    EXPECT_EQ(ResultGroups(second), ResultGroups(first));
    EXPECT_EQ(second.ReadStats().BytesRead, 0);
    EXPECT_EQ(second.ReadStats().FilesOpened, 2); // only the empty files, which have no CRC
}

TEST_F(TDuplicatesContent, UnreadableFifoSymlinkAndVanishedFilesAreNeverContentDuplicates) {
    File("real1", "same bytes");
    File("real2", "same bytes");
    // A named pipe would block or give no regular content if read. The symlink points at real1,
    // whose 10 bytes match the items' size of 10.
    ASSERT_EQ(::mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink((dir_ + "/real1").c_str(), (dir_ + "/link").c_str()), 0);
    TItem* fifo = AddFileItem(root_.get(), "fifo", 10);
    TItem* link = AddFileItem(root_.get(), "link", 10);
    // gone has an item but no file on disk.
    TItem* gone = AddFileItem(root_.get(), "gone", 10);
    TItem* locked = File("locked", "same bytes");
    ::chmod((dir_ + "/locked").c_str(), 0);
    const bool rootCanRead = ::access((dir_ + "/locked").c_str(), R_OK) == 0;
    TDuplicatesList list(10, false);
    list.AddTree(root_.get());
    list.Find();
    std::set<TItem*> found(list.Items().begin(), list.Items().end());
    EXPECT_EQ(found.count(fifo) + found.count(link) + found.count(gone), 0u);
    if (!rootCanRead) {
        EXPECT_EQ(found.count(locked), 0u);
    }
    // real1, real2 and, when readable, locked form the only group.
    EXPECT_EQ(found.size(), rootCanRead ? 3u : 2u);
    // The link's digest stays empty, which shows it was never read.
    EXPECT_TRUE(TMD5::IsEmptyDigest(DupMD5Extension(link)->MD5));
}

class CancelAfter : public TUnseenProgressWindow {
  public:
    explicit CancelAfter(int polls) : FPolls(polls) {}
    // Each poll uses up one allowance, so with N polls the (N+1)th call reports cancellation. With
    // 0 the very first poll cancels.
    bool IsCancelled() const override { return --FPolls < 0; }

  private:
    // Mutable because IsCancelled is const yet counts its calls.
    mutable int FPolls;
};

TEST_F(TDuplicatesContent, CancellingLeavesNoResultEvenInsideOneLongFile) {
    // 20 times 32768 bytes, so cancelling after a few polls can fall in the middle of reading one
    // file.
    const std::string big = Bytes(20 * 32768, 8);
    File("a", big);
    File("b", big);
    TProgressManager manager;
    // The list reaches the progress window through this global pointer. It is reset at the end so
    // no later test sees a manager that has gone out of scope.
    ProgressManager = &manager;
    for (const int polls : {0, 1, 3}) {
        for (TItem* f : files_)
            f->DetachExtension();
        CancelAfter window(polls);
        manager.SetForm(&window);
        TDuplicatesList list(10, false);
        list.AddTree(root_.get());
        list.Find();
        EXPECT_EQ(list.Count(), 0) << polls;
        // Fewer bytes than both files hold shows that reading stopped part-way.
        EXPECT_LT(list.ReadStats().BytesRead, static_cast<int64_t>(2 * big.size())) << polls;
    }
    ProgressManager = nullptr;
}

// Two pairs of one size whose bytes differ are two groups, whether the first 2048 bytes
// already tell them apart or only the digest of the whole file does.
TEST_F(TDuplicatesContent, SameSizePairsWithOtherContentStayTwoGroups) {
    const std::string head = Bytes(5000, 11);
    const struct {
        const char* what;
        // first and second must be the same length so the size criterion cannot separate the
        // pairs.
        std::string first, second;
    } cases[] = {
        {"heads differ", "first pair", "other pair"},
        {"only the tails differ", head + "one", head + "two"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.first.size(), c.second.size());
        for (const int mask : {8, 10, 14}) {
            // A fresh empty folder and a fresh files_ for each case and mask, so the files from
            // the last round do not add to the groups.
            TearDown();
            files_.clear();
            SetUp();
            TItem* a1 = File("a1", c.first);
            TItem* a2 = File("a2", c.first);
            TItem* b1 = File("b1", c.second);
            TItem* b2 = File("b2", c.second);
            TDuplicatesList list(mask, false);
            list.AddTree(root_.get());
            list.Find();
            EXPECT_EQ(ResultGroups(list), (Groups{{a1, a2}, {b1, b2}})) << c.what << ", mask " << mask;
        }
    }
}

// A loaded scan describes files as they were when it was saved: their bytes on disk now are
// someone else's, so a content search neither lists nor reads them, even when they exist.
TEST_F(TDuplicatesContent, FilesOfALoadedScanAreNeitherCollectedNorReadForContent) {
    ItemTablesScope tables;
    for (const char* name : {"a", "b"})
        std::ofstream(dir_ + "/" + name) << "same bytes";
    Owned<TRootItem> top(TItem::Create<TRootItem>(std::string_view("root")));
    {
        // A manual root at dir_ whose items a and b match the files on disk. It is saved and then
        // reloaded as a file root.
        auto* manual = TManualItem::Add(top->GetOrCreateManualRoot(), dir_ + "/");
        AddFileItem(manual, "a", 10);
        AddFileItem(manual, "b", 10);
        manual->SetComplete(true);
        manual->SetMarkedForSave(true);
        top->RecomputeTotals();
        ASSERT_TRUE(top->SaveToFile(QString::fromStdString(dir_ + "/scan.qmf")));
        manual->SetMarkedForSave(false);
    }
    TLoadedRootItem* loadedRoot = top->GetOrCreateLoadedRoot();
    const QString saved = QString::fromStdString(dir_ + "/scan.qmf");
    auto* scan = TItem::Create<TFileRootItem>(std::string_view("scan.qmf"), loadedRoot, saved);
    loadedRoot->AddChild(scan);
    ASSERT_EQ(scan->LoadFromFile(saved), 0);
    std::vector<TItem*> loaded;
    ForEachFile(scan, [&](TItem* file) { loaded.push_back(file); });
    ASSERT_EQ(loaded.size(), 2u);
    for (TItem* file : loaded) {
        ASSERT_TRUE(file->IsInLoadedRoot());
        // The files exist, so leaving them out later cannot be put down to their absence.
        ASSERT_TRUE(std::filesystem::exists(file->GetFullPathUTF8())) << file->GetFullPathUTF8();
    }

    const struct {
        int mask;
        int collected;
    } cases[] = {{kDupSize, 2}, {kDupContent, 0}, {kDupSize | kDupContent, 0}, {kDupName | kDupContent, 0}};
    for (const auto& c : cases) {
        // Both Add and AddTree must apply the rule.
        for (const bool oneByOne : {false, true}) {
            TDuplicatesList list(c.mask, false);
            if (oneByOne)
                for (TItem* file : loaded)
                    list.Add(file);
            else
                list.AddTree(scan);
            EXPECT_EQ(list.Count(), c.collected) << "mask " << c.mask;
            list.Find();
            EXPECT_EQ(list.Count(), c.collected) << "mask " << c.mask;
            // Opening no file at all, even for the size-only mask, shows the search never reads a
            // loaded file.
            EXPECT_EQ(list.ReadStats().FilesOpened, 0) << "mask " << c.mask;
        }
    }

    // The same files in a live scan are collected and read.
    TItem* a = File("a", "same bytes");
    TDuplicatesList content(kDupSize | kDupContent, false);
    content.Add(a);
    EXPECT_EQ(content.Count(), 1);
    TDuplicatesList filtered(kDupSize, false);
    // root_ holds only a, so a filter that rejects a leaves AddTree with nothing to collect.
    filtered.SetFilter([a](TItem* item) { return item != a; });
    filtered.AddTree(root_.get());
    EXPECT_EQ(filtered.Count(), 0);
}

// Items freed while a list holds them leave it at once: a search that runs afterwards never
// touches them (the sanitizer build catches any read of a freed item).
TEST(TDuplicatesList, ItemsFreedWhileHeldLeaveTheList) {
    const struct {
        const char* what;
        bool searchFirst;
    } cases[] = {{"freed before the search", false}, {"freed after the search", true}};
    for (const auto& c : cases) {
        auto root = NewRootFolder("/r");
        TFolderItem* sub = AddFolderItem(root.get(), "sub");
        AddFileItem(sub, "a", 1);
        AddFileItem(sub, "b", 1);
        // The seven files are sub/a, sub/b, a, b, B, c and C. Before freeing, the name search
        // holds all seven.
        AddFileItem(root.get(), "a", 1);
        AddFileItem(root.get(), "b", 1);
        TItem* alsoB = AddFileItem(root.get(), "B", 1);
        TItem* lowerC = AddFileItem(root.get(), "c", 1);
        TItem* alsoC = AddFileItem(root.get(), "C", 1);
        TDuplicatesList list(kDupName, false);
        list.AddTree(root.get());
        if (c.searchFirst) list.Find();
        ASSERT_EQ(list.Count(), 7) << c.what;
        // Detaching sub and alsoB from their parent before freeing them removes three files:
        // sub/a, sub/b and B.
        root->GetChildren().RemoveIf([&](TItem* item) { return item == sub || item == alsoB; });
        FreeItems(std::vector<TItem*>{sub, alsoB});
        // Four files remain (a, b, c, C). The following search pairs only c with C, since a and b
        // are now alone.
        EXPECT_EQ(list.Count(), 4) << c.what;
        list.Find();
        EXPECT_EQ(ResultGroups(list), (Groups{{lowerC, alsoC}})) << c.what;
    }
}

} // namespace
} // namespace qm
