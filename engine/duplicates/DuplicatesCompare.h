// Orders of the file lister's duplicate modes. Group = the item's duplicate group number in
// the sorted list's groups (0 without a duplicate extension; see DupGroupOf for a list without
// groups), digest = its MD5 (all zero without one); names and parent folder paths compare
// ignoring case. < 0 when A goes first.
#pragma once

namespace qm {

class TDupGroups;
class TItem;

using TDupCompare = int (*)(const TItem* a, const TItem* b, const TDupGroups* groups);

int CompareDuplicatesByName(const TItem* a, const TItem* b, const TDupGroups* groups);
int CompareDuplicatesByNameDesc(const TItem* a, const TItem* b, const TDupGroups* groups);
int CompareDuplicatesBySize(const TItem* a, const TItem* b, const TDupGroups* groups);
int CompareDuplicatesBySizeDesc(const TItem* a, const TItem* b, const TDupGroups* groups);
int CompareDuplicatesByDate(const TItem* a, const TItem* b, const TDupGroups* groups);
int CompareDuplicatesByDateDesc(const TItem* a, const TItem* b, const TDupGroups* groups);
int CompareDuplicatesByMD5(const TItem* a, const TItem* b, const TDupGroups* groups);
int CompareDuplicatesByMD5Desc(const TItem* a, const TItem* b, const TDupGroups* groups);

} // namespace qm
