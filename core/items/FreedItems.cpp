#include "core/items/FreedItems.h"

#include "core/items/FolderItem.h"

namespace qm {

void TFreedItems::Add(const TItem* item, bool childrenOnly) {
    if (!item) return;
    const auto [it, added] = FRoots.try_emplace(item, childrenOnly);
    // Announced twice, once whole: the whole item goes.
    if (!added && !childrenOnly) it->second = false;
}

bool TFreedItems::Covers(const TItem* item) const {
    if (!item || FRoots.empty()) return false;
    if (const auto it = FRoots.find(item); it != FRoots.end() && !it->second) return true;
    for (const TItem* above = item->GetParent(); above; above = above->GetParent())
        if (FRoots.count(above)) return true;
    return false;
}

} // namespace qm
