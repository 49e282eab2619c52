// The building blocks the item, top-item and drive comparators share: the absent-first rule,
// ordering a key in a direction, the negative-last rule and the name order.
#pragma once

#include "core/items/Item.h"
#include "core/items/NameCollation.h"

namespace qm::compare {

// Absent rows go first in both directions; two absent rows are equal. Returns true and sets
// result when either row is absent.
inline bool Absent(const TItem* a, const TItem* b, int& result) {
    if (a && b) return false;
    result = a ? 1 : (b ? -1 : 0);
    return true;
}

template <class Key> int Ordered(const Key& a, const Key& b, bool descending) {
    if (a < b) return descending ? 1 : -1;
    if (b < a) return descending ? -1 : 1;
    return 0;
}

// Keys below zero mean "unknown" and go last in both directions.
template <class Key> int NegativeLast(const Key& a, const Key& b, bool descending) {
    const bool unknownA = a < 0;
    const bool unknownB = b < 0;
    if (unknownA != unknownB) return unknownA ? 1 : -1;
    return Ordered(a, b, descending);
}

inline int Sign(int value) {
    return (value > 0) - (value < 0);
}

// The display names compared ignoring case in the user's collation.
inline int NameOrder(const TItem* a, const TItem* b) {
    return Sign(CompareNamesNoCase(a->GetNameUTF8(), b->GetNameUTF8()));
}

inline int ThenByName(int result, const TItem* a, const TItem* b) {
    return result != 0 ? result : NameOrder(a, b);
}

} // namespace qm::compare
