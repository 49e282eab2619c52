/*
 * Keeps the largest files offered in a vector sorted by descending size and capped at kCapacity,
 * and a free-notice subscription drops entries freed elsewhere.
 */
#include "engine/search/Top100List.h"

#include "core/items/FolderItem.h"
#include "core/items/ItemFreeNotifier.h"
#include "engine/search/TreeWalk.h"

#include <algorithm>

namespace qm {

TTop100List::TTop100List(bool ownsItems) : FOwnsItems(ownsItems) {
    // The spare slot lets Insert add entry 101 before trimming without reallocating.
    FEntries.reserve(kCapacity + 1);
    FSubscription = ItemFreeNotifier::Subscribe([this](const TFreedItems& freed) { Forget(freed); });
}

TTop100List::~TTop100List() {
    // Unsubscribes first so the callback, which captures this, cannot run on a list being
    // destroyed.
    ItemFreeNotifier::Unsubscribe(FSubscription);
    Clear();
}

bool TTop100List::Insert(TItem* item, bool freeDropped) {
    const int64_t size = item->GetSize();
    // Ties with the last entry lose: after a 500-byte last entry, a 500-byte file is refused and a
    // 501-byte one pushes it out.
    if (FEntries.size() >= kCapacity && size <= FEntries.back().size) return false;
    // Before the first entry strictly smaller: equal sizes keep the order they came in.
    const auto at = std::upper_bound(FEntries.begin(), FEntries.end(), size,
                                     [](int64_t s, const Entry& e) { return s > e.size; });
    FEntries.insert(at, Entry{size, item});
    if (FEntries.size() > kCapacity) {
        TItem* dropped = FEntries.back().item;
        FEntries.pop_back();
        if (freeDropped && FOwnsItems) FreeItem(dropped);
    }
    return true;
}

void TTop100List::AddTree(TFolderItem* folder) {
    // freeDropped is false, so files pushed out here are never freed.
    ForEachFile(folder, [this](TItem* file) { Insert(file, false); });
}

TItem* TTop100List::Item(int index) const {
    return index >= 0 && index < Count() ? FEntries[static_cast<size_t>(index)].item : nullptr;
}

void TTop100List::Clear() {
    std::vector<Entry> entries;
    entries.swap(FEntries);
    if (FOwnsItems) {
        std::vector<TItem*> items;
        items.reserve(entries.size());
        for (const Entry& e : entries)
            items.push_back(e.item);
        FreeItems(items);
    }
    FEntries.reserve(kCapacity + 1);
}

void TTop100List::Forget(const TFreedItems& freed) {
    std::erase_if(FEntries, [&](const Entry& e) { return freed.Covers(e.item); });
}

} // namespace qm
