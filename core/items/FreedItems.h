// What one item-free notice announces: the roots of the subtrees about to be freed, each
// going whole or only below itself (a folder being cleared stays). A holder of borrowed
// item references asks Covers for each reference it keeps, so it drops a whole batch in
// one pass over its list, however many items the batch frees.
#pragma once

#include <cstddef>
#include <unordered_map>

namespace qm {

class TItem;

class TFreedItems {
  public:
    // childrenOnly: only the item's descendants go; the item itself stays.
    void Add(const TItem* item, bool childrenOnly = false);
    bool IsEmpty() const { return FRoots.empty(); }
    std::size_t Count() const { return FRoots.size(); }
    // True when the item is freed with this notice: it is one of the freed items, or lies
    // below one. Costs one hash look-up per level between the item and its tree's root.
    bool Covers(const TItem* item) const;

  private:
    std::unordered_map<const TItem*, bool> FRoots; // freed item -> only its children go
};

} // namespace qm
