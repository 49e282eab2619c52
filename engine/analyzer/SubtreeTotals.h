// What the files and folders below one folder add up to: counts, sizes (saturating, so
// huge sparse files never turn a total negative) and the newest dates of its files.
#pragma once

#include "core/formatting/DateTime.h"

#include <cstdint>

namespace qm {

class TItem;

struct TSubtreeTotals {
    int64_t Files = 0;
    int64_t Size = 0;
    int64_t Allocated = 0;
    int64_t Compressed = 0;
    int64_t Folders = 0;
    TDateTime NewestModified = 0;
    TDateTime NewestAccessed = 0;

    // Counts a file and its size only.
    void AddFileSize(int64_t size);
    // Counts a file with every figure above; its allocated size asks the item for its
    // cluster size, which a tree item looks up through its parents.
    void AddFile(const TItem& file);
};

} // namespace qm
