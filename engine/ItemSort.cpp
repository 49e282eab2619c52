/*
 * Sorts item rows. For the known size, name, path and modified comparators it computes one key per
 * row and stable-sorts on that key; any other comparator is used as is. Null rows go first, and
 * rows whose keys tie are ordered by NameOrder.
 */
#include "engine/ItemSort.h"

#include "engine/CompareRules.h"
#include "engine/ItemFacts.h"

#include <algorithm>

namespace qm {

using namespace compare;

namespace {

// Each key is made once per row rather than in every comparison. stable_sort keeps the incoming
// order of rows that compare equal, such as two null rows.
template <class Key, class MakeKey, class CompareKeys>
void SortByKeys(std::vector<TItem*>& rows, MakeKey makeKey, CompareKeys compareKeys) {
    struct Row {
        Key key;
        TItem* item;
    };
    std::vector<Row> keyed;
    keyed.reserve(rows.size());
    for (TItem* item : rows)
        keyed.push_back({makeKey(item), item});
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Row& a, const Row& b) {
        // Absent rows first, two absent rows equal.
        if (!a.item || !b.item) return !a.item && b.item;
        const int order = compareKeys(a.key, b.key);
        // The NameOrder tiebreak is never flipped, so rows with equal keys stay in ascending name
        // order even in a descending sort.
        return (order != 0 ? order : NameOrder(a.item, b.item)) < 0;
    });
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = keyed[i].item;
}

// The size under the value rule: unexplored folders -1, last in both directions.
void SortBySize(std::vector<TItem*>& rows, bool descending) {
    SortByKeys<int64_t>(
        rows, [](TItem* i) { return i ? (IsUnexplored(i) ? -1 : i->GetSize()) : 0; },
        [=](int64_t a, int64_t b) { return NegativeLast(a, b, descending); });
}

void SortByModified(std::vector<TItem*>& rows, bool descending) {
    SortByKeys<TDateTime>(
        rows, [](TItem* i) { return i ? i->GetModified() : 0; },
        [=](TDateTime a, TDateTime b) { return Ordered(a, b, descending); });
}

void SortByName(std::vector<TItem*>& rows, bool descending) {
    struct Key {
        bool file;
        TItem* item;
    };
    SortByKeys<Key>(
        rows,
        [](TItem* i) {
            return Key{i && !i->IsFolder(), i};
        },
        [=](const Key& a, const Key& b) {
            // The folder/file split always uses the same direction, so only the order of names
            // flips with descending.
            if (const int folders = Ordered(a.file, b.file, false)) return folders;
            return descending ? NameOrder(b.item, a.item) : NameOrder(a.item, b.item);
        });
}

// The path of each row is built once; the comparison is the comparator's own.
void SortByPath(std::vector<TItem*>& rows, bool descending) {
    SortByKeys<QString>(
        rows, [](TItem* i) { return i ? i->GetFullPath() : QString(); },
        [=](const QString& a, const QString& b) {
            const int order = Sign(CompareTextsNoCase(a, b));
            return descending ? -order : order;
        });
}

} // namespace

// Comparators are matched by identity. Any other function is called in every comparison through
// the plain stable_sort.
void SortItems(std::vector<TItem*>& rows, TItemCompare compare) {
    if (compare == CompareItemsBySize || compare == CompareItemsBySizeDesc)
        SortBySize(rows, compare == CompareItemsBySizeDesc);
    else if (compare == CompareItemsByName || compare == CompareItemsByNameDesc)
        SortByName(rows, compare == CompareItemsByNameDesc);
    else if (compare == CompareItemsByPath || compare == CompareItemsByPathDesc)
        SortByPath(rows, compare == CompareItemsByPathDesc);
    else if (compare == CompareItemsByModified || compare == CompareItemsByModifiedDesc)
        SortByModified(rows, compare == CompareItemsByModifiedDesc);
    else
        std::stable_sort(rows.begin(), rows.end(), [&](TItem* a, TItem* b) { return compare(a, b) < 0; });
}

} // namespace qm
