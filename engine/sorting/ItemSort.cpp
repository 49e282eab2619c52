/*
 * Sorts item rows by the comparator a caller chose, replacing five frequent comparator pairs with
 * sorts that compute each row's key once. SortItems recognises those pairs by address and calls a
 * Sort function, which builds keys through SortByKeys; text keys are collation sort keys that
 * TextKeys packs into one shared buffer with a 16-byte head per row. Any other comparator goes
 * straight to std::stable_sort. In the keyed paths absent rows come first and ties fall back to
 * NameOrder ascending.
 */
#include "engine/sorting/ItemSort.h"

#include "engine/sorting/CompareRules.h"
#include "engine/columns/ItemFacts.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace qm {

using namespace compare;

namespace {

// Key must be given explicitly since it cannot be deduced from the lambdas; makeKey runs once per
// row instead of once per comparison.
template <class Key, class MakeKey, class CompareKeys>
void SortByKeys(std::vector<TItem*>& rows, MakeKey makeKey, CompareKeys compareKeys) {
    struct Row {
        Key key;
        TItem* item;
    };
    std::vector<Row> keyed;
    keyed.reserve(rows.size());
    for (TItem* item : rows)
        keyed.push_back({makeKey(item), item});
    // A stable sort keeps rows whose keys and names are equal in their input order.
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Row& a, const Row& b) {
        // Absent rows first, two absent rows equal.
        if (!a.item || !b.item) return !a.item && b.item;
        const int order = compareKeys(a.key, b.key);
        // The name tie-break is ascending whatever the direction, because compareKeys already
        // carries the direction.
        return (order != 0 ? order : NameOrder(a.item, b.item)) < 0;
    });
    // The items are written back in sorted order into the same vector, which keeps its size.
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = keyed[i].item;
}

// The size under the value rule: unexplored folders -1, last in both directions.
void SortBySize(std::vector<TItem*>& rows, bool descending) {
    // A null row gets key 0, but the sort lambda in SortByKeys settles absent rows before any key
    // is compared.
    SortByKeys<int64_t>(
        rows, [](TItem* i) { return i ? (IsUnexplored(i) ? -1 : i->GetSize()) : 0; },
        [=](int64_t a, int64_t b) { return NegativeLast(a, b, descending); });
}

void SortByModified(std::vector<TItem*>& rows, bool descending) {
    SortByKeys<TDateTime>(
        rows, [](TItem* i) { return i ? i->GetModified() : 0; },
        [=](TDateTime a, TDateTime b) { return Ordered(a, b, descending); });
}

// Sort keys of texts made once per row and kept in one buffer; each row keeps the first
// sixteen bytes of its key, which settle most comparisons without reading the buffer.
class TextKeys {
  public:
    // Length of the cached prefix, two 64-bit words of eight bytes each.
    static constexpr size_t kHead = 16;

    struct Key {
        uint64_t head[2] = {0, 0};
        // Offsets rather than pointers, so keys stay valid when FBytes grows and reallocates.
        size_t offset = 0;
        size_t length = 0;
    };

    // 24 bytes per row is only a capacity hint; longer keys just make the buffer grow.
    explicit TextKeys(size_t rows) { FBytes.reserve(rows * 24); }

    template <class Append> Key Add(Append append) {
        Key key;
        key.offset = FBytes.size();
        append(FBytes);
        key.length = FBytes.size() - key.offset;
        for (size_t i = 0; i < kHead; ++i) {
            const unsigned byte = i < key.length ? static_cast<unsigned char>(FBytes[key.offset + i]) : 0u;
            // Bytes past the key's end count as 0, and each byte shifts in at the low end, so the
            // first byte is most significant and integer order is byte order: bytes 05 03 give
            // head[0] = 0x0503000000000000 and head[1] = 0.
            key.head[i / 8] = (key.head[i / 8] << 8) | byte;
        }
        return key;
    }

    // Zero padding sorts below every byte, so unequal heads already give the keys' order.
    int Compare(const Key& a, const Key& b) const {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0] ? -1 : 1;
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1] ? -1 : 1;
        // Equal heads mean both keys agree on their first min(length, 16) bytes, so only the rest
        // is compared: two 20-byte keys equal in the head compare bytes 16 to 19.
        const size_t skip = std::min({a.length, b.length, kHead});
        return Sign(CompareSortKeys(Tail(a, skip), Tail(b, skip)));
    }

  private:
    std::string_view Tail(const Key& key, size_t skip) const {
        return {FBytes.data() + key.offset + skip, key.length - skip};
    }

    std::string FBytes;
};

// Folders before files in both directions, then the name order.
void SortByName(std::vector<TItem*>& rows, bool descending) {
    struct Key {
        bool file;
        TextKeys::Key name;
    };
    // The collation is fetched once and reused for every row's key.
    const NameCollation& collation = UserNameCollation();
    TextKeys keys(rows.size());
    SortByKeys<Key>(
        rows,
        [&](TItem* i) {
            // Key{} only fills the slot of a missing row; SortByKeys settles absent rows before
            // this comparator runs.
            if (!i) return Key{};
            return Key{!i->IsFolder(),
                       keys.Add([&](std::string& out) { collation.AppendNameKey(out, i->GetNameUTF8()); })};
        },
        [&](const Key& a, const Key& b) {
            if (const int folders = Ordered(a.file, b.file, false)) return folders;
            // Descending swaps only the names; the folder split above stays ascending, so folders
            // lead either way.
            return descending ? keys.Compare(b.name, a.name) : keys.Compare(a.name, b.name);
        });
}

// The file lister's name order: absent rows first, then files before folders and the name,
// the whole order reversed when descending.
void SortListByName(std::vector<TItem*>& rows, bool descending) {
    struct Key {
        bool present;
        bool folder;
        TextKeys::Key name;
    };
    const NameCollation& collation = UserNameCollation();
    TextKeys keys(rows.size());
    SortByKeys<Key>(
        rows,
        [&](TItem* i) {
            if (!i) return Key{};
            return Key{true, i->IsFolder(),
                       keys.Add([&](std::string& out) { collation.AppendNameKey(out, i->GetNameUTF8()); })};
        },
        [&](const Key& a, const Key& b) {
            // Absent keys come first here too, matching the check in SortByKeys.
            if (!a.present || !b.present) return Ordered(a.present, b.present, false);
            int order = Ordered(a.folder, b.folder, false);
            if (order == 0) order = keys.Compare(a.name, b.name);
            // Negating after the folder split reverses that split as well, so descending puts
            // folders before files.
            return descending ? -order : order;
        });
}

void SortByPath(std::vector<TItem*>& rows, bool descending) {
    const NameCollation& collation = UserNameCollation();
    TextKeys keys(rows.size());
    SortByKeys<TextKeys::Key>(
        rows,
        [&](TItem* i) {
            if (!i) return TextKeys::Key{};
            // Paths use the collation's text key, not the name key that SortByName and
            // SortListByName build.
            return keys.Add([&](std::string& out) { collation.AppendTextKey(out, i->GetFullPath()); });
        },
        [&](const TextKeys::Key& a, const TextKeys::Key& b) {
            return descending ? keys.Compare(b, a) : keys.Compare(a, b);
        });
}

} // namespace

void SortItems(std::vector<TItem*>& rows, TItemCompare compare) {
    // Comparators are matched by address, so only these exact functions take a keyed path, the
    // Desc one of each pair meaning descending; any other comparator is called for each comparison
    // by std::stable_sort, which needs a strict weak ordering from it.
    if (compare == CompareItemsBySize || compare == CompareItemsBySizeDesc)
        SortBySize(rows, compare == CompareItemsBySizeDesc);
    else if (compare == CompareItemsByName || compare == CompareItemsByNameDesc)
        SortByName(rows, compare == CompareItemsByNameDesc);
    else if (compare == CompareListItemsByName || compare == CompareListItemsByNameDesc)
        SortListByName(rows, compare == CompareListItemsByNameDesc);
    else if (compare == CompareItemsByPath || compare == CompareItemsByPathDesc)
        SortByPath(rows, compare == CompareItemsByPathDesc);
    else if (compare == CompareItemsByModified || compare == CompareItemsByModifiedDesc)
        SortByModified(rows, compare == CompareItemsByModifiedDesc);
    else
        std::stable_sort(rows.begin(), rows.end(), [&](TItem* a, TItem* b) { return compare(a, b) < 0; });
}

} // namespace qm
