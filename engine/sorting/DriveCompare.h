// Sort comparators of the drive view, whose rows are drives and, in the explorations
// containers, other top items beside them. Rows without a known value go after all rows with
// one in both directions; equal keys fall back to the drive letter, ascending in both
// directions (rows that are not drives have a blank letter).
#pragma once

#include "engine/sorting/ItemCompare.h"

namespace qm {

int CompareDriveByLetter(TItem* a, TItem* b);
int CompareDriveByLetterDesc(TItem* a, TItem* b);
int CompareDriveByType(TItem* a, TItem* b);
int CompareDriveByTypeDesc(TItem* a, TItem* b);
int CompareDriveByFiles(TItem* a, TItem* b);
int CompareDriveByFilesDesc(TItem* a, TItem* b);
int CompareDriveByFolders(TItem* a, TItem* b);
int CompareDriveByFoldersDesc(TItem* a, TItem* b);
int CompareDriveBySpaceUsed(TItem* a, TItem* b);
int CompareDriveBySpaceUsedDesc(TItem* a, TItem* b);
int CompareDriveBySpaceUsedOnDisk(TItem* a, TItem* b);
int CompareDriveBySpaceUsedOnDiskDesc(TItem* a, TItem* b);
int CompareDriveByTotalSpace(TItem* a, TItem* b);
int CompareDriveByTotalSpaceDesc(TItem* a, TItem* b);
int CompareDriveByFreeSpace(TItem* a, TItem* b);
int CompareDriveByFreeSpaceDesc(TItem* a, TItem* b);
int CompareDriveByPercentUsed(TItem* a, TItem* b);
int CompareDriveByPercentUsedDesc(TItem* a, TItem* b);
int CompareDriveByPercentFree(TItem* a, TItem* b);
int CompareDriveByPercentFreeDesc(TItem* a, TItem* b);
int CompareDriveByAllocationUnit(TItem* a, TItem* b);
int CompareDriveByAllocationUnitDesc(TItem* a, TItem* b);

// The drive view's comparator of a sort code; codes without their own get the letter order.
TItemCompare DriveComparatorFor(int sortCode);

} // namespace qm
