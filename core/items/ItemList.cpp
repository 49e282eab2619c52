#include "core/items/ItemList.h"

#include "core/items/Item.h"

#include <algorithm>

namespace qm {

TItemList::~TItemList() {
    FreeAll();
}

bool TItemList::Remove(TItem* item) {
    const auto it = std::find(FItems.rbegin(), FItems.rend(), item);
    if (it == FItems.rend()) return false;
    FItems.erase(std::next(it).base());
    return true;
}

void TItemList::RemoveIf(const std::function<bool(TItem*)>& select) {
    std::erase_if(FItems, select);
}

void TItemList::Sort(const std::function<bool(const TItem*, const TItem*)>& less) {
    // Lists read back from a saved scan arrive in order: checking costs n comparisons,
    // sorting n log n collated ones.
    if (std::is_sorted(FItems.begin(), FItems.end(), less)) return;
    std::sort(FItems.begin(), FItems.end(), less);
}

void TItemList::FreeAll() {
    while (!FItems.empty()) {
        TItem* last = FItems.back();
        FItems.pop_back();
        delete last;
    }
    FItems.shrink_to_fit();
}

} // namespace qm
