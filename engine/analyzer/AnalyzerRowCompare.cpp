/*
 * Three-way row comparators for the report tables, and a picker that chooses one by sort code.
 * Each comparator first places null, separator and total rows through CompareSpecialRows, which
 * returns -2 only when both rows are regular. Only then is the key compared, so descending order
 * reverses the regular rows while the special rows keep their place. Ties break on ascending id,
 * so rows with equal keys still get a fixed order.
 */
#include "engine/analyzer/AnalyzerRowCompare.h"

#include "core/items/NameCollation.h"

namespace qm {
namespace {

template <class T> int Order(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

const TAnalyzerData* Data(const TAnalyzerBaseData* row) {
    // Reached only after CompareSpecialRows has returned -2, that is, when both rows are regular.
    return static_cast<const TAnalyzerData*>(row);
}

// Both rows regular: the key in its direction, then id ascending.
template <bool Descending, class Key>
int CompareByKey(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b, Key key) {
    const int special = CompareSpecialRows(a, b);
    if (special != -2) return special;
    // Descending swaps only the key operands; the id tiebreak below stays ascending.
    const int order = Descending ? Order(key(Data(b)), key(Data(a))) : Order(key(Data(a)), key(Data(b)));
    return order != 0 ? order : Order(a->GetId(), b->GetId());
}

template <int Kind> int64_t CountOf(const TAnalyzerData* row) {
    return row->GetCount(Kind);
}
template <int Kind> int64_t SizeOf(const TAnalyzerData* row) {
    return row->GetSize(Kind);
}

} // namespace

int CompareSpecialRows(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b) {
    // The resulting order is null first, then regular rows, then separators, then the total last;
    // two rows of the same special kind compare equal. -2 lies outside -1..1, so it can signal
    // that both rows are regular.
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    if (a->IsSeparator()) return b->IsTotal() ? -1 : (b->IsSeparator() ? 0 : 1);
    if (b->IsSeparator()) return a->IsTotal() ? 1 : -1;
    if (a->IsTotal()) return b->IsTotal() ? 0 : 1;
    if (b->IsTotal()) return -1;
    return -2;
}

int CompareRowsById(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b) {
    const int special = CompareSpecialRows(a, b);
    return special != -2 ? special : Order(a->GetId(), b->GetId());
}

int CompareRowsByIdDesc(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b) {
    const int special = CompareSpecialRows(a, b);
    return special != -2 ? special : Order(b->GetId(), a->GetId());
}

int CompareRowsByCaption(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b) {
    const int special = CompareSpecialRows(a, b);
    return special != -2 ? special : CompareTextsNoCase(a->GetCaption(), b->GetCaption());
}

int CompareRowsByCaptionDesc(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b) {
    const int special = CompareSpecialRows(a, b);
    return special != -2 ? special : CompareTextsNoCase(b->GetCaption(), a->GetCaption());
}

// Each use defines an ascending and a descending comparator for one per-kind count or size key,
// for example CompareRowsByCount and CompareRowsByCountDesc.
#define QM_ROW_KEY_COMPARATORS(Name, Key)                                                                    \
    int CompareRowsBy##Name(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b) {                        \
        return CompareByKey<false>(a, b, Key);                                                               \
    }                                                                                                        \
    int CompareRowsBy##Name##Desc(const TAnalyzerBaseData* a, const TAnalyzerBaseData* b) {                  \
        return CompareByKey<true>(a, b, Key);                                                                \
    }

QM_ROW_KEY_COMPARATORS(Count, CountOf<kKindCreated>)
QM_ROW_KEY_COMPARATORS(Size, SizeOf<kKindCreated>)
QM_ROW_KEY_COMPARATORS(LastWriteCount, CountOf<kKindModified>)
QM_ROW_KEY_COMPARATORS(LastWriteSize, SizeOf<kKindModified>)
QM_ROW_KEY_COMPARATORS(LastAccessCount, CountOf<kKindAccessed>)
QM_ROW_KEY_COMPARATORS(LastAccessSize, SizeOf<kKindAccessed>)

#undef QM_ROW_KEY_COMPARATORS

TAnalyzerRowCompare AnalyzerRowComparator(int sortCode) {
    // The low bit picks the direction and sortCode / 2 picks the key. Example: 119 is odd and 119
    // / 2 = 59, giving CompareRowsBySizeDesc, while 118 gives CompareRowsBySize.
    const bool descending = sortCode % 2 != 0;
    const auto pick = [descending](TAnalyzerRowCompare up, TAnalyzerRowCompare down) {
        return descending ? down : up;
    };
    switch (sortCode / 2) {
    case 50:
    case 51:
    case 52:
    case 53:
        return pick(CompareRowsById, CompareRowsByIdDesc);
    case 54:
    case 55:
    case 56:
    case 73:
        return pick(CompareRowsByCaption, CompareRowsByCaptionDesc);
    case 57:
    case 58:
    case 61:
    case 62:
        return pick(CompareRowsByCount, CompareRowsByCountDesc);
    case 59:
    case 60:
    case 63:
    case 64:
        return pick(CompareRowsBySize, CompareRowsBySizeDesc);
    case 65:
    case 66:
        return pick(CompareRowsByLastWriteCount, CompareRowsByLastWriteCountDesc);
    case 67:
    case 68:
        return pick(CompareRowsByLastWriteSize, CompareRowsByLastWriteSizeDesc);
    case 69:
    case 70:
        return pick(CompareRowsByLastAccessCount, CompareRowsByLastAccessCountDesc);
    case 71:
    case 72:
        return pick(CompareRowsByLastAccessSize, CompareRowsByLastAccessSizeDesc);
    default:
        // Unknown codes sort by ascending id whatever their direction bit.
        return CompareRowsById;
    }
}

} // namespace qm
