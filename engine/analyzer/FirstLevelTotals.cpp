/*
 * Routes each file by walk depth. Nothing counts at depth 0, the analysed folder's own totals take
 * files at depth 1, and the current first-level subtree takes them deeper. Leaving depth 2 emits
 * that subtree's row, and leaving depth 1 emits Current Folder.
 */
#include "engine/analyzer/FirstLevelTotals.h"

#include "core/items/SaturatingSum.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"

namespace qm {

void TFirstLevelTotals::EnterFolder(TFolderItem* folder) {
    if (FDepth == 1) {
        FFolder = folder;
        FName.clear();
    }
    Enter();
}

void TFirstLevelTotals::EnterFolder(std::string_view name) {
    if (FDepth == 1) {
        FFolder = nullptr;
        FName.assign(name);
    }
    Enter();
}

// Totals restart as their level is entered. A first-level folder is not counted in its own
// Folders; only the folders below it are.
void TFirstLevelTotals::Enter() {
    if (FDepth == 0)
        FTop = {};
    else if (FDepth == 1)
        FSubtree = {};
    else
        AddSaturated(FSubtree.Folders, int64_t{1});
    ++FDepth;
}

TSubtreeTotals* TFirstLevelTotals::Here() {
    if (FDepth == 0) return nullptr;
    return FDepth == 1 ? &FTop : &FSubtree;
}

void TFirstLevelTotals::AddFileSize(int64_t size) {
    if (TSubtreeTotals* here = Here()) here->AddFileSize(size);
}

void TFirstLevelTotals::AddFile(const TItem& file) {
    if (TSubtreeTotals* here = Here()) here->AddFile(file);
}

void TFirstLevelTotals::LeaveFolder() {
    // Extra leaves are ignored, so the depth never goes negative.
    if (FDepth == 0) return;
    --FDepth;
    if (!FRows) return;
    if (FDepth == 0)
        FRows->AddCurrentFolder(FTop.Files, FTop.Size);
    else if (FDepth == 1 && FFolder)
        FRows->AddFolder(FFolder, FSubtree.Files, FSubtree.Size);
    else if (FDepth == 1)
        FRows->AddFolder(FName, FSubtree.Files, FSubtree.Size);
}

} // namespace qm
