#include "gui/tools/analyzer/AnalyzerDrillDown.h"

#include "core/items/FolderItem.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"

namespace qm {

namespace {

// The folder when it is still a direct child of the parent: a row's folder is only compared,
// never followed, until it is found among the parent's children.
TFolderItem* ChildFolder(TFolderItem* parent, const TFolderItem* folder) {
    if (!folder) return nullptr;
    const int count = parent->GetChildCount();
    for (int i = 0; i < count; ++i)
        if (parent->GetChild(i) == folder) return const_cast<TFolderItem*>(folder);
    return nullptr;
}

} // namespace

int32_t DrillDownMode(const std::vector<int32_t>& shownIds) {
    bool c = false;
    bool w = false;
    bool a = false;
    for (const int32_t id : shownIds) {
        c = c || (id >= 57 && id <= 64);
        w = w || (id >= 65 && id <= 68);
        a = a || (id >= 69 && id <= 72);
    }
    if (c && w && a) return 8;
    if (c && w) return 5;
    if (c && a) return 6;
    if (w && a) return 7;
    if (c) return 2;
    if (a) return 4;
    if (w) return 3;
    return 8;
}

TFolderItem* FolderOfRow(TAnalyzerDataGroup* folders, int32_t rowId, TItem* analysed) {
    auto* group = dynamic_cast<TAnalyzerFoldGroup*>(folders);
    auto* parent = dynamic_cast<TFolderItem*>(analysed);
    if (!group || !parent || rowId < 0) return nullptr;
    TFolderItem* folder = nullptr;
    if (rowId == group->CurrentFolderId()) {
        folder = parent;
    } else {
        folder = ChildFolder(parent, group->Folder(rowId));
    }
    if (!folder || (!folder->IsComplete() && !folder->HasData())) return nullptr;
    return folder;
}

} // namespace qm
