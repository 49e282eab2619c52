/*
 * Orders compare-tree nodes for list and root views. Core comparators take the side whose values
 * they read and a direction d of 1 or -1, and break ties by name so the order stays total. The
 * Sided, Unsided and Plain wrappers bind side and direction into two-argument comparators that
 * also place null rows first. CompareNodeComparatorFor decodes a sort code as id times two plus a
 * descending bit and picks a wrapped comparator from the two tables, falling back to the name
 * order.
 */
#include "engine/compare/CompareSort.h"

#include "core/items/NameCollation.h"
#include "engine/compare/CompareItem2.h"
#include "engine/sorting/ItemCompare.h"

#include <cstring>

namespace qm {

namespace {

// Reduces any three-way result to -1, 0 or 1, so multiplying by d gives a clean reversal.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Needs only operator<; equal keys give 0 so the caller's tie-break decides.
template <class Key> int Ordered(const Key& a, const Key& b, int d) {
    if (a < b) return -d;
    if (b < a) return d;
    return 0;
}

bool AbsentOn(const TCompareItem* node, int side) {
    return !node->ExistsOn(side);
}

// The absent rule: true with the result when exactly one node is absent on the side.
bool OneAbsent(const TCompareItem* a, const TCompareItem* b, int side, int d, int& result) {
    const bool absentA = AbsentOn(a, side);
    const bool absentB = AbsentOn(b, side);
    if (absentA == absentB) return false;
    result = absentA ? -d : d;
    return true;
}

// The name tie-break keeps folders before files whatever the direction; the plain variant below
// compares names only.
int ThenByName(int result, TCompareItem* a, TCompareItem* b) {
    return result != 0 ? result : CompareNodesByName(a, b);
}

int ThenByPlainName(int result, TCompareItem* a, TCompareItem* b) {
    return result != 0 ? result : CompareNodesByPlainName(a, b);
}

template <class Getter> int BySidedValue(TCompareItem* a, TCompareItem* b, int side, int d, Getter get) {
    int result;
    if (OneAbsent(a, b, side, d, result)) return result;
    return ThenByName(Ordered(get(a), get(b), d), a, b);
}

// Case-insensitive text order, reversed by d.
int Texts(const QString& a, const QString& b, int d) {
    return Sign(CompareTextsNoCase(a, b)) * d;
}

// Files and folders counts: file nodes after folder nodes in both directions.
template <class Getter> int CompareByCount(TCompareItem* a, TCompareItem* b, int side, int d, Getter get) {
    int result;
    if (OneAbsent(a, b, side, d, result)) return result;
    if (a->IsFolder() != b->IsFolder()) return a->IsFolder() ? -1 : 1;
    // Two file nodes ignore the count and the direction and go by plain name ascending.
    if (!a->IsFolder()) return CompareNodesByPlainName(a, b);
    return ThenByPlainName(Ordered(get(a), get(b), d), a, b);
}

// Ascending status order: Added, Removed, Changed, then every other status together.
int StatusRank(const TCompareItem* node) {
    switch (node->GetStatus()) {
    case kStatusAdded:
        return 1;
    case kStatusRemoved:
        return 2;
    case kStatusChanged:
        return 3;
    default:
        return 4;
    }
}

const TCompareDriveItem* DriveOf(const TCompareItem* node) {
    return node->IsDrive() ? static_cast<const TCompareDriveItem*>(node) : nullptr;
}

// Only ASCII a to z are raised, so letters compare without regard to case.
char UpperDriveLetter(char letter) {
    return letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
}

// Root view figures: drives (by the figure) before the other tops (by name) in both
// directions.
template <class Getter> int ByDriveFigure(TCompareItem* a, TCompareItem* b, int side, int d, Getter get) {
    int result;
    if (OneAbsent(a, b, side, d, result)) return result;
    const TCompareDriveItem* driveA = DriveOf(a);
    const TCompareDriveItem* driveB = DriveOf(b);
    if (!driveA != !driveB) return driveA ? -1 : 1;
    // Two non-drive tops go by plain name ascending in either direction; drives with equal figures
    // fall back to the ascending top-node name order.
    if (!driveA) return CompareNodesByPlainName(a, b);
    result = Ordered(get(driveA), get(driveB), d);
    return result != 0 ? result : CompareTopNodesByName(a, b, 1);
}

// A zero total gives 0, so a drive reporting no size sorts as 0 percent instead of dividing by
// zero.
double Fraction(int64_t part, int64_t total) {
    return total == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(total);
}

// List comparators: a core bound to its side and direction. Absent rows (null) go first.
template <int (*Core)(TCompareItem*, TCompareItem*, int, int), int Side, int D>
int Sided(TCompareItem* a, TCompareItem* b) {
    // A null row comes before any node in both directions; two nulls are equal.
    if (!a || !b) return a ? 1 : (b ? -1 : 0);
    return Core(a, b, Side, D);
}

template <int (*Core)(TCompareItem*, TCompareItem*, int), int D>
int Unsided(TCompareItem* a, TCompareItem* b) {
    if (!a || !b) return a ? 1 : (b ? -1 : 0);
    return Core(a, b, D);
}

template <int (*Core)(TCompareItem*, TCompareItem*)> int Plain(TCompareItem* a, TCompareItem* b) {
    if (!a || !b) return a ? 1 : (b ? -1 : 0);
    return Core(a, b);
}

struct SidedEntry {
    int id;
    TCompareNodeCompare comparators[4]; // side 0 asc, side 1 asc, side 0 desc, side 1 desc
    bool rootViewOnly;
};

// The slot of a comparator is its side plus 2 when descending, matching the lookup in
// CompareNodeComparatorFor.
template <int (*Core)(TCompareItem*, TCompareItem*, int, int)>
constexpr SidedEntry MakeSided(int id, bool rootOnly) {
    return {id, {Sided<Core, 0, 1>, Sided<Core, 1, 1>, Sided<Core, 0, -1>, Sided<Core, 1, -1>}, rootOnly};
}

struct UnsidedEntry {
    int id;
    TCompareNodeCompare comparators[2]; // ascending, descending
};

template <int (*Core)(TCompareItem*, TCompareItem*, int)> constexpr UnsidedEntry MakeUnsided(int id) {
    return {id, {Unsided<Core, 1>, Unsided<Core, -1>}};
}

// By the side 0 id; side 1 is the id + 100.
constexpr SidedEntry kSided[] = {
    MakeSided<CompareNodesBySize>(201, false),          MakeSided<CompareNodesByModified>(203, false),
    MakeSided<CompareNodesByCreated>(204, false),       MakeSided<CompareNodesByAccessed>(205, false),
    MakeSided<CompareNodesByAttributes>(206, false),    MakeSided<CompareNodesByFiles>(209, false),
    MakeSided<CompareNodesByFolders>(210, false),       MakeSided<CompareTopNodesByUsedSpace>(212, true),
    MakeSided<CompareTopNodesByTotalSpace>(213, true),  MakeSided<CompareTopNodesByFreeSpace>(214, true),
    MakeSided<CompareNodesByCreated>(215, true),        MakeSided<CompareTopNodesByPercentUsed>(217, true),
    MakeSided<CompareTopNodesByPercentFree>(218, true), MakeSided<CompareNodesByModifiedReal>(219, false),
    MakeSided<CompareNodesByCreatedReal>(220, false),   MakeSided<CompareNodesByAccessedReal>(221, false),
    MakeSided<CompareNodesByOwnerName>(222, false),     MakeSided<CompareNodesByOwnerDomain>(223, false),
    MakeSided<CompareNodesByOwner>(224, false),
};

// Only looked up for side 0 ids: these orders read both sides or no side.
constexpr UnsidedEntry kUnsided[] = {
    MakeUnsided<CompareNodesByType>(202),      MakeUnsided<CompareNodesByFolder>(207),
    MakeUnsided<CompareNodesByPath>(208),      MakeUnsided<CompareNodesByExtension>(216),
    MakeUnsided<CompareNodesByStatus>(225),    MakeUnsided<CompareNodesBySizeDiff>(226),
    MakeUnsided<CompareNodesByFilesDiff>(227), MakeUnsided<CompareNodesByFoldersDiff>(228),
};

} // namespace

// Final tie-break of many orders; names are compared ignoring case first, and the result is
// clamped to -1, 0 or 1.
int CompareNodesByPlainName(TCompareItem* a, TCompareItem* b) {
    const int order = Sign(CompareNamesNoCase(a->GetNameUTF8(), b->GetNameUTF8()));
    // Names equal ignoring case (Makefile, makefile) by their bytes, so the order is total.
    return order != 0 ? order : Sign(a->GetNameUTF8().compare(b->GetNameUTF8()));
}

// Folders before files, then plain name ascending.
int CompareNodesByName(TCompareItem* a, TCompareItem* b) {
    if (a->IsFolder() != b->IsFolder()) return a->IsFolder() ? -1 : 1;
    return CompareNodesByPlainName(a, b);
}

// Only the names are reversed: folders still come before files.
int CompareNodesByNameDesc(TCompareItem* a, TCompareItem* b) {
    if (a->IsFolder() != b->IsFolder()) return a->IsFolder() ? -1 : 1;
    return -CompareNodesByPlainName(a, b);
}

int CompareNodesBySize(TCompareItem* a, TCompareItem* b, int side, int d) {
    return BySidedValue(a, b, side, d, [side](const TCompareItem* n) { return n->GetSize(side); });
}

int CompareNodesByType(TCompareItem* a, TCompareItem* b, int d) {
    return ThenByPlainName(Texts(a->GetTypeName(), b->GetTypeName(), d), a, b);
}

int CompareNodesByModified(TCompareItem* a, TCompareItem* b, int side, int d) {
    return BySidedValue(a, b, side, d, [side](const TCompareItem* n) { return n->GetModified(side); });
}

int CompareNodesByCreated(TCompareItem* a, TCompareItem* b, int side, int d) {
    return BySidedValue(a, b, side, d, [side](const TCompareItem* n) { return n->GetCreated(side); });
}

int CompareNodesByAccessed(TCompareItem* a, TCompareItem* b, int side, int d) {
    return BySidedValue(a, b, side, d, [side](const TCompareItem* n) { return n->GetAccessed(side); });
}

// Each attribute set is turned into a sort string in its own buffer and the strings are compared
// bytewise, then reversed by d and tied by name.
int CompareNodesByAttributes(TCompareItem* a, TCompareItem* b, int side, int d) {
    int result;
    if (OneAbsent(a, b, side, d, result)) return result;
    char bufferA[9];
    char bufferB[9];
    const int order = Sign(std::strcmp(AttributeSortString(a->GetAttributes(side), bufferA),
                                       AttributeSortString(b->GetAttributes(side), bufferB)));
    return ThenByName(order * d, a, b);
}

int CompareNodesByFolder(TCompareItem* a, TCompareItem* b, int d) {
    // A parentless node comes first ascending (a with a parent returns d) and last descending; two
    // parentless nodes go by name ascending, ignoring d.
    if (!a->GetParent() != !b->GetParent()) return a->GetParent() ? d : -d;
    if (!a->GetParent()) return CompareNodesByName(a, b);
    return ThenByName(Texts(a->GetParentPath(), b->GetParentPath(), d), a, b);
}

int CompareNodesByPath(TCompareItem* a, TCompareItem* b, int d) {
    // No tie-break: two nodes with the same full path compare equal.
    return Texts(a->GetFullPath(), b->GetFullPath(), d);
}

int CompareNodesByFiles(TCompareItem* a, TCompareItem* b, int side, int d) {
    return CompareByCount(a, b, side, d, [side](const TCompareItem* n) { return n->GetFileCount(side); });
}

int CompareNodesByFolders(TCompareItem* a, TCompareItem* b, int side, int d) {
    return CompareByCount(a, b, side, d, [side](const TCompareItem* n) { return n->GetFolderCount(side); });
}

int CompareNodesByExtension(TCompareItem* a, TCompareItem* b, int d) {
    // Folders come first in both directions; only the extension order follows d.
    if (a->IsFolder() != b->IsFolder()) return a->IsFolder() ? -1 : 1;
    return ThenByPlainName(Texts(a->GetExtensionText(), b->GetExtensionText(), d), a, b);
}

int CompareNodesByModifiedReal(TCompareItem* a, TCompareItem* b, int side, int d) {
    return BySidedValue(a, b, side, d, [side](const TCompareItem* n) { return n->GetModifiedReal(side); });
}

int CompareNodesByCreatedReal(TCompareItem* a, TCompareItem* b, int side, int d) {
    return CompareNodesByCreated(a, b, side, d);
}

int CompareNodesByAccessedReal(TCompareItem* a, TCompareItem* b, int side, int d) {
    return BySidedValue(a, b, side, d, [side](const TCompareItem* n) { return n->GetAccessedReal(side); });
}

int CompareNodesByOwnerName(TCompareItem* a, TCompareItem* b, int side, int d) {
    int result;
    if (OneAbsent(a, b, side, d, result)) return result;
    // Owner name first, then the domain when the names are equal, then the node name.
    result = Texts(a->GetOwnerName(side), b->GetOwnerName(side), d);
    if (result == 0) result = Texts(a->GetOwnerDomain(side), b->GetOwnerDomain(side), d);
    return ThenByName(result, a, b);
}

int CompareNodesByOwnerDomain(TCompareItem* a, TCompareItem* b, int side, int d) {
    int result;
    if (OneAbsent(a, b, side, d, result)) return result;
    // The reverse priority of the owner name order: domain first, then name.
    result = Texts(a->GetOwnerDomain(side), b->GetOwnerDomain(side), d);
    if (result == 0) result = Texts(a->GetOwnerName(side), b->GetOwnerName(side), d);
    return ThenByName(result, a, b);
}

int CompareNodesByOwner(TCompareItem* a, TCompareItem* b, int side, int d) {
    int result;
    if (OneAbsent(a, b, side, d, result)) return result;
    return ThenByName(Texts(a->GetOwnerFullName(side), b->GetOwnerFullName(side), d), a, b);
}

int CompareNodesByStatus(TCompareItem* a, TCompareItem* b, int d) {
    return ThenByName(Ordered(StatusRank(a), StatusRank(b), d), a, b);
}

int CompareTopNodesByName(TCompareItem* a, TCompareItem* b, int d) {
    const TCompareDriveItem* driveA = DriveOf(a);
    const TCompareDriveItem* driveB = DriveOf(b);
    // Drives precede folder roots ascending and follow them descending, unlike the figure orders,
    // where drives always lead.
    if (!driveA != !driveB) return driveA ? -d : d;
    if (driveA) {
        const int letters =
            Ordered(UpperDriveLetter(driveA->GetLetter()), UpperDriveLetter(driveB->GetLetter()), d);
        // Linux drives have no letter: their names (mount points) order them.
        if (letters != 0) return letters;
    }
    // Equal letters and pairs of folder roots fall to the plain name, reversed by d.
    return CompareNodesByPlainName(a, b) * d;
}

int CompareTopNodesByUsedSpace(TCompareItem* a, TCompareItem* b, int side, int d) {
    return ByDriveFigure(a, b, side, d, [side](const TCompareDriveItem* n) { return n->UsedSpace(side); });
}

int CompareTopNodesByTotalSpace(TCompareItem* a, TCompareItem* b, int side, int d) {
    return ByDriveFigure(a, b, side, d, [side](const TCompareDriveItem* n) { return n->TotalSpace(side); });
}

int CompareTopNodesByFreeSpace(TCompareItem* a, TCompareItem* b, int side, int d) {
    return ByDriveFigure(a, b, side, d, [side](const TCompareDriveItem* n) { return n->FreeSpace(side); });
}

// Compares the used share of total space, e.g. 30 of 120 gives 0.25, so drives of different sizes
// compare by share.
int CompareTopNodesByPercentUsed(TCompareItem* a, TCompareItem* b, int side, int d) {
    return ByDriveFigure(a, b, side, d, [side](const TCompareDriveItem* n) {
        return Fraction(n->UsedSpace(side), n->TotalSpace(side));
    });
}

int CompareTopNodesByPercentFree(TCompareItem* a, TCompareItem* b, int side, int d) {
    return ByDriveFigure(a, b, side, d, [side](const TCompareDriveItem* n) {
        return Fraction(n->FreeSpace(side), n->TotalSpace(side));
    });
}

// Growth from side 0 to side 1: a node going from 100 to 150 has 50 and sorts after one going from
// 200 to 180, which has -20, when ascending.
int CompareNodesBySizeDiff(TCompareItem* a, TCompareItem* b, int d) {
    return ThenByName(Ordered(a->GetSize(1) - a->GetSize(0), b->GetSize(1) - b->GetSize(0), d), a, b);
}

// The same difference order, for file counts.
int CompareNodesByFilesDiff(TCompareItem* a, TCompareItem* b, int d) {
    return ThenByName(
        Ordered(a->GetFileCount(1) - a->GetFileCount(0), b->GetFileCount(1) - b->GetFileCount(0), d), a, b);
}

int CompareNodesByFoldersDiff(TCompareItem* a, TCompareItem* b, int d) {
    return ThenByName(
        Ordered(a->GetFolderCount(1) - a->GetFolderCount(0), b->GetFolderCount(1) - b->GetFolderCount(0), d),
        a, b);
}

TCompareNodeCompare CompareNodeComparatorFor(int sortCode, bool rootView) {
    // Sort code 607 gives id 303 and descending; 303 is side 1, base id 203, the modified order,
    // taken from slot 1 + 2 = 3.
    const int id = sortCode / 2;
    const bool descending = sortCode % 2 != 0;
    // Id 200 is the name order: the top-node name order in the root view, otherwise the
    // folders-first name order.
    if (id == 200) {
        if (rootView)
            return descending ? Unsided<CompareTopNodesByName, -1> : Unsided<CompareTopNodesByName, 1>;
        return descending ? Plain<CompareNodesByNameDesc> : Plain<CompareNodesByName>;
    }
    const int side = id >= 300 ? 1 : 0;
    const int baseId = id - 100 * side;
    // Root-only entries are skipped outside the root view, so 215 there finds no entry, misses the
    // unsided table and falls to the default.
    for (const SidedEntry& entry : kSided)
        if (entry.id == baseId && (rootView || !entry.rootViewOnly))
            return entry.comparators[side + (descending ? 2 : 0)];
    // Unsided orders have no side 1 ids: 302 finds nothing and gets the default.
    if (side == 0)
        for (const UnsidedEntry& entry : kUnsided)
            if (entry.id == id) return entry.comparators[descending ? 1 : 0];
    // Unknown codes get ascending name order, never descending.
    return rootView ? Unsided<CompareTopNodesByName, 1> : Plain<CompareNodesByName>;
}

} // namespace qm
