// The duplicate group numbers one list shows. A search leaves its numbers in the items'
// duplicate extensions, which every list of the same items shares; a list takes them over
// when it receives its rows and from then on numbers its own groups, so sorting one list
// never regroups another list of the same items. The numbers travel with the list: its cells
// get them through their column context, its sorts, prints and exports as a parameter.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qm {

class TItem;

class TDupGroups {
  public:
    // Takes over the search's numbers of these items (none for items without a duplicate
    // extension or group).
    void Take(const std::vector<TItem*>& items);
    // Renumbers the groups 0, 1, 2 ... from the top of the sorted rows; rows of one group
    // stand next to each other. Items not in the rows are forgotten.
    void Renumber(const std::vector<TItem*>& rows);
    // -1 when the item has no group here.
    int32_t Of(const TItem* item) const;

  private:
    std::unordered_map<const TItem*, int32_t> FGroups;
};

// The item's group in a list's groups; for a list without groups of its own (null), the
// number its last search gave it. -1 when it has none.
int32_t DupGroupOf(const TItem* item, const TDupGroups* groups);

} // namespace qm
