// What one item-free notice announces: the roots of the subtrees about to be freed, each
// going whole or only below itself (a folder being cleared stays). A holder of borrowed
// item references asks Covers for each reference it keeps, so it drops a whole batch in
// one pass over its list, however many items the batch frees.
#pragma once

#include <cstddef>
#include <vector>

namespace qm {

class TItem;

class TFreedItems {
  public:
    // childrenOnly: only the item's descendants go; the item itself stays.
    void Add(const TItem* item, bool childrenOnly = false);
    bool IsEmpty() const { return FRoots.empty(); }
    std::size_t Count() const { return FRoots.size(); }
    // True when the item is freed with this notice: it is one of the freed items, or lies
    // below one. Costs a binary search per level between the item and its tree's root.
    bool Covers(const TItem* item) const;

  private:
    struct Root {
        const TItem* item;
        bool childrenOnly;
    };
    // Sorted by address on the first question (a refresh may free 100,000 items: one flat
    // array sorts faster and costs less memory than a node per item).
    const Root* Find(const TItem* item) const;
    mutable std::vector<Root> FRoots;
    mutable bool FSorted = true;
};

} // namespace qm
