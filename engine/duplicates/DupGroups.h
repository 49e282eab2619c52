// The duplicate group numbers one list shows. A search leaves its numbers in the items'
// duplicate extensions, which every list of the same items shares; a list takes them over
// when it receives its rows and from then on numbers its own groups, so sorting one list
// never regroups another list of the same items.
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

// While alive, DupGroupOf reads these groups (the comparators, the group column and the
// printed bands ask for groups by item alone); null changes nothing. Scopes nest.
class TDupGroupsInUse {
  public:
    explicit TDupGroupsInUse(const TDupGroups* groups);
    ~TDupGroupsInUse();
    TDupGroupsInUse(const TDupGroupsInUse&) = delete;
    TDupGroupsInUse& operator=(const TDupGroupsInUse&) = delete;

  private:
    const TDupGroups* FPrevious;
};

// The item's group in the groups in use; outside any, the number its last search gave it.
// -1 when it has none.
int32_t DupGroupOf(const TItem* item);

} // namespace qm
