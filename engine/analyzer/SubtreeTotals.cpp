/*
 * Sizes saturate instead of overflowing, and the newest dates are running maxima starting from 0.
 */
#include "engine/analyzer/SubtreeTotals.h"

#include "core/items/Item.h"
#include "core/items/SaturatingSum.h"

#include <algorithm>

namespace qm {

void TSubtreeTotals::AddFileSize(int64_t size) {
    AddSaturated(Files, int64_t{1});
    AddSaturated(Size, size);
}

void TSubtreeTotals::AddFile(const TItem& file) {
    AddFileSize(file.GetSize());
    AddSaturated(Allocated, file.GetAllocatedSize());
    AddSaturated(Compressed, file.GetCompressedSize());
    NewestModified = std::max(NewestModified, file.GetModified());
    NewestAccessed = std::max(NewestAccessed, file.GetAccessed());
}

} // namespace qm
