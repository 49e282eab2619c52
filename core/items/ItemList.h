// The child list of a folder. It owns its items: destroying the list frees them, last first.
// Clear and Remove only take items out; whoever takes them frees them (FreeItem, or
// FreeItems for many at once).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qm {

class TItem;

class TItemList {
  public:
    TItemList() = default;
    ~TItemList();
    TItemList(const TItemList&) = delete;
    TItemList& operator=(const TItemList&) = delete;

    void Clear() { FItems.clear(); }
    int GetCount() const { return static_cast<int>(FItems.size()); }
    TItem* GetItem(int index) const { return FItems[static_cast<size_t>(index)]; }
    void Add(TItem* item) { FItems.push_back(item); }
    // Takes the item out without freeing it; false when it is not in the list.
    bool Remove(TItem* item);
    // Takes out every item the predicate selects, in one pass, without freeing them.
    void RemoveIf(const std::function<bool(TItem*)>& select);
    // With `pause`, a long list is sorted in steps of a few thousand comparisons and pause is
    // called between them (long work lets events run there); at each call the list holds
    // all of its items, not yet in order, and pause must not add or take out any. Items that
    // compare equal keep no particular order.
    void Sort(const std::function<bool(const TItem*, const TItem*)>& less,
              const std::function<void()>& pause = {});
    // Frees every item (last first) and empties the list.
    void FreeAll();

    std::vector<TItem*>::const_iterator begin() const { return FItems.begin(); }
    std::vector<TItem*>::const_iterator end() const { return FItems.end(); }
    void Reserve(size_t count) { FItems.reserve(count); }
    void ShrinkToFit() { FItems.shrink_to_fit(); }

  private:
    std::vector<TItem*> FItems;
};

} // namespace qm
