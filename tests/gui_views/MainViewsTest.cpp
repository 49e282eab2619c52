/*
 * Checks the fixed table of main list views and how each view turns a sort code into a comparator.
 * A sort code is twice a column id for ascending, plus one for descending, so codes 2 and 3 are
 * size ascending and descending. The first test compares every view's caption, columns, visible
 * count, column array and default code with literal values. The second test sweeps codes -3 to 119
 * for each view against a map of the codes that view answers, where any other code must give the
 * view's fallback. The file/folder view's map is built from the engine's own ItemComparatorFor.
 */
#include "gui/main/MainViews.h"

#include "engine/sorting/DriveCompare.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace qm;

namespace {

// One expected row of MainViewDefaults: View is the index passed in and ColumnArray is the slot of
// the switcher's stored columns that the view uses.
struct ViewCase {
    int View;
    std::string Caption;
    std::vector<int32_t> Columns;
    int Visible;
    int ColumnArray;
    int SortCode;
};

TEST(MainViews, DefaultsOfEveryView) {
    // Views 2 and 3 both use this column list and column array 2, and differ only in their default
    // sort codes (3 and 0).
    const std::vector<int32_t> normal{0, 1, 9, 10, 25, 27, 28, 30, 31, 29};
    const ViewCase cases[] = {
        {0,
         "&File/Folder View",
         {0, 1, 9, 10, 26, 2, 3, 6, 24, 22, 23, 4, 5, 8, 7, 16, 25, 27, 28, 30, 31, 34, 33, 19, 20, 21},
         9,
         0,
         3},
        {1, "&Drive View", {0, 11, 9, 10, 2, 12, 13, 14, 17, 18, 25, 27, 28, 30, 31, 29}, 8, 1, 0},
        {2, "&Normal View", normal, 7, 2, 3},
        {3, "&Normal View", normal, 7, 2, 0},
        {4, "&Load View", {0, 15, 1, 9, 10, 7, 8}, 5, 3, 0},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE("view " + std::to_string(c.View));
        const TMainViewDefaults& d = MainViewDefaults(c.View);
        EXPECT_EQ(d.Caption, c.Caption);
        EXPECT_EQ(std::vector<int32_t>(d.Columns.begin(), d.Columns.end()), c.Columns);
        EXPECT_EQ(d.VisibleCount, c.Visible);
        EXPECT_EQ(d.ColumnArray, c.ColumnArray);
        // The five views use arrays 0, 1, 2, 2 and 3, and each must index inside the switcher's
        // stored arrays.
        EXPECT_LT(d.ColumnArray, kViewColumnArrayCount);
        EXPECT_EQ(d.SortCode, c.SortCode);
    }
}

// Codes each view answers with a comparator of its own; every other code gets the fallback.
struct MapCase {
    int View;
    std::map<int, TItemCompare> Answered;
    TItemCompare Fallback;
};

// Maps each code of the inclusive ranges to the engine's comparator for it. For example, {32, 33}
// adds two entries, so the file/folder view's expected map comes from the engine itself and not
// from a copied list.
std::map<int, TItemCompare> ItemCodes(std::initializer_list<std::pair<int, int>> ranges) {
    std::map<int, TItemCompare> codes;
    for (const auto& [first, last] : ranges)
        for (int code = first; code <= last; ++code)
            codes[code] = ItemComparatorFor(code);
    return codes;
}

TEST(MainViews, SortCodeToComparator) {
    const MapCase cases[] = {
        {kViewFileFolder, ItemCodes({{0, 21}, {32, 33}, {38, 63}, {66, 69}}), CompareItemsByName},
        {kViewDrive,
         {{1, CompareDriveByLetterDesc},
          {4, CompareDriveByType},
          {5, CompareDriveByTypeDesc},
          {18, CompareDriveByFiles},
          {19, CompareDriveByFilesDesc},
          {20, CompareDriveByFolders},
          {21, CompareDriveByFoldersDesc},
          {22, CompareDriveBySpaceUsed},
          {23, CompareDriveBySpaceUsedDesc},
          {24, CompareDriveBySpaceUsedOnDisk},
          {25, CompareDriveBySpaceUsedOnDiskDesc},
          {26, CompareDriveByTotalSpace},
          {27, CompareDriveByTotalSpaceDesc},
          {28, CompareDriveByFreeSpace},
          {29, CompareDriveByFreeSpaceDesc},
          {34, CompareDriveByPercentUsed},
          {35, CompareDriveByPercentUsedDesc},
          {36, CompareDriveByPercentFree},
          {37, CompareDriveByPercentFreeDesc},
          {58, CompareDriveByAllocationUnit},
          {59, CompareDriveByAllocationUnitDesc}},
         CompareDriveByLetter},
        {kViewNormal,
         {{1, CompareItemsByNameDesc},
          {2, CompareItemsBySize},
          {3, CompareItemsBySizeDesc},
          {18, CompareItemsByFiles},
          {19, CompareItemsByFilesDesc},
          {20, CompareItemsByFolders},
          {21, CompareItemsByFoldersDesc}},
         CompareItemsByName},
        {kViewRoot,
         {{1, CompareTopItemsByOrderDesc},
          {2, CompareTopItemsBySize},
          {3, CompareTopItemsBySizeDesc},
          {18, CompareTopItemsByFiles},
          {19, CompareTopItemsByFilesDesc},
          {20, CompareTopItemsByFolders},
          {21, CompareTopItemsByFoldersDesc}},
         CompareTopItemsByOrder},
        {kViewLoad,
         {{1, CompareItemsByNameDesc},
          {2, CompareItemsBySize},
          {3, CompareItemsBySizeDesc},
          {14, CompareItemsByFolder},
          {15, CompareItemsByFolderDesc},
          {16, CompareItemsByPath},
          {17, CompareItemsByPathDesc},
          {18, CompareItemsByFiles},
          {19, CompareItemsByFilesDesc},
          {20, CompareItemsByFolders},
          {21, CompareItemsByFoldersDesc},
          // The exploration date sorts by the stored creation date.
          {30, CompareItemsByCreated},
          {31, CompareItemsByCreatedDesc}},
         CompareItemsByName},
    };
    for (const MapCase& c : cases) {
        // Negative codes and codes past every column are included so that the fallback is checked
        // at both ends, not only in the gaps between answered codes.
        for (int code = -3; code < 120; ++code) {
            SCOPED_TRACE("view " + std::to_string(c.View) + " code " + std::to_string(code));
            const auto answered = c.Answered.find(code);
            const TItemCompare expected = answered != c.Answered.end() ? answered->second : c.Fallback;
            // A null expected comparator, which could come from ItemComparatorFor inside a listed
            // range, stops this view's case rather than letting MainViewComparator match it by
            // returning null.
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(MainViewComparator(c.View, code), expected);
        }
    }
}

// A few of the file/folder view's codes spelled out, beside the engine's table above.
TEST(MainViews, FileFolderViewSpotChecks) {
    // Code 3 is size (column 1) descending, 33 is column 16 descending and 69 is column 34
    // descending, all inside the ranges given to ItemCodes.
    EXPECT_EQ(MainViewComparator(kViewFileFolder, 3), CompareItemsBySizeDesc);
    EXPECT_EQ(MainViewComparator(kViewFileFolder, 33), CompareItemsByExtensionDesc);
    EXPECT_EQ(MainViewComparator(kViewFileFolder, 69), CompareItemsByMD5Desc);
    // Percent Used (17) has no item comparator; Exploration Date (15) and Level (35) are not
    // sorted by this view.
    EXPECT_EQ(MainViewComparator(kViewFileFolder, 34), CompareItemsByName);
    // 31 is 2 × 15 + 1, Exploration Date descending, outside every file/folder range, and 71 is 2
    // × 35 + 1 for Level. Like 34 (2 × 17), both fall back to name.
    EXPECT_EQ(MainViewComparator(kViewFileFolder, 31), CompareItemsByName);
    EXPECT_EQ(MainViewComparator(kViewFileFolder, 71), CompareItemsByName);
}

} // namespace
