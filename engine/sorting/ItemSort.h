// Sorting a list of items with one of the item comparators. For the columns users sort
// large lists by (name, the lister's name order, size, modified date, complete path) each row's key is
// computed once instead of once per comparison (for names and paths a collation sort key); the order is
// exactly the comparator's (stable either way).
#pragma once

#include "engine/sorting/ItemCompare.h"

#include <vector>

namespace qm {

void SortItems(std::vector<TItem*>& rows, TItemCompare compare);

} // namespace qm
