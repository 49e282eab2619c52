/*
 * Sorts with the item comparator when one is set, otherwise with a stable duplicates sort that
 * reads the list's groups. A negative comparison puts a first.
 */
#include "gui/list/ListOrder.h"

#include "engine/sorting/ItemSort.h"

#include <algorithm>

namespace qm {

void TListOrder::Sort(std::vector<TItem*>& rows, const TDupGroups* groups) const {
    if (Items) {
        SortItems(rows, Items);
        return;
    }
    if (!Duplicates) return;
    const TDupCompare compare = Duplicates;
    std::stable_sort(rows.begin(), rows.end(),
                     [compare, groups](const TItem* a, const TItem* b) { return compare(a, b, groups) < 0; });
}

} // namespace qm
