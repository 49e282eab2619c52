/*
 * Picks the files, or in the folder modes the scanned folders, that the lister shows below a
 * folder. ListerSelectsFile decides by mode, from the rows of the rules' analyzer group or by a
 * fixed rule, and ListerExpectedCount sums those rows' counts. CollectListerItems walks the tree
 * on its own stack, applies the selection and then both filters, reports to the sinks, and stops
 * as soon as Pump returns true.
 */
#include "engine/search/ListerWalk.h"

#include "core/items/FolderItem.h"
#include "engine/analyzer/AnalyzerData.h"

#include <array>

namespace qm {

namespace {

// The date kinds (1 creation, 2 last write, 3 last access) of the analyzer modes 2 to 8.
std::vector<int> KindsOf(int32_t mode) {
    // Indexed by mode minus 2: mode 6, for example, reads entry 4, creation and last access.
    static const std::array<std::vector<int>, 7> kKinds = {
        {{1}, {2}, {3}, {1, 2}, {1, 3}, {2, 3}, {1, 2, 3}}};
    return mode >= 2 && mode <= 8 ? kKinds[static_cast<size_t>(mode - 2)] : std::vector<int>{};
}

// Tests only date kind 1 of each row and skips ids of -1; callers check Group first.
bool MatchesAnyRow(const TListerWalkRules& rules, TItem* file) {
    for (const int32_t id : rules.Ids)
        if (id != -1 && rules.Group->Matches(1, id, file)) return true;
    return false;
}

bool Passes(const std::function<bool(TItem*)>& filter, TItem* item) {
    return !filter || filter(item);
}

bool IsListedFolder(const TItem* item) {
    const auto* folder = dynamic_cast<const TFileFolderItem*>(item);
    return folder && (folder->IsComplete() || folder->HasData());
}

} // namespace

bool ListerSelectsFile(const TListerWalkRules& rules, TItem* file) {
    const int32_t mode = rules.Mode;
    if (mode >= 2 && mode <= 8) {
        // Only the first id counts; the file is taken when any of the mode's date kinds matches
        // it.
        if (!rules.Group || rules.Ids.empty()) return false;
        for (const int kind : KindsOf(mode))
            if (rules.Group->Matches(kind, rules.Ids.front(), file)) return true;
        return false;
    }
    // Mode 9 takes the files no row matches and mode 10 those some row matches; 0 and 300 take
    // every file, 500 empty files, and any other mode, the folder modes included, none.
    if (mode == 9) return rules.Group && !MatchesAnyRow(rules, file);
    if (mode == 10) return rules.Group && MatchesAnyRow(rules, file);
    if (mode == 0 || mode == 300) return true;
    if (mode == 500) return file->GetSize() == 0;
    return false;
}

int64_t ListerExpectedCount(const TListerWalkRules& rules, const TItem* folder) {
    const int32_t mode = rules.Mode;
    if (!rules.Group || mode < 2 || mode > 10) return -1;
    int64_t count = 0;
    if (mode <= 8) {
        const TAnalyzerData* row = rules.Ids.empty() ? nullptr : rules.Group->FindRow(rules.Ids.front());
        if (!row) return 0;
        for (const int kind : KindsOf(mode))
            count += row->GetCount(kind);
        return count;
    }
    for (const int32_t id : rules.Ids)
        if (const TAnalyzerData* row = id == -1 ? nullptr : rules.Group->FindRow(id))
            count += row->GetCount(1);
    // Example: 50 files and rows counting 12 and 8 give 30 for mode 9 and 20 for mode 10.
    return mode == 9 ? folder->GetFileCount() - count : count;
}

bool CollectListerItems(TFolderItem* folder, const TListerWalkRules& rules, const TListerWalkSinks& sinks) {
    const bool folderMode = rules.Mode == 200 || rules.Mode == 400;
    int64_t visits = 0;
    // One counter serves files and folders; a call pumps only when the count after its own visit
    // is a multiple of its interval.
    const auto visit = [&](int64_t every) { return ++visits % every == 0 && sinks.Pump && sinks.Pump(); };
    struct Level {
        TFolderItem* Folder;
        int Next;
    };
    std::vector<Level> stack{{folder, 0}};
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.Next >= level.Folder->GetChildCount()) {
            stack.pop_back();
            continue;
        }
        // Next is advanced before any push_back, which may reallocate the stack and leave level
        // dangling.
        TItem* child = level.Folder->GetChild(level.Next++);
        const auto depth = static_cast<int32_t>(stack.size());
        if (!child) continue;
        if (auto* subfolder = dynamic_cast<TFolderItem*>(child)) {
            if (folderMode && IsListedFolder(child)) {
                if (Passes(rules.SearchFilter, child) && Passes(rules.OwnFilter, child)) sinks.Add(child);
            }
            if (folderMode && dynamic_cast<TFileFolderItem*>(child) && visit(1000)) return false;
            // depth is 1 for the root's children, so LevelLimit 0 enters no subfolder and 1 enters
            // only the root's own subfolders.
            if (rules.LevelLimit >= depth) stack.push_back({subfolder, 0});
            continue;
        }
        if (!child->IsFile()) continue;
        if (ListerSelectsFile(rules, child)) {
            // A file the search refuses only steps the progress; one the own filter refuses is
            // dropped without a step.
            if (!Passes(rules.SearchFilter, child)) {
                if (sinks.Step) sinks.Step();
            } else if (Passes(rules.OwnFilter, child)) {
                sinks.Add(child);
            }
        }
        if (visit(100)) return false;
    }
    return true;
}

} // namespace qm
