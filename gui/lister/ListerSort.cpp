/*
 * Maps a lister mode and a sort code to the comparator the list sorts by. Duplicates modes go
 * through DuplicatesComparatorFor, which offers an order only when the mode's criteria include
 * what is sorted. Every other mode maps the name, size and extension codes directly, sends item
 * column codes through ItemComparatorFor, and falls back to the name order.
 */
#include "gui/lister/ListerSort.h"

#include "engine/duplicates/DuplicatesCompare.h"
#include "engine/duplicates/DuplicatesList.h"
#include "gui/lister/ListerModes.h"

namespace qm {

namespace {

// Codes come in pairs, even ascending and odd descending. Example: criteria Name and Size with
// code 3 give size descending, while criteria Date with code 0 give the empty order. The MD5
// orders also need the size criterion.
TListOrder DuplicatesComparatorFor(int32_t criteria, int sortCode) {
    // Content groups are found within equal sizes; without the size criterion no order
    // keeps them together.
    if ((criteria & kDupContent) && !(criteria & kDupSize)) return {};
    switch (sortCode) {
    case 0:
    case 1:
        if (!(criteria & kDupName)) return {};
        return sortCode == 0 ? CompareDuplicatesByName : CompareDuplicatesByNameDesc;
    case 2:
    case 3:
        if (!(criteria & kDupSize)) return {};
        return sortCode == 2 ? CompareDuplicatesBySize : CompareDuplicatesBySizeDesc;
    case 6:
    case 7:
        if (!(criteria & kDupDate)) return {};
        return sortCode == 6 ? CompareDuplicatesByDate : CompareDuplicatesByDateDesc;
    case 68:
    case 69:
        if (!(criteria & kDupSize)) return {};
        return sortCode == 68 ? CompareDuplicatesByMD5 : CompareDuplicatesByMD5Desc;
    default:
        return {};
    }
}

// Codes outside these ranges never reach ItemComparatorFor. For example, code 30 ends in the name
// order.
bool HasItemColumnOrder(int sortCode) {
    return (sortCode >= 4 && sortCode <= 21) || (sortCode >= 38 && sortCode <= 63) ||
           (sortCode >= 66 && sortCode <= 71);
}

} // namespace

TListOrder ListerComparatorFor(int32_t mode, int sortCode) {
    if (ListerModes::IsDuplicates(mode))
        return DuplicatesComparatorFor(ListerModes::Criteria(mode), sortCode);
    switch (sortCode) {
    case 0:
        return CompareListItemsByName;
    case 1:
        return CompareListItemsByNameDesc;
    case 2:
        return CompareListItemsBySize;
    case 3:
        return CompareListItemsBySizeDesc;
    case 32:
        return CompareListItemsByExtension;
    case 33:
        return CompareListItemsByExtensionDesc;
    default:
        break;
    }
    // A code in range for which ItemComparatorFor returns null also ends in the name order, so a
    // non-duplicates mode always gets a comparator.
    const TItemCompare compare = HasItemColumnOrder(sortCode) ? ItemComparatorFor(sortCode) : nullptr;
    return compare ? compare : CompareListItemsByName;
}

} // namespace qm
