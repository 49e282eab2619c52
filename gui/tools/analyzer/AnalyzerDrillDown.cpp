#include "gui/tools/analyzer/AnalyzerDrillDown.h"

#include "core/items/FolderItem.h"
#include "engine/analyzer/AnalyzerFoldGroup.h"

#include <string>

namespace qm {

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
    } else if (std::string name; group->FolderName(rowId, name)) {
        folder = dynamic_cast<TFolderItem*>(parent->FindChild(std::string_view(name)));
    }
    if (!folder || (!folder->IsComplete() && !folder->HasData())) return nullptr;
    return folder;
}

} // namespace qm
