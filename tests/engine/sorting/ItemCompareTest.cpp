/*
 * Checks the item, top-item and drive comparators by sorting small hand-built trees and matching
 * the names that come out. It also tests every comparator the code tables return against the rules
 * of a strict weak ordering. Each test builds rows under a TestRoot or TRootItem that it owns for
 * its scope. Folder totals are recomputed before any size-based comparison. Copies of the rows are
 * sorted with std::stable_sort, so ties keep their input order. The last test requires SortItems,
 * the keyed sort, to give exactly the pointer order of a stable sort with the same comparator.
 */
#include "EngineTestSupport.h"
#include "RandomNames.h"

#include "core/items/ItemExtension.h"
#include "engine/sorting/DriveCompare.h"
#include "engine/sorting/ItemCompare.h"
#include "engine/sorting/ItemSort.h"

#include <algorithm>
#include <optional>
#include <random>

namespace qm {
namespace {

class ItemSorting : public EngineTest {
  protected:
    // Takes rows by value, so each call sorts its own copy. The sort is stable, so rows the
    // comparator calls equal keep their input order, and each expected name list also pins down
    // how ties break.
    static std::vector<std::string> Sorted(std::vector<TItem*> rows, TItemCompare compare) {
        std::stable_sort(rows.begin(), rows.end(), [&](TItem* a, TItem* b) { return compare(a, b) < 0; });
        std::vector<std::string> names;
        for (TItem* row : rows)
            names.emplace_back(row->GetNameUTF8());
        return names;
    }
    using Names = std::vector<std::string>;
};

// Folders never marked complete stay after everything else in both size directions. "A" and "b",
// both of size 10, stay in ascending name order even when size descends.
TEST_F(ItemSorting, SizeKeepsUnexploredLastAndTiesByNameInBothDirections) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/d/"));
    auto* done = AddFolder(root.get(), "done");
    AddFile(done, "in", 50);
    // Marking this folder complete is what sets it apart from the two unexplored folders, which
    // sort last.
    done->SetComplete(true);
    AddFolder(root.get(), "zunexplored");
    AddFolder(root.get(), "aunexplored");
    AddFile(root.get(), "b", 10);
    AddFile(root.get(), "A", 10);
    AddFile(root.get(), "c", 99);
    // Recomputed before any comparison, so that the folders' totals include the files just added.
    root->RecomputeTotals();
    std::vector<TItem*> rows;
    for (int i = 0; i < root->GetChildCount(); ++i)
        rows.push_back(root->GetChild(i));
    EXPECT_EQ(Sorted(rows, CompareItemsBySize), (Names{"A", "b", "done", "c", "aunexplored", "zunexplored"}));
    EXPECT_EQ(Sorted(rows, CompareItemsBySizeDesc),
              (Names{"c", "done", "A", "b", "aunexplored", "zunexplored"}));
    // Name order puts folders before files in both directions. The list-item name order puts files
    // first when ascending and reverses the whole order when descending.
    EXPECT_EQ(Sorted(rows, CompareItemsByName), (Names{"aunexplored", "done", "zunexplored", "A", "b", "c"}));
    EXPECT_EQ(Sorted(rows, CompareItemsByNameDesc),
              (Names{"zunexplored", "done", "aunexplored", "c", "b", "A"}));
    EXPECT_EQ(Sorted(rows, CompareListItemsByName),
              (Names{"A", "b", "c", "aunexplored", "done", "zunexplored"}));
    EXPECT_EQ(Sorted(rows, CompareListItemsByNameDesc),
              (Names{"zunexplored", "done", "aunexplored", "c", "b", "A"}));
    // With "done" the only explored folder, both file-count directions give the same order:
    // "done", then the files by name, then the unexplored folders.
    EXPECT_EQ(Sorted(rows, CompareItemsByFiles),
              (Names{"done", "A", "b", "c", "aunexplored", "zunexplored"}));
    EXPECT_EQ(Sorted(rows, CompareItemsByFilesDesc),
              (Names{"done", "A", "b", "c", "aunexplored", "zunexplored"}));
}

TEST_F(ItemSorting, ChecksumsMissingGoLastInBothDirections) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/d/"));
    // Adds a one-byte file under root and attaches a checksum extension only when a checksum is
    // given; the arguments set the CRC and the first MD5 byte.
    auto attach = [&](const char* name, std::optional<uint32_t> crc, uint8_t md5) {
        TFileItem* file = AddFile(root.get(), name, 1);
        // For crc, the test is presence rather than value: std::optional converts to bool by
        // has_value. So "zero", with CRC 0, still gets an extension, while "none" and "bare" get
        // none.
        if (crc || md5) {
            auto* e = new TMD5CRCItemExtension;
            e->CRC = crc;
            e->MD5[0] = md5;
            file->AttachExtension(e);
        }
        return file;
    };
    // "zero" has a computed CRC-32 of 0 (an empty file's), which is a value like any other.
    std::vector<TItem*> rows = {attach("none", std::nullopt, 0), attach("low", 1, 1), attach("high", 9, 9),
                                attach("bare", std::nullopt, 0), attach("zero", 0, 5)};
    // Rows with no extension sort after all others in both directions, and among themselves by
    // name: "bare" before "none".
    EXPECT_EQ(Sorted(rows, CompareItemsByCRC32), (Names{"zero", "low", "high", "bare", "none"}));
    EXPECT_EQ(Sorted(rows, CompareItemsByCRC32Desc), (Names{"high", "low", "zero", "bare", "none"}));
    // MD5 order follows the first byte: low 1, zero 5, high 9.
    EXPECT_EQ(Sorted(rows, CompareItemsByMD5), (Names{"low", "zero", "high", "bare", "none"}));
    EXPECT_EQ(Sorted(rows, CompareItemsByMD5Desc), (Names{"high", "zero", "low", "bare", "none"}));
}

TEST_F(ItemSorting, AbsentRowsFirstAndEqualToEachOther) {
    Owned<TestRoot> root(TItem::Create<TestRoot>("/d/"));
    TItem* file = AddFile(root.get(), "f", 1);
    // A code with no item comparator yields an empty TItemCompare and is skipped. Every comparator
    // that is returned must rank a null row first and equal to another null row.
    for (int code = 0; code < 72; ++code) {
        const TItemCompare compare = ItemComparatorFor(code);
        if (!compare) continue;
        EXPECT_EQ(compare(nullptr, nullptr), 0) << code;
        EXPECT_LT(compare(nullptr, file), 0) << code;
        EXPECT_GT(compare(file, nullptr), 0) << code;
    }
    // These four are checked only for null against null and for a null first argument ranking
    // lower.
    for (TItemCompare compare : {CompareTopItemsByOrder, CompareDriveByLetter, CompareDriveByFreeSpaceDesc,
                                 CompareListItemsBySize}) {
        EXPECT_EQ(compare(nullptr, nullptr), 0);
        EXPECT_LT(compare(nullptr, file), 0);
    }
}

TEST_F(ItemSorting, TopItemsInTheirOrder) {
    Owned<TRootItem> top(TItem::Create<TRootItem>("Root"));
    auto* manual = AddFolder<TManualRootItem>(top.get(), "manual");
    auto* loaded = AddFolder<TLoadedRootItem>(top.get(), "loaded");
    manual->SortChar = u'D';
    loaded->SortChar = u'E';
    Owned<TestRoot> plain(TItem::Create<TestRoot>("plain"));
    std::vector<TItem*> rows = {loaded, manual, plain.get()};
    // The plain TestRoot, which has no SortChar set, stays first in both directions, so only the
    // "D" before "E" part reverses.
    EXPECT_EQ(Sorted(rows, CompareTopItemsByOrder), (Names{"plain", "manual", "loaded"}));
    EXPECT_EQ(Sorted(rows, CompareTopItemsByOrderDesc), (Names{"plain", "loaded", "manual"}));
    // Equal sizes keep the sort-character order in both directions.
    EXPECT_EQ(Sorted(rows, CompareTopItemsBySizeDesc), (Names{"plain", "manual", "loaded"}));
    // Code 44 maps to the order comparator in the top-item table.
    EXPECT_EQ(TopItemComparatorFor(44), CompareTopItemsByOrder);
}

TEST_F(ItemSorting, DrivesInTheirOrder) {
    Owned<TRootItem> top(TItem::Create<TRootItem>("Root"));
    AddDrive(top.get(), u'd', true, 1000, 100);
    AddDrive(top.get(), u'C', true, 1000, 100);
    AddDrive(top.get(), u'B', true, 1000, 900);
    AddDrive(top.get(), u'Z', false);
    auto* manual = AddFolder<TManualRootItem>(top.get(), "folder");
    manual->SortChar = u'M';
    std::vector<TItem*> rows;
    for (int i = 0; i < top->GetChildCount(); ++i)
        rows.push_back(top->GetChild(i));
    // Letters compare without regard to case, so "d" lands between "C" and "Z". The manual folder
    // comes first ascending and last descending.
    EXPECT_EQ(Sorted(rows, CompareDriveByLetter), (Names{"folder", "B:", "C:", "d:", "Z:"}));
    EXPECT_EQ(Sorted(rows, CompareDriveByLetterDesc), (Names{"Z:", "d:", "C:", "B:", "folder"}));
    // By space, the drive added with false and the folder stay last in both directions. Drives
    // that tie on space keep letter order in both directions.
    EXPECT_EQ(Sorted(rows, CompareDriveByFreeSpace), (Names{"C:", "d:", "B:", "Z:", "folder"}));
    EXPECT_EQ(Sorted(rows, CompareDriveByFreeSpaceDesc), (Names{"B:", "C:", "d:", "Z:", "folder"}));
    EXPECT_EQ(Sorted(rows, CompareDriveBySpaceUsedOnDiskDesc), (Names{"C:", "d:", "B:", "Z:", "folder"}));
    // Code 100 maps to the letter comparator in the drive table.
    EXPECT_EQ(DriveComparatorFor(100), CompareDriveByLetter);
}

// Random rows of every kind: files with and without checksums, folders in every state, top
// items and drives; equal names, sizes and dates on purpose.
std::vector<TItem*> RandomRows(TFolderItem* root, TFolderItem* top, std::mt19937& random) {
    std::vector<TItem*> rows;
    // Names repeat and some differ only in case, so the name comparators meet both exact ties and
    // case-only ties.
    const char* names[] = {"a", "B", "b", "c.txt", "C.TXT", "z"};
    // Picks a number in 0..n-1. The small ranges below make equal sizes, dates, letters,
    // attributes and checksums common.
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    for (int i = 0; i < 60; ++i) {
        const std::string name = names[pick(6)];
        TItem* row;
        switch (pick(4)) {
        case 0: {
            auto* folder = EngineTest::AddFolder(root, name);
            // Half the folders get one file of size 0, 100 or 200. A third are marked complete,
            // and half of the rest are marked as having data.
            if (pick(2)) EngineTest::AddFile(folder, "x", pick(3) * 100);
            if (pick(3) == 0)
                folder->SetComplete(true);
            else if (pick(2))
                folder->SetHasData(true);
            row = folder;
            break;
        }
        case 1: {
            // Drives and manual roots hang under top, while folders and files hang under root, so
            // the rows come from two trees.
            auto* drive = TItem::Create<TLoadedDriveItem>(std::string_view(name), top);
            top->AddChild(drive);
            drive->SetLetter(static_cast<char16_t>(u'A' + pick(3)));
            drive->SetListed(pick(2));
            drive->SetSpace(pick(3) * 10, pick(2) * 50);
            row = drive;
            break;
        }
        case 2: {
            auto* manual = TItem::Create<TManualRootItem>(std::string_view(name), top);
            top->AddChild(manual);
            manual->SortChar = static_cast<char16_t>(u'A' + pick(3));
            row = manual;
            break;
        }
        default: {
            TFileItem* file = NewFileItem(root, name, pick(3) * 1000, false, 0);
            root->AddChild(file);
            file->SetModified(pick(3));
            file->SetAttributes(static_cast<uint32_t>(pick(4)));
            if (pick(2)) {
                auto* e = new TDupMD5CRCItemExtension;
                e->CRC = static_cast<uint32_t>(pick(3));
                e->MD5[3] = static_cast<uint8_t>(pick(3));
                file->AttachExtension(e);
            }
            row = file;
        }
        }
        rows.push_back(row);
    }
    // Two null rows let the checks cover null against null as well as null against every kind of
    // row.
    rows.push_back(nullptr);
    rows.push_back(nullptr);
    return rows;
}

TEST_F(ItemSorting, EveryComparatorIsAStrictWeakOrdering) {
    std::vector<std::pair<std::string, TItemCompare>> comparators;
    for (int code = 0; code < 72; ++code) {
        if (TItemCompare c = ItemComparatorFor(code))
            comparators.emplace_back("item " + std::to_string(code), c);
        // Top-item and drive entries are added for every code without checking for an empty
        // result.
        comparators.emplace_back("top " + std::to_string(code), TopItemComparatorFor(code));
        comparators.emplace_back("drive " + std::to_string(code), DriveComparatorFor(code));
    }
    const std::pair<const char*, TItemCompare> lister[] = {
        {"lister name", CompareListItemsByName},     {"lister name desc", CompareListItemsByNameDesc},
        {"lister size", CompareListItemsBySize},     {"lister size desc", CompareListItemsBySizeDesc},
        {"lister ext", CompareListItemsByExtension}, {"lister ext desc", CompareListItemsByExtensionDesc}};
    for (const auto& [name, c] : lister)
        comparators.emplace_back(name, c);

    // A fixed seed makes the random rows, and so any failure, repeat from run to run.
    std::mt19937 random(20261213);
    Owned<TestRoot> root(TItem::Create<TestRoot>("/d/"));
    Owned<TRootItem> top(TItem::Create<TRootItem>("Root"));
    const std::vector<TItem*> rows = RandomRows(root.get(), top.get(), random);
    // Recomputed after all rows exist, so folder sizes include the files added to them.
    root->RecomputeTotals();
    for (const auto& [name, compare] : comparators) {
        const size_t n = rows.size();
        // Each result is computed once into an n by n table, r[i*n+j] = compare(rows[i], rows[j]),
        // and the triple loop below reads from it. With 60 rows plus 2 nulls, n is 62.
        std::vector<int> r(n * n);
        for (size_t i = 0; i < n; ++i)
            for (size_t j = 0; j < n; ++j)
                r[i * n + j] = compare(rows[i], rows[j]);
        bool ok = true;
        for (size_t i = 0; i < n && ok; ++i) {
            // A row must compare equal to itself.
            ok = r[i * n + i] == 0;
            for (size_t j = 0; j < n && ok; ++j) {
                // i ranks below j exactly when j ranks above i, and equality holds both ways or
                // neither.
                ok = (r[i * n + j] < 0) == (r[j * n + i] > 0) && (r[i * n + j] == 0) == (r[j * n + i] == 0);
                for (size_t k = 0; k < n && ok; ++k) {
                    const int ij = r[i * n + j], jk = r[j * n + k], ik = r[i * n + k];
                    if (ij < 0 && jk < 0) ok = ik < 0;          // less is transitive
                    if (ij == 0 && jk == 0) ok = ok && ik == 0; // so is equivalence
                }
            }
        }
        // The label tells which comparator broke the rules.
        EXPECT_TRUE(ok) << name;
    }
}

} // namespace
} // namespace qm

namespace qm {
namespace {

// Run also under a real locale (see CMakeLists.txt): the keyed sort must match there too.
TEST_F(ItemSorting, KeyedSortGivesTheComparatorsOrder) {
    std::mt19937 random(7);
    Owned<TestRoot> root(TItem::Create<TestRoot>("/d/"));
    // Sixty random names, plus fixed ones with case pairs, non-ASCII UTF-8 bytes, punctuation and
    // digits.
    std::vector<std::string> names = test::RandomNames(60, 3);
    for (const char* name : {"alpha", "Alpha", "beta", "\xC3\x84rger", "zeta",
                             "\xC3\xA9"
                             "clair",
                             "Eclair", "b-c", "bc", "10", "9"})
        names.emplace_back(name);
    const auto anyName = [&] { return names[random() % names.size()]; };
    std::vector<TItem*> rows;
    for (int i = 0; i < 600; ++i) {
        TFolderItem* parent = root.get();
        // A third of the rows go under a newly added folder with a random name, so paths differ by
        // parent as well as by name. These parent folders are not rows themselves.
        if (random() % 3 == 0) parent = EngineTest::AddFolder(root.get(), anyName());
        TItem* row;
        if (random() % 4 == 0) {
            auto* folder = EngineTest::AddFolder(parent, anyName());
            if (random() % 2) folder->SetComplete(true);
            row = folder;
        } else {
            row = EngineTest::AddFile(parent, anyName(), random() % 4);
            row->SetModified(random() % 3);
        }
        rows.push_back(row);
    }
    rows.push_back(nullptr);
    root->RecomputeTotals();
    // Shuffling gives a random input order, so the tie order is tested too.
    std::shuffle(rows.begin(), rows.end(), random);
    for (TItemCompare compare :
         {CompareItemsBySize, CompareItemsBySizeDesc, CompareItemsByName, CompareItemsByNameDesc,
          CompareItemsByPath, CompareItemsByPathDesc, CompareItemsByModified, CompareItemsByModifiedDesc,
          CompareListItemsByName, CompareListItemsByNameDesc}) {
        // Both sorts start from the same shuffled order. Comparing the pointer vectors rather than
        // names requires SortItems to keep ties in input order, as stable_sort does.
        std::vector<TItem*> keyed = rows, plain = rows;
        SortItems(keyed, compare);
        std::stable_sort(plain.begin(), plain.end(), [&](TItem* a, TItem* b) { return compare(a, b) < 0; });
        EXPECT_EQ(keyed, plain);
    }
}

} // namespace
} // namespace qm
