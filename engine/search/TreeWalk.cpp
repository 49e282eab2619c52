#include "engine/search/TreeWalk.h"

#include "core/items/FolderItem.h"

#include <vector>

namespace qm {

void ForEachFile(TFolderItem* folder, const std::function<void(TItem*)>& visit) {
    // Children are pushed in reverse so that they come off the stack in child order.
    std::vector<TItem*> pending{folder};
    while (!pending.empty()) {
        TItem* item = pending.back();
        pending.pop_back();
        if (!item->IsFolder()) {
            visit(item);
            continue;
        }
        const auto* current = static_cast<TFolderItem*>(item);
        for (int i = current->GetChildCount() - 1; i >= 0; --i)
            if (TItem* child = current->GetChild(i)) pending.push_back(child);
    }
}

} // namespace qm
