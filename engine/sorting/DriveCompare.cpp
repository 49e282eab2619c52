/*
 * Drive-view comparators, an ascending and a descending one per column, looked up by sort code in
 * DriveComparatorFor. Each turns both rows into a key (the letter, the upper-cased type name, a
 * tree count, or a space value from the drive facts), puts absent rows first and negative keys
 * last, and breaks ties by ascending drive letter whatever the direction.
 */
#include "engine/sorting/DriveCompare.h"

#include "core/items/FolderItem.h"
#include "engine/sorting/CompareRules.h"
#include "engine/columns/ItemFacts.h"

#include <QByteArray>

namespace qm {

using namespace compare;

namespace {

// ASCII letters only; every other character is kept as it is.
char16_t UpperLetter(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// Any row that is not a drive has a blank letter.
char16_t LetterOf(const TItem* item) {
    DriveFacts drive;
    // A blank sorts before any upper-case letter, so rows that are not drives come first in letter
    // order.
    return GetDriveFacts(item, drive) ? UpperLetter(drive.letter) : u' ';
}

int LetterOrder(const TItem* a, const TItem* b) {
    return Ordered(LetterOf(a), LetterOf(b), false);
}

// Upper-cases only the ASCII bytes of the UTF-8 name; the keys are then compared byte by byte.
QByteArray TypeKey(TItem* item) {
    QByteArray key = item->GetTypeName().toUtf8();
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

// Size and count columns: a folder that is neither complete nor holds data is unknown (-1).
template <class ValueOf> int64_t ExploredKey(const TItem* item, ValueOf valueOf) {
    // With NegativeLast this puts unexplored folders after every row with a non-negative count, in
    // both directions.
    return IsUnexplored(item) ? -1 : valueOf(item);
}

// Space, percentage and allocation-unit columns: listed drives by value, then the drives
// that are not listed, then the other top items by descending sort character, then the rest.
template <class ValueOf> double SpaceKey(const TItem* item, bool descending, ValueOf valueOf) {
    // Every case but a listed drive is negative, so NegativeLast puts it after the non-negative
    // values and orders these negatives in the sort direction. Ascending, an unlisted drive (-256)
    // comes before a top item with sort character 10 (-10), which comes before an ordinary row
    // (-2); descending, unlisted drives and ordinary rows share -1 and fall back to the letter.
    DriveFacts drive;
    if (GetDriveFacts(item, drive)) {
        if (drive.listed) return valueOf(drive);
        return descending ? -1 : -256;
    }
    if (item->IsTopItem()) {
        const int sortChar = TopSortChar(item);
        return descending ? sortChar - 256 : -sortChar;
    }
    return descending ? -1 : -2;
}

template <class KeyOf> int ByKeyThenLetter(TItem* a, TItem* b, bool descending, KeyOf keyOf) {
    int result;
    if (Absent(a, b, result)) return result;
    const int order = NegativeLast(keyOf(a), keyOf(b), descending);
    return order != 0 ? order : LetterOrder(a, b);
}

template <class ValueOf> int ByExplored(TItem* a, TItem* b, bool descending, ValueOf valueOf) {
    return ByKeyThenLetter(a, b, descending, [&](const TItem* i) { return ExploredKey(i, valueOf); });
}

template <class ValueOf> int BySpace(TItem* a, TItem* b, bool descending, ValueOf valueOf) {
    return ByKeyThenLetter(a, b, descending,
                           [&](const TItem* i) { return SpaceKey(i, descending, valueOf); });
}

int ByLetter(TItem* a, TItem* b, bool descending) {
    int result;
    if (Absent(a, b, result)) return result;
    // Absent rows are settled before the swap, so they stay first in descending order too.
    return descending ? LetterOrder(b, a) : LetterOrder(a, b);
}

int ByType(TItem* a, TItem* b, bool descending) {
    int result;
    if (Absent(a, b, result)) return result;
    const int order = Ordered(TypeKey(a), TypeKey(b), descending);
    return order != 0 ? order : LetterOrder(a, b);
}

double Percent(int64_t part, int64_t total) {
    // The product is taken in 128 bits so that part times 100 cannot overflow: used 250 of a total
    // 1,000 gives 25.0, and a zero total gives 0.
    return total == 0 ? 0.0
                      : static_cast<double>(static_cast<__int128>(part) * 100) / static_cast<double>(total);
}

const auto kDriveFiles = [](const TItem* i) { return i->GetFileCount(); };
const auto kDriveFolders = [](const TItem* i) { return i->GetFolderCount(); };
// The space-used column orders by the item's own size, the on-disk column by the drive facts' used
// bytes.
const auto kDriveSize = [](const TItem* i) { return i->GetSize(); };
const auto kUsed = [](const DriveFacts& d) { return static_cast<double>(d.used); };
const auto kTotal = [](const DriveFacts& d) { return static_cast<double>(d.total); };
const auto kFree = [](const DriveFacts& d) { return static_cast<double>(d.free); };
const auto kPercentUsed = [](const DriveFacts& d) { return Percent(d.used, d.total); };
const auto kPercentFree = [](const DriveFacts& d) { return Percent(d.free, d.total); };
const auto kCluster = [](const DriveFacts& d) { return static_cast<double>(d.clusterSize); };

} // namespace

// Each column gets an ascending and a descending function that differ only in the constexpr
// direction handed to the same body.
#define QM_DRIVE_COMPARATORS(Name, Body)                                                                     \
    int CompareDriveBy##Name(TItem* a, TItem* b) {                                                           \
        constexpr bool descending = false;                                                                   \
        return Body;                                                                                         \
    }                                                                                                        \
    int CompareDriveBy##Name##Desc(TItem* a, TItem* b) {                                                     \
        constexpr bool descending = true;                                                                    \
        return Body;                                                                                         \
    }

QM_DRIVE_COMPARATORS(Letter, ByLetter(a, b, descending))
QM_DRIVE_COMPARATORS(Type, ByType(a, b, descending))
QM_DRIVE_COMPARATORS(Files, ByExplored(a, b, descending, kDriveFiles))
QM_DRIVE_COMPARATORS(Folders, ByExplored(a, b, descending, kDriveFolders))
QM_DRIVE_COMPARATORS(SpaceUsed, ByExplored(a, b, descending, kDriveSize))
QM_DRIVE_COMPARATORS(SpaceUsedOnDisk, BySpace(a, b, descending, kUsed))
QM_DRIVE_COMPARATORS(TotalSpace, BySpace(a, b, descending, kTotal))
QM_DRIVE_COMPARATORS(FreeSpace, BySpace(a, b, descending, kFree))
QM_DRIVE_COMPARATORS(PercentUsed, BySpace(a, b, descending, kPercentUsed))
QM_DRIVE_COMPARATORS(PercentFree, BySpace(a, b, descending, kPercentFree))
QM_DRIVE_COMPARATORS(AllocationUnit, BySpace(a, b, descending, kCluster))

#undef QM_DRIVE_COMPARATORS

TItemCompare DriveComparatorFor(int sortCode) {
    // Each even code is a column's ascending order and the next odd code its descending one; code
    // 0 and any unknown code give ascending letter order.
    switch (sortCode) {
    case 1:
        return CompareDriveByLetterDesc;
    case 4:
        return CompareDriveByType;
    case 5:
        return CompareDriveByTypeDesc;
    case 18:
        return CompareDriveByFiles;
    case 19:
        return CompareDriveByFilesDesc;
    case 20:
        return CompareDriveByFolders;
    case 21:
        return CompareDriveByFoldersDesc;
    case 22:
        return CompareDriveBySpaceUsed;
    case 23:
        return CompareDriveBySpaceUsedDesc;
    case 24:
        return CompareDriveBySpaceUsedOnDisk;
    case 25:
        return CompareDriveBySpaceUsedOnDiskDesc;
    case 26:
        return CompareDriveByTotalSpace;
    case 27:
        return CompareDriveByTotalSpaceDesc;
    case 28:
        return CompareDriveByFreeSpace;
    case 29:
        return CompareDriveByFreeSpaceDesc;
    case 34:
        return CompareDriveByPercentUsed;
    case 35:
        return CompareDriveByPercentUsedDesc;
    case 36:
        return CompareDriveByPercentFree;
    case 37:
        return CompareDriveByPercentFreeDesc;
    case 58:
        return CompareDriveByAllocationUnit;
    case 59:
        return CompareDriveByAllocationUnitDesc;
    default:
        return CompareDriveByLetter;
    }
}

} // namespace qm
