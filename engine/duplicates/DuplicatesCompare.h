// Orders of the file lister's duplicate modes. Group = the item's duplicate group number
// (0 without an extension), digest = its MD5 (all zero without one); names and parent
// folder paths compare ignoring case. < 0 when A goes first.
#pragma once

namespace qm {

class TItem;

int CompareDuplicatesByName(const TItem* a, const TItem* b);
int CompareDuplicatesByNameDesc(const TItem* a, const TItem* b);
int CompareDuplicatesBySize(const TItem* a, const TItem* b);
int CompareDuplicatesBySizeDesc(const TItem* a, const TItem* b);
int CompareDuplicatesByDate(const TItem* a, const TItem* b);
int CompareDuplicatesByDateDesc(const TItem* a, const TItem* b);
int CompareDuplicatesByMD5(const TItem* a, const TItem* b);
int CompareDuplicatesByMD5Desc(const TItem* a, const TItem* b);

} // namespace qm
