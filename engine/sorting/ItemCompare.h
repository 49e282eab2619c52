// Sort comparators of tree items, one ascending and one descending function per sortable
// column, the file lister's variants and the root view's comparators of top items. A
// comparator returns < 0 when a goes first, > 0 when b does, 0 when they are equal; the
// descending function gives the descending order itself. Absent rows go first (two absent
// rows are equal), rows without a known value last in both directions, and equal keys fall
// back to the name, ascending in both directions. Every comparator is a strict weak ordering.
#pragma once

#include <cstdint>

namespace qm {

class TItem;

using TItemCompare = int (*)(TItem* a, TItem* b);

int CompareItemsByName(TItem* a, TItem* b);
int CompareItemsByNameDesc(TItem* a, TItem* b);
int CompareItemsBySize(TItem* a, TItem* b);
int CompareItemsBySizeDesc(TItem* a, TItem* b);
int CompareItemsByType(TItem* a, TItem* b);
int CompareItemsByTypeDesc(TItem* a, TItem* b);
int CompareItemsByModified(TItem* a, TItem* b);
int CompareItemsByModifiedDesc(TItem* a, TItem* b);
int CompareItemsByCreated(TItem* a, TItem* b);
int CompareItemsByCreatedDesc(TItem* a, TItem* b);
int CompareItemsByAccessed(TItem* a, TItem* b);
int CompareItemsByAccessedDesc(TItem* a, TItem* b);
int CompareItemsByAttributes(TItem* a, TItem* b);
int CompareItemsByAttributesDesc(TItem* a, TItem* b);
int CompareItemsByFolder(TItem* a, TItem* b);
int CompareItemsByFolderDesc(TItem* a, TItem* b);
int CompareItemsByPath(TItem* a, TItem* b);
int CompareItemsByPathDesc(TItem* a, TItem* b);
int CompareItemsByFiles(TItem* a, TItem* b);
int CompareItemsByFilesDesc(TItem* a, TItem* b);
int CompareItemsByFolders(TItem* a, TItem* b);
int CompareItemsByFoldersDesc(TItem* a, TItem* b);
int CompareItemsByExtension(TItem* a, TItem* b);
int CompareItemsByExtensionDesc(TItem* a, TItem* b);
int CompareItemsByModifiedReal(TItem* a, TItem* b);
int CompareItemsByModifiedRealDesc(TItem* a, TItem* b);
int CompareItemsByCreatedReal(TItem* a, TItem* b);
int CompareItemsByCreatedRealDesc(TItem* a, TItem* b);
int CompareItemsByAccessedReal(TItem* a, TItem* b);
int CompareItemsByAccessedRealDesc(TItem* a, TItem* b);
int CompareItemsByOwnerName(TItem* a, TItem* b);
int CompareItemsByOwnerNameDesc(TItem* a, TItem* b);
int CompareItemsByOwnerDomain(TItem* a, TItem* b);
int CompareItemsByOwnerDomainDesc(TItem* a, TItem* b);
int CompareItemsByOwner(TItem* a, TItem* b);
int CompareItemsByOwnerDesc(TItem* a, TItem* b);
int CompareItemsByAllocatedSize(TItem* a, TItem* b);
int CompareItemsByAllocatedSizeDesc(TItem* a, TItem* b);
int CompareItemsByPercentOfParent(TItem* a, TItem* b);
int CompareItemsByPercentOfParentDesc(TItem* a, TItem* b);
int CompareItemsBySlack(TItem* a, TItem* b);
int CompareItemsBySlackDesc(TItem* a, TItem* b);
int CompareItemsBySlackPercent(TItem* a, TItem* b);
int CompareItemsBySlackPercentDesc(TItem* a, TItem* b);
int CompareItemsByClusterSize(TItem* a, TItem* b);
int CompareItemsByClusterSizeDesc(TItem* a, TItem* b);
int CompareItemsByCompressionGain(TItem* a, TItem* b);
int CompareItemsByCompressionGainDesc(TItem* a, TItem* b);
int CompareItemsByCompressionPercent(TItem* a, TItem* b);
int CompareItemsByCompressionPercentDesc(TItem* a, TItem* b);
int CompareItemsByCRC32(TItem* a, TItem* b);
int CompareItemsByCRC32Desc(TItem* a, TItem* b);
int CompareItemsByMD5(TItem* a, TItem* b);
int CompareItemsByMD5Desc(TItem* a, TItem* b);
int CompareItemsByLevel(TItem* a, TItem* b);
int CompareItemsByLevelDesc(TItem* a, TItem* b);

// File lister variants: files before folders ascending (the exact reverse descending), sizes
// and extension ranks without the unknown rule.
int CompareListItemsByName(TItem* a, TItem* b);
int CompareListItemsByNameDesc(TItem* a, TItem* b);
int CompareListItemsBySize(TItem* a, TItem* b);
int CompareListItemsBySizeDesc(TItem* a, TItem* b);
int CompareListItemsByExtension(TItem* a, TItem* b);
int CompareListItemsByExtensionDesc(TItem* a, TItem* b);

// Root view: top items by their sort character; rows that are not top items go first.
int CompareTopItemsByOrder(TItem* a, TItem* b);
int CompareTopItemsByOrderDesc(TItem* a, TItem* b);
int CompareTopItemsBySize(TItem* a, TItem* b);
int CompareTopItemsBySizeDesc(TItem* a, TItem* b);
int CompareTopItemsByFiles(TItem* a, TItem* b);
int CompareTopItemsByFilesDesc(TItem* a, TItem* b);
int CompareTopItemsByFolders(TItem* a, TItem* b);
int CompareTopItemsByFoldersDesc(TItem* a, TItem* b);

// The item comparator of a sort code (column id x 2, plus 1 for descending); null for a code
// without one (the view decides what it gets).
TItemCompare ItemComparatorFor(int sortCode);
// The root view's comparator of a sort code; codes without their own get the order.
TItemCompare TopItemComparatorFor(int sortCode);

// The attribute string the Attributes comparators order by (sparse and encrypted left out).
const char* AttributeSortString(uint32_t attributes, char (&buffer)[9]);

} // namespace qm
