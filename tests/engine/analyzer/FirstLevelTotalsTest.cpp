#include "engine/analyzer/FirstLevelTotals.h"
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

} // namespace
} // namespace qm
