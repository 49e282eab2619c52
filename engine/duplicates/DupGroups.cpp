/*
 * Keeps one list's own duplicate group numbers in a map keyed by item. Take seeds the map from the
 * search's extensions, Renumber rewrites it after a sort, and Of reads it. DupGroupOf falls back
 * to the extension when a list has no map.
 */
#include "engine/duplicates/DupGroups.h"

#include "core/items/Item.h"
#include "engine/duplicates/DuplicateKeys.h"

namespace qm {
namespace {

int32_t SearchGroup(const TItem* item) {
    const TDupItemExtension* ext = DupExtension(item);
    return ext ? ext->DupGroup : -1;
}

} // namespace

void TDupGroups::Take(const std::vector<TItem*>& items) {
    for (const TItem* item : items)
        if (item) FGroups[item] = SearchGroup(item);
}

void TDupGroups::Renumber(const std::vector<TItem*>& rows) {
    std::unordered_map<const TItem*, int32_t> numbers;
    int32_t number = -1;
    int32_t previous = -1;
    for (const TItem* item : rows) {
        const int32_t group = Of(item);
        if (group < 0) continue;
        // Rows with groups 7, 7, 3, 9 get 0, 0, 1, 2. A skipped ungrouped row leaves previous
        // unchanged, so 7, -1, 7 still gives one number.
        if (number < 0 || group != previous) ++number;
        previous = group;
        numbers[item] = number;
    }
    // The map is swapped in only after the loop, because Of reads the old numbers while the new
    // ones are assigned.
    FGroups.swap(numbers);
}

int32_t TDupGroups::Of(const TItem* item) const {
    const auto found = FGroups.find(item);
    return found == FGroups.end() ? -1 : found->second;
}

int32_t DupGroupOf(const TItem* item, const TDupGroups* groups) {
    return groups ? groups->Of(item) : SearchGroup(item);
}

} // namespace qm
