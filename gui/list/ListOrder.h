// How a list sorts its rows, as its owner's sort hook answers: by an item comparator, or by a
// duplicates comparator, which also reads the list's own group numbers. An empty order leaves
// the rows as they are.
#pragma once

#include "engine/duplicates/DuplicatesCompare.h"
#include "engine/sorting/ItemCompare.h"

#include <vector>

namespace qm {

class TDupGroups;

struct TListOrder {
    TListOrder() = default;
    TListOrder(TItemCompare items) : Items(items) {}
    TListOrder(TDupCompare duplicates) : Duplicates(duplicates) {}

    explicit operator bool() const { return Items || Duplicates; }

    // Sorts the rows, stable; groups are the list's (null when it has none).
    void Sort(std::vector<TItem*>& rows, const TDupGroups* groups) const;

    TItemCompare Items = nullptr;
    TDupCompare Duplicates = nullptr;
};

} // namespace qm
