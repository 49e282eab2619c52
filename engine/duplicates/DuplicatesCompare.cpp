#include "engine/duplicates/DuplicatesCompare.h"

#include "core/items/Item.h"
#include "core/streams/MD5.h"
#include "engine/duplicates/DupGroups.h"
#include "engine/duplicates/DuplicateKeys.h"

#include <initializer_list>

namespace qm {
namespace {

int32_t Group(const TItem* item) {
    return DupExtension(item) ? DupGroupOf(item) : 0;
}

MD5Digest Digest(const TItem* item) {
    const TDupMD5ItemExtension* ext = DupMD5Extension(item);
    return ext ? ext->MD5 : MD5Digest{};
}

using Step = int (*)(const TItem*, const TItem*);

int DupByName(const TItem* a, const TItem* b) {
    return CompareItemNames(a, b);
}
int ByNameDesc(const TItem* a, const TItem* b) {
    return CompareItemNames(b, a);
}
int ByGroup(const TItem* a, const TItem* b) {
    return CompareValues(Group(a), Group(b));
}
int ByGroupDesc(const TItem* a, const TItem* b) {
    return CompareValues(Group(b), Group(a));
}
int BySize(const TItem* a, const TItem* b) {
    return CompareValues(a->GetSize(), b->GetSize());
}
int BySizeDesc(const TItem* a, const TItem* b) {
    return CompareValues(b->GetSize(), a->GetSize());
}
int ByDate(const TItem* a, const TItem* b) {
    return CompareValues(a->GetModified(), b->GetModified());
}
int ByDateDesc(const TItem* a, const TItem* b) {
    return CompareValues(b->GetModified(), a->GetModified());
}
int ByDigest(const TItem* a, const TItem* b) {
    return TMD5::CompareDigest(Digest(a), Digest(b));
}
int ByDigestDesc(const TItem* a, const TItem* b) {
    return TMD5::CompareDigest(Digest(b), Digest(a));
}
int ByParent(const TItem* a, const TItem* b) {
    return CompareParentPaths(a, b);
}

// The first step that tells the items apart.
int FirstOf(const TItem* a, const TItem* b, std::initializer_list<Step> steps) {
    for (Step step : steps)
        if (const int order = step(a, b)) return order;
    return 0;
}

} // namespace

int CompareDuplicatesByName(const TItem* a, const TItem* b) {
    return FirstOf(a, b, {DupByName, ByGroup, BySizeDesc, ByDate, ByParent});
}

int CompareDuplicatesByNameDesc(const TItem* a, const TItem* b) {
    return FirstOf(a, b, {ByNameDesc, ByGroup, BySizeDesc, ByDate, ByParent});
}

int CompareDuplicatesBySize(const TItem* a, const TItem* b) {
    return FirstOf(a, b, {BySize, ByGroup, DupByName, ByDate, ByParent});
}

int CompareDuplicatesBySizeDesc(const TItem* a, const TItem* b) {
    return FirstOf(a, b, {BySizeDesc, ByGroupDesc, DupByName, ByDate, ByParent});
}

int CompareDuplicatesByDate(const TItem* a, const TItem* b) {
    return FirstOf(a, b, {ByDate, ByGroup, BySize, DupByName, ByParent});
}

int CompareDuplicatesByDateDesc(const TItem* a, const TItem* b) {
    return FirstOf(a, b, {ByDateDesc, ByGroup, BySize, DupByName, ByParent});
}

int CompareDuplicatesByMD5(const TItem* a, const TItem* b) {
    return FirstOf(a, b, {ByDigest, ByGroup, DupByName, ByDate, ByParent});
}

int CompareDuplicatesByMD5Desc(const TItem* a, const TItem* b) {
    return FirstOf(a, b, {ByDigestDesc, ByGroup, DupByName, ByDate, ByParent});
}

} // namespace qm
