/*
 * Holds the default layout of each main-window list view and picks the comparator that sorts a
 * sort code in a view. Column ids come in fixed arrays, one per view, and kViews ties each view to
 * its caption, its column array, how many leading columns show, its saved-array index and its
 * first sort code. MainViewDefaults swaps in a checksum-free file/folder layout in the viewer
 * edition. MainViewComparator answers only the columns a view sorts by and falls back to ascending
 * name order for the rest, so the list always gets a comparator for a valid view.
 */
#include "gui/main/MainViews.h"

#include "core/settings/Edition.h"
#include "engine/columns/Column.h"
#include "engine/sorting/DriveCompare.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace qm {

namespace {

// Order matters: the first 9 ids (Name to Owner) are the visible ones of the file/folder view, and
// the rest are offered but hidden.
constexpr int32_t kFileFolderColumns[] = {kColName,
                                          kColSize,
                                          kColFiles,
                                          kColFolders,
                                          kColPercentOfParent,
                                          kColType,
                                          kColModified,
                                          kColAttributes,
                                          kColOwner,
                                          kColOwnerName,
                                          kColOwnerDomain,
                                          kColCreated,
                                          kColAccessed,
                                          kColPath,
                                          kColInFolder,
                                          kColExtension,
                                          kColAllocatedSize,
                                          kColSlack,
                                          kColSlackPercent,
                                          kColCompressionGain,
                                          kColCompressionPercent,
                                          kColMD5,
                                          kColCRC32,
                                          kColModifiedReal,
                                          kColCreatedReal,
                                          kColAccessedReal};
// The viewer cannot read the files of a saved scan, so it offers no checksum columns.
constexpr auto kViewerFileFolderColumns = [] {
    // The size is 2 less than the full list because exactly the MD5 and CRC-32 ids are dropped;
    // the loop keeps the others in their order, so the first 9 visible columns stay the same.
    std::array<int32_t, std::size(kFileFolderColumns) - 2> ids{};
    std::size_t count = 0;
    for (const int32_t id : kFileFolderColumns)
        if (id != kColMD5 && id != kColCRC32) ids[count++] = id;
    return ids;
}();
// The first 8 ids (Name to Total space) are shown by default in the drive view.
constexpr int32_t kDriveColumns[] = {kColName,
                                     kColSpaceUsed,
                                     kColFiles,
                                     kColFolders,
                                     kColType,
                                     kColSpaceUsedOnDisk,
                                     kColTotalSpace,
                                     kColFreeSpace,
                                     kColPercentUsed,
                                     kColPercentFree,
                                     kColAllocatedSize,
                                     kColSlack,
                                     kColSlackPercent,
                                     kColCompressionGain,
                                     kColCompressionPercent,
                                     kColClusterSize};
// Shared by the normal and root views, whose first 7 ids (Name to Slack %) are shown.
constexpr int32_t kNormalColumns[] = {kColName,
                                      kColSize,
                                      kColFiles,
                                      kColFolders,
                                      kColAllocatedSize,
                                      kColSlack,
                                      kColSlackPercent,
                                      kColCompressionGain,
                                      kColCompressionPercent,
                                      kColClusterSize};
// The first 5 ids, up to the folder count, are shown; In folder and Path start hidden.
constexpr int32_t kLoadColumns[] = {kColName,    kColExplorationDate, kColSize, kColFiles,
                                    kColFolders, kColInFolder,        kColPath};

// Sort codes are column id x 2 plus a descending bit, so name ascending is the name id doubled
// with the bit clear, and size descending is the size id doubled plus 1.
constexpr int kNameAscending = kColName * 2;
constexpr int kSizeDescending = kColSize * 2 + 1;

// Indexed by TMainView value. The normal and root entries share saved array 2 and the same caption
// and columns, and differ only in their first sort, size descending against name ascending.
const TMainViewDefaults kViews[kMainViewCount] = {
    {"&File/Folder View", kFileFolderColumns, 9, 0, kSizeDescending},
    {"&Drive View", kDriveColumns, 8, 1, kNameAscending},
    {"&Normal View", kNormalColumns, 7, 2, kSizeDescending},
    {"&Normal View", kNormalColumns, 7, 2, kNameAscending},
    {"&Load View", kLoadColumns, 5, 3, kNameAscending},
};

// Same caption, visible count, saved array and sort as the file/folder entry, so the viewer's
// settings keep the same layout apart from the two missing columns.
const TMainViewDefaults kViewerFileFolderView = {"&File/Folder View", kViewerFileFolderColumns, 9, 0,
                                                 kSizeDescending};

bool HasColumn(std::initializer_list<int32_t> columns, int sortCode) {
    // Halving drops the direction bit, so both directions of a column match, e.g. size ascending
    // (id x 2) and size descending (id x 2 + 1) both find the size id.
    return std::find(columns.begin(), columns.end(), sortCode / 2) != columns.end();
}

} // namespace

const TMainViewDefaults& MainViewDefaults(int view) {
    // A precondition is that view lies in 0 .. kMainViewCount - 1; only the file/folder view
    // differs between editions.
    if (view == kViewFileFolder && IsViewerEdition()) return kViewerFileFolderView;
    return kViews[view];
}

TItemCompare MainViewComparator(int view, int sortCode) {
    // The engine's tables know every column's comparators; a view answers only for the
    // columns it sorts by and leaves the rest to its name order.
    TItemCompare compare = nullptr;
    // A negative sort code never passes any of the column checks, so it ends in name order or in
    // the drive table's answer.
    switch (view) {
    case kViewFileFolder:
        // The checks compare column ids by their numeric order, so a range such as ModifiedReal to
        // CompressionPercent takes in every id that lies between those two values.
        if (sortCode >= 0 && (sortCode / 2 <= kColFolders || sortCode / 2 == kColExtension ||
                              (sortCode / 2 >= kColModifiedReal && sortCode / 2 <= kColCompressionPercent) ||
                              sortCode / 2 == kColCRC32 || sortCode / 2 == kColMD5))
            compare = ItemComparatorFor(sortCode);
        break;
    case kViewDrive:
        // The drive view hands every code, negative ones included, to the drive table and returns
        // its answer directly, without the name fallback at the end.
        return DriveComparatorFor(sortCode);
    case kViewNormal:
        if (sortCode >= 0 && HasColumn({kColName, kColSize, kColFiles, kColFolders}, sortCode))
            compare = ItemComparatorFor(sortCode);
        break;
    case kViewRoot:
        // Codes without a root-view comparator of their own get the top items' order.
        if (sortCode >= 0 && HasColumn({kColName, kColSize, kColFiles, kColFolders}, sortCode))
            return TopItemComparatorFor(sortCode);
        // The root view never uses the ordinary item comparators: an unsupported code gets the top
        // items' name ascending order.
        return TopItemComparatorFor(kNameAscending);
    case kViewLoad:
        // The exploration date of a loaded file is its stored creation date; the engine's
        // table sorts that column by the creation date already.
        if (sortCode >= 0 && HasColumn({kColName, kColSize, kColInFolder, kColPath, kColFiles, kColFolders,
                                        kColExplorationDate},
                                       sortCode))
            compare = ItemComparatorFor(sortCode);
        break;
    default:
        break;
    }
    // Reached by the file/folder, normal and load views and by any out-of-range view number, all
    // of which fall back to ascending name order when no comparator was chosen.
    return compare ? compare : ItemComparatorFor(kNameAscending);
}

} // namespace qm
