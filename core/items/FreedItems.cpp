/*
 * Tracks the subtree roots that one free notice announces, in a flat vector. Add keeps FSorted
 * only while addresses rise; Find sorts on the first question, then binary-searches; Covers checks
 * the item, then each ancestor.
 */
#include "core/items/FreedItems.h"

#include "core/items/FolderItem.h"

#include <algorithm>
#include <functional>

namespace qm {
namespace {

// Addresses of unrelated objects are ordered through std::less, which is total.
bool Before(const TItem* a, const TItem* b) {
    return std::less<const TItem*>()(a, b);
}

} // namespace

void TFreedItems::Add(const TItem* item, bool childrenOnly) {
    if (!item) return;
    // An equal or lower address ends the order, so announcing A twice also forces the sort that
    // puts its whole entry first.
    if (FSorted && !FRoots.empty() && !Before(FRoots.back().item, item)) FSorted = false;
    FRoots.push_back({item, childrenOnly});
}

const TFreedItems::Root* TFreedItems::Find(const TItem* item) const {
    if (!FSorted) {
        // An item announced twice, once whole, goes whole: the whole entry sorts first.
        std::sort(FRoots.begin(), FRoots.end(), [](const Root& a, const Root& b) {
            return a.item != b.item ? Before(a.item, b.item) : a.childrenOnly < b.childrenOnly;
        });
        FSorted = true;
    }
    const auto it = std::lower_bound(FRoots.begin(), FRoots.end(), item,
                                     [](const Root& root, const TItem* wanted) { return Before(root.item, wanted); });
    return it != FRoots.end() && it->item == item ? &*it : nullptr;
}

bool TFreedItems::Covers(const TItem* item) const {
    if (!item || FRoots.empty()) return false;
    if (const Root* root = Find(item); root && !root->childrenOnly) return true;
    // Any ancestor entry covers the item, since even a childrenOnly root frees everything below
    // it.
    for (const TItem* above = item->GetParent(); above; above = above->GetParent())
        if (Find(above)) return true;
    return false;
}

} // namespace qm
