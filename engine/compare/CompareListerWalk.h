// Which compare nodes a compare lister lists below a folder node: its files (or its ordinary
// folders) down to a number of levels, without the nodes whose own status is hidden. The
// walk keeps its own stack, so a deep tree costs no call depth, and it stops when the pump
// reports a cancel.
#pragma once

#include <cstdint>
#include <functional>

namespace qm {

class TCompareFolderItem;
class TCompareItem;

struct TCompareListerRules {
    bool Folders = false;           // ordinary folder nodes instead of file nodes
    int32_t LevelLimit = INT32_MAX; // 0: only the folder's own children
    uint8_t HiddenStatuses = 0;     // bit 1 << status for each hidden status
};

struct TCompareListerSinks {
    std::function<void(TCompareItem*)> Add;
    // Lets window messages through now and then; true when the user cancelled.
    std::function<bool()> Pump;
};

// Walks below item in child order, depth first; false when the pump reported a cancel.
bool CollectCompareListerRows(TCompareFolderItem* item, const TCompareListerRules& rules,
                              const TCompareListerSinks& sinks);

// The progress maximum of a lister on the node: the larger of the two sides' file counts
// (folder counts for folders), since either side may hold nothing.
int64_t CompareListerProgressMax(const TCompareFolderItem* item, bool folders);

} // namespace qm
