/*
 * Builds each duplicate order as a chain of single-key steps that FirstOf runs, and the first
 * nonzero step decides. The leading step is the chosen column in the chosen direction. The group
 * step comes next, so the rows of one group stay together under equal leading keys. The remaining
 * keys break the rest of the ties in a fixed order, with the parent path last.
 */
#include "engine/duplicates/DuplicatesCompare.h"

#include "core/items/Item.h"
#include "core/streams/MD5.h"
#include "engine/duplicates/DupGroups.h"
#include "engine/duplicates/DuplicateKeys.h"

#include <initializer_list>

namespace qm {
namespace {

int32_t Group(const TItem* item, const TDupGroups* groups) {
    // Items without a duplicate extension count as group 0 rather than -1, so they tie with the
    // first group instead of sorting before it.
    return DupExtension(item) ? DupGroupOf(item, groups) : 0;
}

MD5Digest Digest(const TItem* item) {
    const TDupMD5ItemExtension* ext = DupMD5Extension(item);
    return ext ? ext->MD5 : MD5Digest{};
}

using Step = TDupCompare;

int DupByName(const TItem* a, const TItem* b, const TDupGroups*) {
    return CompareItemNames(a, b);
}
int ByNameDesc(const TItem* a, const TItem* b, const TDupGroups*) {
    return CompareItemNames(b, a);
}
int ByGroup(const TItem* a, const TItem* b, const TDupGroups* groups) {
    return CompareValues(Group(a, groups), Group(b, groups));
}
int ByGroupDesc(const TItem* a, const TItem* b, const TDupGroups* groups) {
    return CompareValues(Group(b, groups), Group(a, groups));
}
int BySize(const TItem* a, const TItem* b, const TDupGroups*) {
    return CompareValues(a->GetSize(), b->GetSize());
}
int BySizeDesc(const TItem* a, const TItem* b, const TDupGroups*) {
    return CompareValues(b->GetSize(), a->GetSize());
}
int ByDate(const TItem* a, const TItem* b, const TDupGroups*) {
    return CompareValues(a->GetModified(), b->GetModified());
}
int ByDateDesc(const TItem* a, const TItem* b, const TDupGroups*) {
    return CompareValues(b->GetModified(), a->GetModified());
}
int ByDigest(const TItem* a, const TItem* b, const TDupGroups*) {
    return TMD5::CompareDigest(Digest(a), Digest(b));
}
int ByDigestDesc(const TItem* a, const TItem* b, const TDupGroups*) {
    return TMD5::CompareDigest(Digest(b), Digest(a));
}
int ByParent(const TItem* a, const TItem* b, const TDupGroups*) {
    return CompareParentPaths(a, b);
}

// The first step that tells the items apart.
int FirstOf(const TItem* a, const TItem* b, const TDupGroups* groups, std::initializer_list<Step> steps) {
    // Steps run in the order given. If every step returns 0, the items are equal in this order.
    for (Step step : steps)
        if (const int order = step(a, b, groups)) return order;
    return 0;
}

} // namespace

int CompareDuplicatesByName(const TItem* a, const TItem* b, const TDupGroups* groups) {
    // Within equal names, larger files come first, then the older date, and the parent path
    // settles the rest.
    return FirstOf(a, b, groups, {DupByName, ByGroup, BySizeDesc, ByDate, ByParent});
}

int CompareDuplicatesByNameDesc(const TItem* a, const TItem* b, const TDupGroups* groups) {
    return FirstOf(a, b, groups, {ByNameDesc, ByGroup, BySizeDesc, ByDate, ByParent});
}

int CompareDuplicatesBySize(const TItem* a, const TItem* b, const TDupGroups* groups) {
    return FirstOf(a, b, groups, {BySize, ByGroup, DupByName, ByDate, ByParent});
}

int CompareDuplicatesBySizeDesc(const TItem* a, const TItem* b, const TDupGroups* groups) {
    // Only the descending size order also reverses the group step, so groups of equal size appear
    // in reverse group order. Every other descending order keeps its groups ascending.
    return FirstOf(a, b, groups, {BySizeDesc, ByGroupDesc, DupByName, ByDate, ByParent});
}

int CompareDuplicatesByDate(const TItem* a, const TItem* b, const TDupGroups* groups) {
    // Ties on the date fall to ascending size and then to the name.
    return FirstOf(a, b, groups, {ByDate, ByGroup, BySize, DupByName, ByParent});
}

int CompareDuplicatesByDateDesc(const TItem* a, const TItem* b, const TDupGroups* groups) {
    return FirstOf(a, b, groups, {ByDateDesc, ByGroup, BySize, DupByName, ByParent});
}

int CompareDuplicatesByMD5(const TItem* a, const TItem* b, const TDupGroups* groups) {
    // Equal digests are split by group first, so files of the same content from different groups
    // do not interleave.
    return FirstOf(a, b, groups, {ByDigest, ByGroup, DupByName, ByDate, ByParent});
}

int CompareDuplicatesByMD5Desc(const TItem* a, const TItem* b, const TDupGroups* groups) {
    return FirstOf(a, b, groups, {ByDigestDesc, ByGroup, DupByName, ByDate, ByParent});
}

} // namespace qm
