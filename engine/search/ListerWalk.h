// The lister's walk below its folder: which files (or, in the folder modes, which scanned
// folders) a mode takes, how many levels of subfolders it enters, and how often it lets the
// program breathe. Window-free: the window hands it the filters, where rows go and how to pump.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qm {

class TAnalyzerDataGroup;
class TFolderItem;
class TItem;

struct TListerWalkRules {
    int32_t Mode = 0;
    // Levels of subfolders entered below the folder's own children; 0 lists its entries only.
    int32_t LevelLimit = INT32_MAX;
    TAnalyzerDataGroup* Group = nullptr; // modes 2 to 10
    std::vector<int32_t> Ids;            // modes 2 to 10
    // Each null filter takes everything: the caller's search, then the lister's own filter.
    std::function<bool(TItem*)> SearchFilter;
    std::function<bool(TItem*)> OwnFilter;
};

struct TListerWalkSinks {
    std::function<void(TItem*)> Add; // a taken row (also steps the progress)
    std::function<void()> Step;      // a file the search turned away still steps the progress
    // Called every 100 files and every 1000 folders visited; true stops the walk (cancel).
    std::function<bool()> Pump;
};

// Whether a file belongs to the mode's selection (before any filter).
bool ListerSelectsFile(const TListerWalkRules& rules, TItem* file);

// The number of files an analyzer mode expects, -1 for other modes or a missing group.
int64_t ListerExpectedCount(const TListerWalkRules& rules, const TItem* folder);

// Walks the folder depth first in child order (without recursion: a deep tree costs heap,
// not stack). Returns false when the walk was stopped.
bool CollectListerItems(TFolderItem* folder, const TListerWalkRules& rules, const TListerWalkSinks& sinks);

} // namespace qm
