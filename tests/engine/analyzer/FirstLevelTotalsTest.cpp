#include "engine/analyzer/FirstLevelTotals.h"
#include "core/items/FileItem.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace qm {
namespace {

// A walk as the report generator feeds it (names, no items): each first-level row holds its
// whole subtree, sizes stop at the largest value, the analysed folder's own files (before
// and after its subfolders) make "Current Folder", and the subtree totals count the folders
// below the first level, which the listing shows.
TEST(AnalyzerFirstLevelTotals, RowsHoldWholeSubtreesAndTheAnalysedFolderItsOwnFiles) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    TAnalyzerFoldGroup group;
    TFirstLevelTotals totals(&group);
    std::vector<TSubtreeTotals> left;
    const auto leaveFirstLevel = [&] {
        totals.LeaveFolder();
        left.push_back(totals.Subtree());
    };
    totals.EnterFolder("top");
    totals.AddFileSize(10);
    totals.EnterFolder("nested");
    totals.AddFileSize(1);
    totals.EnterFolder("x");
    totals.AddFileSize(2);
    totals.EnterFolder("y");
    totals.AddFileSize(kMax);
    totals.LeaveFolder();
    totals.LeaveFolder();
    totals.EnterFolder("z");
    totals.LeaveFolder();
    leaveFirstLevel();
    totals.EnterFolder("empty");
    leaveFirstLevel();
    totals.AddFileSize(5);
    totals.LeaveFolder();
    EXPECT_EQ(totals.Depth(), 0);
    totals.AddFileSize(7); // after the walk: counts nowhere

    const struct {
        const char* caption;
        int64_t files, size;
    } rows[] = {{"nested", 3, kMax}, {"empty", 0, 0}, {"Current Folder", 2, 15}};
    ASSERT_EQ(group.Count(), 3);
    for (int id = 0; id < 3; ++id) {
        const TAnalyzerData* row = group.FindRow(id);
        EXPECT_EQ(row->GetCaption(), QLatin1String(rows[id].caption));
        EXPECT_EQ(row->GetCount(kKindCreated), rows[id].files) << rows[id].caption;
        EXPECT_EQ(row->GetSize(kKindCreated), rows[id].size) << rows[id].caption;
    }
    EXPECT_EQ(group.CurrentFolderId(), 2);
    EXPECT_EQ(group.Total()->GetCount(kKindCreated), 5);
    EXPECT_EQ(group.Total()->GetSize(kKindCreated), kMax);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].Folders, 3); // x, y and z
    EXPECT_EQ(left[0].Files, 3);
    EXPECT_EQ(left[1].Folders, 0);
    EXPECT_EQ(left[1].Files, 0);
}

// The figures a first-level folder's listing row shows (the report generator's folder rows):
// allocated and compressed sizes stop at the largest value as sizes do, and the newest
// last-write and last-access dates are each the latest of any file, whichever file holds it
// and in whatever order the files come.
TEST(AnalyzerFirstLevelTotals, SubtreeSpaceSaturatesAndKeepsTheNewestDates) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct File {
        const char* name;
        int64_t size;
        bool compressed;
        int64_t compressedSize;
        TDateTime modified, accessed;
    };
    // A sparse giant takes its size as allocated and compressed size, the packed file takes
    // the largest compressed size: each sum passes 2^63.
    const File files[] = {{"giant", kMax, false, 0, 45000.5, 44000},
                          {"packed", 10, true, kMax, 44000, 45100.25},
                          {"middle", 20, false, 0, 44500, 44500}};
    TFirstLevelTotals totals;
    totals.EnterFolder("top");
    totals.EnterFolder("first");
    for (const File& f : files) {
        TFileItem* item = NewFileItem(nullptr, f.name, f.size, f.compressed, f.compressedSize);
        item->SetModified(f.modified);
        item->SetAccessed(f.accessed);
        totals.AddFile(*item);
        FreeItem(item);
    }
    totals.LeaveFolder();
    const TSubtreeTotals& subtree = totals.Subtree();
    EXPECT_EQ(subtree.Files, 3);
    EXPECT_EQ(subtree.Size, kMax);
    EXPECT_EQ(subtree.Allocated, kMax);
    EXPECT_EQ(subtree.Compressed, kMax);
    EXPECT_EQ(subtree.NewestModified, 45000.5);
    EXPECT_EQ(subtree.NewestAccessed, 45100.25);
}

} // namespace
} // namespace qm
