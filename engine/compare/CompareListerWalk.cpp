/*
 * Lists the nodes below a compare folder node, depth first, keeping (folder, next child) levels on
 * a stack, and sizes the progress bar for that listing. Each pass hands the top level's next child
 * to Add when it qualifies and pushes folders within the level limit; a level whose children are
 * used up is popped.
 */
#include "engine/compare/CompareListerWalk.h"

#include "engine/compare/CompareItem2.h"

#include <algorithm>
#include <vector>

namespace qm {

namespace {

struct Level {
    TCompareFolderItem* Folder;
    int Next;
};

bool Listed(const TCompareItem* node, const TCompareListerRules& rules) {
    return (rules.HiddenStatuses & (1u << node->GetNodeStatus())) == 0;
}

// Drives and explored-folder tops are never rows of a folder lister; their contents are.
bool IsOrdinaryFolder(const TCompareItem* node) {
    return dynamic_cast<const TCompareFileFolderItem*>(node) != nullptr;
}

} // namespace

bool CollectCompareListerRows(TCompareFolderItem* item, const TCompareListerRules& rules,
                              const TCompareListerSinks& sinks) {
    if (!item) return true;
    std::vector<Level> stack{{item, 0}};
    int64_t visited = 0;
    // One counter serves both kinds: the pump runs at each multiple of 100 after a file, or of
    // 1000 after an ordinary folder in folder mode, and only if a Pump is set.
    const auto visit = [&](int every) { return ++visited % every == 0 && sinks.Pump && sinks.Pump(); };
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.Next >= level.Folder->GetChildCount()) {
            stack.pop_back();
            continue;
        }
        TCompareItem* child = level.Folder->GetChild(level.Next++);
        // The stack holds the folder and its parents: its depth is the levels below item.
        const auto depth = static_cast<int32_t>(stack.size());
        if (child->IsFolder()) {
            if (rules.Folders && IsOrdinaryFolder(child)) {
                if (Listed(child, rules)) sinks.Add(child);
                if (visit(1000)) return false;
            }
            // Item's own children have depth 1, so LevelLimit 0 pushes none of their folders;
            // drives and tops are still descended although they are never listed.
            if (rules.LevelLimit >= depth) stack.push_back({static_cast<TCompareFolderItem*>(child), 0});
        } else {
            if (!rules.Folders && Listed(child, rules)) sinks.Add(child);
            if (visit(100)) return false;
        }
    }
    return true;
}

int64_t CompareListerProgressMax(const TCompareFolderItem* item, bool folders) {
    if (!item) return 0;
    if (folders) return std::max(item->GetFolderCount(0), item->GetFolderCount(1));
    return std::max(item->GetFileCount(0), item->GetFileCount(1));
}

} // namespace qm
