// Sort comparators of the compare views. Each core compares two compare nodes for one
// column; a sided core takes the side (0 or 1) and the direction d (+1 ascending, -1
// descending), an unsided one only d. A comparator returns < 0 when a goes first, > 0 when b
// does, 0 when they are equal. On a side, nodes absent from it (Added for side 0, Removed for
// side 1) go first ascending and last descending; ties fall back to the names, ascending in
// both directions. A list picks its comparator by sort code (column id x 2, + 1 descending).
#pragma once

namespace qm {

class TCompareItem;

using TCompareNodeCompare = int (*)(TCompareItem* a, TCompareItem* b);

int CompareNodesByPlainName(TCompareItem* a, TCompareItem* b);
int CompareNodesByName(TCompareItem* a, TCompareItem* b);
int CompareNodesByNameDesc(TCompareItem* a, TCompareItem* b);

int CompareNodesBySize(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesByType(TCompareItem* a, TCompareItem* b, int d);
int CompareNodesByModified(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesByCreated(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesByAccessed(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesByAttributes(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesByFolder(TCompareItem* a, TCompareItem* b, int d);
int CompareNodesByPath(TCompareItem* a, TCompareItem* b, int d);
int CompareNodesByFiles(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesByFolders(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesByExtension(TCompareItem* a, TCompareItem* b, int d);
int CompareNodesByModifiedReal(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesByCreatedReal(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesByAccessedReal(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesByOwnerName(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesByOwnerDomain(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesByOwner(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesByStatus(TCompareItem* a, TCompareItem* b, int d);
int CompareTopNodesByName(TCompareItem* a, TCompareItem* b, int d);
int CompareTopNodesByUsedSpace(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareTopNodesByTotalSpace(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareTopNodesByFreeSpace(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareTopNodesByPercentUsed(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareTopNodesByPercentFree(TCompareItem* a, TCompareItem* b, int side, int d);
int CompareNodesBySizeDiff(TCompareItem* a, TCompareItem* b, int d);
int CompareNodesByFilesDiff(TCompareItem* a, TCompareItem* b, int d);
int CompareNodesByFoldersDiff(TCompareItem* a, TCompareItem* b, int d);

// The list comparator of a sort code in the file/folder view (rootView false) or the root
// view; a code the view has no comparator for gets the view's name order.
TCompareNodeCompare CompareNodeComparatorFor(int sortCode, bool rootView);

} // namespace qm
