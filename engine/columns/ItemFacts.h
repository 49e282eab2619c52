// The questions the column catalogue and the comparators ask of an item's class: whether it is
// a drive and what its space figures are, whether it is one of the roots that show blank cells,
// whether its parent is a loaded saved-scan file node. Kept in one place so the getters and
// comparators read as rules, not as chains of casts.
#pragma once

#include <cstdint>

namespace qm {

class TItem;

// A drive's letter and space figures (bytes; -1 while the drive is not listed).
struct DriveFacts {
    bool listed = false;
    char16_t letter = u' ';
    int64_t used = -1;
    int64_t total = -1;
    int64_t free = -1;
    int32_t clusterSize = 1;
};

// Fills facts and returns true when the item is a drive (TDriveItem family).
bool GetDriveFacts(const TItem* item, DriveFacts& facts);
bool IsDrive(const TItem* item);

// A folder that is neither complete nor holds data.
bool IsUnexplored(const TItem* item);
// A folder that holds data but is not complete: its size and count texts get " **".
bool IsPartial(const TItem* item);
// The manual explorations root or the loaded explorations root, which show blank cells
// where other folders show "Unexplored".
bool IsBlankRoot(const TItem* item);
bool IsNetworkRoot(const TItem* item);
bool IsLoadedFolderRoot(const TItem* item);
// The item's parent is a loaded saved-scan file node: it shows no dates, attributes or
// parent path.
bool IsInFileRootTop(const TItem* item);
// The sort character of a top item (a byte), 0 for any other item.
uint8_t TopSortChar(const TItem* item);
// Number of ancestors of the item up to the top of its tree.
int AncestorCount(const TItem* item);

} // namespace qm
