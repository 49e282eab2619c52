/*
 * Implements the tree's item comparators as thin wrappers over a few rule templates. Each public
 * ascending and descending pair, stamped out by one macro, passes its direction and a key getter
 * to ByValue, ByCount, ByFlag, ByKey or a dedicated helper. Each helper first lets Absent settle
 * missing rows, and most then break ties with ThenByName. ItemComparatorFor maps a column sort
 * code to one of these pairs through a table. TopItemComparatorFor picks the root view's
 * comparators, which put non-top rows first and break ties on the top sort character.
 */
#include "engine/sorting/ItemCompare.h"

#include "core/items/FolderItem.h"
#include "core/items/ItemExtension.h"
#include "core/streams/MD5.h"
#include "engine/sorting/CompareRules.h"
#include "engine/columns/ItemFacts.h"

#include <cstring>

namespace qm {

using namespace compare;

namespace {

// Value rule: an unexplored folder's key becomes -1 and goes last.
template <class Key> Key ValueKey(const TItem* item, Key value) {
    // Key(-1) is built from the key's own type, so one rule serves every numeric key; an explored
    // item with size 500 keeps 500, an unexplored folder gets -1.
    return IsUnexplored(item) ? Key(-1) : value;
}

// Count rule: known folder counts first, then the files, then the unexplored folders.
int64_t CountKey(const TItem* item, int64_t count, bool descending) {
    // The two negative keys trade places with the direction, so that under the rule above a file
    // stays ahead of an unexplored folder both ways: ascending gives a file -2 and an unexplored
    // folder -1, descending -1 and -2.
    if (!item->IsFolder()) return descending ? -1 : -2;
    if (IsUnexplored(item)) return descending ? -2 : -1;
    // Only explored folders get here, so a real count, even 0, stays non-negative and sorts among
    // the known counts.
    return count;
}

// Flag rule: unexplored folders after every other item, compared by their keys among
// themselves.
template <class Key> int FlagRule(const TItem* a, const TItem* b, Key keyA, Key keyB, bool descending) {
    const bool unexploredA = IsUnexplored(a);
    // When exactly one row is unexplored it goes after the other whatever the direction; when both
    // or neither are, the keys decide in the requested direction.
    if (unexploredA != IsUnexplored(b)) return unexploredA ? 1 : -1;
    return Ordered(keyA, keyB, descending);
}

// Folders before every non-folder in both directions.
int FoldersFirst(const TItem* a, const TItem* b) {
    // Negating IsFolder makes a folder the lower key, compared ascending even in descending sorts;
    // a folder against a file gives a nonzero result, two of a kind give 0 so the caller
    // continues.
    return Ordered(!a->IsFolder(), !b->IsFolder(), false);
}

template <class KeyOf> int ByValue(TItem* a, TItem* b, bool descending, KeyOf keyOf) {
    int result;
    // Absent reports whether either row is missing and, if so, leaves the order in result; each
    // helper starts this way, so no getter runs on a missing row.
    if (Absent(a, b, result)) return result;
    // An unexplored folder's -1 never competes as a real value: against a size of 0 it goes last
    // both ascending and descending, and a zero result falls back to ThenByName.
    return ThenByName(NegativeLast(ValueKey(a, keyOf(a)), ValueKey(b, keyOf(b)), descending), a, b);
}

template <class CountOf> int ByCount(TItem* a, TItem* b, bool descending, CountOf countOf) {
    int result;
    if (Absent(a, b, result)) return result;
    // CountKey is given the direction too, because the placeholder keys for files and unexplored
    // folders depend on it.
    return ThenByName(
        NegativeLast(CountKey(a, countOf(a), descending), CountKey(b, countOf(b), descending), descending), a,
        b);
}

template <class KeyOf> int ByFlag(TItem* a, TItem* b, bool descending, KeyOf keyOf) {
    int result;
    if (Absent(a, b, result)) return result;
    // Unlike ByValue, no key is replaced, so a row keeps its own key even when negative; only the
    // unexplored test moves a row to the end.
    return ThenByName(FlagRule(a, b, keyOf(a), keyOf(b), descending), a, b);
}

template <class KeyOf> int ByKey(TItem* a, TItem* b, bool descending, KeyOf keyOf) {
    int result;
    if (Absent(a, b, result)) return result;
    // Plain comparison in the requested direction with no unknown rule; it serves dates and ranks
    // and the lister's size and extension orders.
    return ThenByName(Ordered(keyOf(a), keyOf(b), descending), a, b);
}

int ByName(TItem* a, TItem* b, bool descending) {
    int result;
    if (Absent(a, b, result)) return result;
    // The folder split is settled before the direction is applied, so folders lead in descending
    // sorts too.
    if (const int folders = FoldersFirst(a, b)) return folders;
    // Descending swaps the arguments instead of negating, and there is no ThenByName because the
    // name is already the key.
    return descending ? NameOrder(b, a) : NameOrder(a, b);
}

int ByText(TItem* a, TItem* b, bool descending, QString (TItem::*textOf)() const) {
    int result;
    if (Absent(a, b, result)) return result;
    // The member-function pointer chooses which text both rows supply, the parent path or the full
    // path; the text comparison passes through Sign and is negated for descending.
    const int order = Sign(CompareTextsNoCase((a->*textOf)(), (b->*textOf)()));
    return ThenByName(descending ? -order : order, a, b);
}

int ByAttributes(TItem* a, TItem* b, bool descending) {
    int result;
    if (Absent(a, b, result)) return result;
    // Nine bytes hold all eight possible attribute letters plus the terminator.
    char bufferA[9], bufferB[9];
    // The strings compare bytewise, so "R" (read-only alone) sorts before "RA", and an item with
    // none of the listed bits gives an empty string that sorts first ascending.
    const int order = Sign(std::strcmp(AttributeSortString(a->GetAttributes(), bufferA),
                                       AttributeSortString(b->GetAttributes(), bufferB)));
    return ThenByName(descending ? -order : order, a, b);
}

int ByExtension(TItem* a, TItem* b, bool descending) {
    int result;
    if (Absent(a, b, result)) return result;
    if (const int folders = FoldersFirst(a, b)) return folders;
    // Extensions compare by rank, not by text, after folders are set apart in both directions.
    return ThenByName(Ordered(a->GetExtensionRank(), b->GetExtensionRank(), descending), a, b);
}

int ByOwnerRanks(TItem* a, TItem* b, bool descending, bool domainFirst) {
    int result;
    if (Absent(a, b, result)) return result;
    const int names = Ordered(a->GetOwnerNameRank(), b->GetOwnerNameRank(), descending);
    const int domains = Ordered(a->GetOwnerDomainRank(), b->GetOwnerDomainRank(), descending);
    // domainFirst chooses which rank leads; when the leading ranks tie the other rank decides, and
    // only then the name, so OwnerDomain with equal domain ranks falls to the name ranks.
    const int first = domainFirst ? domains : names;
    return ThenByName(first != 0 ? first : (domainFirst ? names : domains), a, b);
}

std::optional<uint32_t> CRCKey(const TItem* item) {
    const TItemExtension* extension = item->GetExtension();
    // The three extension types are tried in turn and the first match supplies the CRC; a null
    // extension fails every dynamic_cast and yields nullopt.
    if (auto* e = dynamic_cast<const TDupMD5CRCItemExtension*>(extension)) return e->CRC;
    if (auto* e = dynamic_cast<const TCRCItemExtension*>(extension)) return e->CRC;
    if (auto* e = dynamic_cast<const TMD5CRCItemExtension*>(extension)) return e->CRC;
    return std::nullopt;
}

const std::array<uint8_t, 16>* MD5Key(const TItem* item) {
    // A shared static default digest stands in when the item has no MD5 extension, so callers can
    // dereference the result without a null check.
    static const std::array<uint8_t, 16> kNone{};
    const TItemExtension* extension = item->GetExtension();
    if (auto* e = dynamic_cast<const TDupMD5ItemExtension*>(extension)) return &e->MD5;
    if (auto* e = dynamic_cast<const TMD5ItemExtension*>(extension)) return &e->MD5;
    return &kNone;
}

// A file without a checksum goes last in both directions, after a computed 0.
int ByCRC(TItem* a, TItem* b, bool descending) {
    int result;
    if (Absent(a, b, result)) return result;
    const std::optional<uint32_t> keyA = CRCKey(a), keyB = CRCKey(b);
    // When only one row has a checksum it goes first whatever the direction; keyA being set means
    // a is that row.
    if (keyA.has_value() != keyB.has_value()) return keyA ? -1 : 1;
    // Two rows without a checksum are equal on the key and fall through to the name.
    return ThenByName(keyA ? Ordered(*keyA, *keyB, descending) : 0, a, b);
}

int ByMD5(TItem* a, TItem* b, bool descending) {
    int result;
    if (Absent(a, b, result)) return result;
    const auto& keyA = *MD5Key(a);
    const auto& keyB = *MD5Key(b);
    // IsEmptyDigest decides which rows count as having no digest; in ascending order such a row
    // goes after one with a digest before digests are compared.
    const bool noneA = TMD5::IsEmptyDigest(keyA), noneB = TMD5::IsEmptyDigest(keyB);
    if (!descending && noneA != noneB) return noneA ? 1 : -1;
    // The digests are compared by CompareDigest, reduced by Sign and negated for descending.
    const int order = Sign(TMD5::CompareDigest(keyA, keyB));
    return ThenByName(descending ? -order : order, a, b);
}

// The lister variants have no unknown rule, but still put absent rows first so that a
// caller's mistake cannot make the sort read outside its rows.
int ListByName(TItem* a, TItem* b, bool descending) {
    int result;
    if (Absent(a, b, result)) return result;
    // IsFolder is compared as is, so files come before folders ascending and the name order only
    // splits rows of the same kind.
    const int filesFirst = Ordered(a->IsFolder(), b->IsFolder(), false);
    const int order = filesFirst != 0 ? filesFirst : NameOrder(a, b);
    // Negating the whole result reverses the files/folders split along with the names, unlike the
    // tree's name order, which keeps folders first.
    return descending ? -order : order;
}

// Root view: rows that are not top items first, then the key, then the sort character.
bool TopFirst(const TItem* a, const TItem* b, int& result) {
    const bool topA = a->IsTopItem(), topB = b->IsTopItem();
    // Two top items return false so the caller goes on to the key; otherwise result already holds
    // the decision.
    if (topA && topB) return false;
    // A lone top item goes after the other row, so non-top rows lead; two non-top rows are equal.
    result = topA ? 1 : (topB ? -1 : 0);
    return true;
}

template <class KeyRule> int ByTop(TItem* a, TItem* b, KeyRule keyRule) {
    int result;
    // Absent runs before TopFirst, so IsTopItem is never asked of a missing row.
    if (Absent(a, b, result) || TopFirst(a, b, result)) return result;
    if (const int order = keyRule(a, b)) return order;
    // The sort character breaks key ties, always ascending, even inside the descending size and
    // count comparators.
    return Ordered(TopSortChar(a), TopSortChar(b), false);
}

// Key getters shared by the tree comparators, the lister variants and the top-item counts.
const auto kSize = [](const TItem* item) { return item->GetSize(); };
const auto kFiles = [](const TItem* item) { return item->GetFileCount(); };
const auto kFolders = [](const TItem* item) { return item->GetFolderCount(); };

} // namespace

const char* AttributeSortString(uint32_t attributes, char (&buffer)[9]) {
    static constexpr struct {
        uint32_t bit;
        char letter;
    } kLetters[] = {{0x1, 'R'},   {0x2, 'H'},  {0x4, 'S'},    {0x20, 'A'},
                    {0x800, 'C'}, {0x80, 'N'}, {0x1000, 'O'}, {0x100, 'T'}};
    // Letters are appended in table order, not bit order, and bits outside the table are dropped:
    // 0x21 gives "RA", 0x801 gives "RC".
    char* out = buffer;
    for (const auto& entry : kLetters)
        if (attributes & entry.bit) *out++ = entry.letter;
    *out = '\0';
    // Returning the buffer lets the call sit directly inside strcmp.
    return buffer;
}

// Body is pasted into both functions, where the constexpr descending it refers to is false or
// true; one line per column thus defines both comparators.
#define QM_ITEM_COMPARATORS(Name, Body)                                                                      \
    int CompareItemsBy##Name(TItem* a, TItem* b) {                                                           \
        constexpr bool descending = false;                                                                   \
        return Body;                                                                                         \
    }                                                                                                        \
    int CompareItemsBy##Name##Desc(TItem* a, TItem* b) {                                                     \
        constexpr bool descending = true;                                                                    \
        return Body;                                                                                         \
    }

QM_ITEM_COMPARATORS(Name, ByName(a, b, descending))
QM_ITEM_COMPARATORS(Size, ByValue(a, b, descending, kSize))
QM_ITEM_COMPARATORS(Type, ByKey(a, b, descending, [](TItem* i) { return i->GetTypeNameRank(); }))
QM_ITEM_COMPARATORS(Modified, ByKey(a, b, descending, [](TItem* i) { return i->GetModified(); }))
QM_ITEM_COMPARATORS(Created, ByKey(a, b, descending, [](TItem* i) { return i->GetCreated(); }))
QM_ITEM_COMPARATORS(Accessed, ByKey(a, b, descending, [](TItem* i) { return i->GetAccessed(); }))
QM_ITEM_COMPARATORS(Attributes, ByAttributes(a, b, descending))
QM_ITEM_COMPARATORS(Folder, ByText(a, b, descending, &TItem::GetParentPath))
QM_ITEM_COMPARATORS(Path, ByText(a, b, descending, &TItem::GetFullPath))
QM_ITEM_COMPARATORS(Files, ByCount(a, b, descending, kFiles))
QM_ITEM_COMPARATORS(Folders, ByCount(a, b, descending, kFolders))
QM_ITEM_COMPARATORS(Extension, ByExtension(a, b, descending))
QM_ITEM_COMPARATORS(ModifiedReal, ByKey(a, b, descending, [](TItem* i) { return i->GetOwnModified(); }))
QM_ITEM_COMPARATORS(CreatedReal, ByKey(a, b, descending, [](TItem* i) { return i->GetCreated(); }))
QM_ITEM_COMPARATORS(AccessedReal, ByKey(a, b, descending, [](TItem* i) { return i->GetOwnAccessed(); }))
QM_ITEM_COMPARATORS(OwnerName, ByOwnerRanks(a, b, descending, false))
QM_ITEM_COMPARATORS(OwnerDomain, ByOwnerRanks(a, b, descending, true))
QM_ITEM_COMPARATORS(Owner, ByKey(a, b, descending, [](TItem* i) { return i->GetOwnerFullNameRank(); }))
QM_ITEM_COMPARATORS(AllocatedSize, ByValue(a, b, descending, [](TItem* i) { return i->GetAllocatedSize(); }))
QM_ITEM_COMPARATORS(PercentOfParent,
                    ByValue(a, b, descending, [](TItem* i) { return i->GetPercentOfParent(); }))
QM_ITEM_COMPARATORS(Slack, ByFlag(a, b, descending, [](TItem* i) { return i->GetSlack(); }))
QM_ITEM_COMPARATORS(SlackPercent, ByFlag(a, b, descending, [](TItem* i) { return i->GetSlackPercent(); }))
QM_ITEM_COMPARATORS(ClusterSize, ByFlag(a, b, descending,
                                        [](TItem* i) { return static_cast<int64_t>(i->GetClusterSize()); }))
QM_ITEM_COMPARATORS(CompressionGain,
                    ByFlag(a, b, descending, [](TItem* i) { return i->GetCompressionGain(); }))
QM_ITEM_COMPARATORS(CompressionPercent,
                    ByFlag(a, b, descending, [](TItem* i) { return i->GetCompressionPercent(); }))
QM_ITEM_COMPARATORS(CRC32, ByCRC(a, b, descending))
QM_ITEM_COMPARATORS(MD5, ByMD5(a, b, descending))
QM_ITEM_COMPARATORS(Level, ByFlag(a, b, descending, [](TItem* i) { return AncestorCount(i); }))

#undef QM_ITEM_COMPARATORS

int CompareListItemsByName(TItem* a, TItem* b) {
    // The lister comparators call the helpers directly; their size and extension variants use
    // ByKey, so unexplored folders are not moved last.
    return ListByName(a, b, false);
}
int CompareListItemsByNameDesc(TItem* a, TItem* b) {
    return ListByName(a, b, true);
}
int CompareListItemsBySize(TItem* a, TItem* b) {
    return ByKey(a, b, false, kSize);
}
int CompareListItemsBySizeDesc(TItem* a, TItem* b) {
    return ByKey(a, b, true, kSize);
}
int CompareListItemsByExtension(TItem* a, TItem* b) {
    return ByKey(a, b, false, [](TItem* i) { return i->GetExtensionRank(); });
}
int CompareListItemsByExtensionDesc(TItem* a, TItem* b) {
    return ByKey(a, b, true, [](TItem* i) { return i->GetExtensionRank(); });
}

int CompareTopItemsByOrder(TItem* a, TItem* b) {
    // A key rule that always returns 0 leaves the order to TopFirst and the sort character.
    return ByTop(a, b, [](TItem*, TItem*) { return 0; });
}
int CompareTopItemsByOrderDesc(TItem* a, TItem* b) {
    // Written without ByTop so that the sort character itself compares descending; non-top rows
    // still come first.
    int result;
    if (Absent(a, b, result) || TopFirst(a, b, result)) return result;
    return Ordered(TopSortChar(a), TopSortChar(b), true);
}
int CompareTopItemsBySize(TItem* a, TItem* b) {
    return ByTop(a, b, [](TItem* x, TItem* y) {
        return NegativeLast(ValueKey(x, x->GetSize()), ValueKey(y, y->GetSize()), false);
    });
}
int CompareTopItemsBySizeDesc(TItem* a, TItem* b) {
    return ByTop(a, b, [](TItem* x, TItem* y) {
        return NegativeLast(ValueKey(x, x->GetSize()), ValueKey(y, y->GetSize()), true);
    });
}

namespace {
// The lambda captures descending and countOf by reference, which holds because ByTop calls it only
// during this call.
template <class CountOf> int TopByCount(TItem* a, TItem* b, bool descending, CountOf countOf) {
    return ByTop(a, b, [&](TItem* x, TItem* y) {
        return NegativeLast(CountKey(x, countOf(x), descending), CountKey(y, countOf(y), descending),
                            descending);
    });
}
} // namespace

int CompareTopItemsByFiles(TItem* a, TItem* b) {
    return TopByCount(a, b, false, kFiles);
}
int CompareTopItemsByFilesDesc(TItem* a, TItem* b) {
    return TopByCount(a, b, true, kFiles);
}
int CompareTopItemsByFolders(TItem* a, TItem* b) {
    return TopByCount(a, b, false, kFolders);
}
int CompareTopItemsByFoldersDesc(TItem* a, TItem* b) {
    return TopByCount(a, b, true, kFolders);
}

TItemCompare ItemComparatorFor(int sortCode) {
    // The index is the sort code, column id times two plus one for descending: code 33 (column 16,
    // descending) gives CompareItemsByExtensionDesc; null entries mark columns without a
    // comparator.
    static constexpr TItemCompare kByCode[] = {
        CompareItemsByName,
        CompareItemsByNameDesc,
        CompareItemsBySize,
        CompareItemsBySizeDesc,
        CompareItemsByType,
        CompareItemsByTypeDesc,
        CompareItemsByModified,
        CompareItemsByModifiedDesc,
        CompareItemsByCreated,
        CompareItemsByCreatedDesc,
        CompareItemsByAccessed,
        CompareItemsByAccessedDesc,
        CompareItemsByAttributes,
        CompareItemsByAttributesDesc,
        CompareItemsByFolder,
        CompareItemsByFolderDesc,
        CompareItemsByPath,
        CompareItemsByPathDesc,
        CompareItemsByFiles,
        CompareItemsByFilesDesc,
        CompareItemsByFolders,
        CompareItemsByFoldersDesc,
        nullptr,
        nullptr, // 11 Space Used
        nullptr,
        nullptr, // 12
        nullptr,
        nullptr, // 13
        nullptr,
        nullptr, // 14
        CompareItemsByCreated,
        CompareItemsByCreatedDesc, // 15 shows the creation date
        CompareItemsByExtension,
        CompareItemsByExtensionDesc,
        nullptr,
        nullptr, // 17
        nullptr,
        nullptr, // 18
        CompareItemsByModifiedReal,
        CompareItemsByModifiedRealDesc,
        CompareItemsByCreatedReal,
        CompareItemsByCreatedRealDesc,
        CompareItemsByAccessedReal,
        CompareItemsByAccessedRealDesc,
        CompareItemsByOwnerName,
        CompareItemsByOwnerNameDesc,
        CompareItemsByOwnerDomain,
        CompareItemsByOwnerDomainDesc,
        CompareItemsByOwner,
        CompareItemsByOwnerDesc,
        CompareItemsByAllocatedSize,
        CompareItemsByAllocatedSizeDesc,
        CompareItemsByPercentOfParent,
        CompareItemsByPercentOfParentDesc,
        CompareItemsBySlack,
        CompareItemsBySlackDesc,
        CompareItemsBySlackPercent,
        CompareItemsBySlackPercentDesc,
        CompareItemsByClusterSize,
        CompareItemsByClusterSizeDesc,
        CompareItemsByCompressionGain,
        CompareItemsByCompressionGainDesc,
        CompareItemsByCompressionPercent,
        CompareItemsByCompressionPercentDesc,
        nullptr,
        nullptr, // 32 Group
        CompareItemsByCRC32,
        CompareItemsByCRC32Desc,
        CompareItemsByMD5,
        CompareItemsByMD5Desc,
        CompareItemsByLevel,
        CompareItemsByLevelDesc,
    };
    // With 72 entries, any code below 0 or from 72 up yields null, just as the null entries do.
    constexpr int count = static_cast<int>(sizeof kByCode / sizeof kByCode[0]);
    return sortCode >= 0 && sortCode < count ? kByCode[sortCode] : nullptr;
}

TItemCompare TopItemComparatorFor(int sortCode) {
    // Only codes 1, 2, 3 and 18 to 21 have their own comparator; 0 and every other code get the
    // ascending order. Codes 18 to 21 match the Files and Folders codes of the item table.
    switch (sortCode) {
    case 1:
        return CompareTopItemsByOrderDesc;
    case 2:
        return CompareTopItemsBySize;
    case 3:
        return CompareTopItemsBySizeDesc;
    case 18:
        return CompareTopItemsByFiles;
    case 19:
        return CompareTopItemsByFilesDesc;
    case 20:
        return CompareTopItemsByFolders;
    case 21:
        return CompareTopItemsByFoldersDesc;
    default:
        return CompareTopItemsByOrder;
    }
}

} // namespace qm
