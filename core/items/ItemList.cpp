#include "core/items/ItemList.h"

#include "core/items/Item.h"

#include <algorithm>

namespace qm {

TItemList::~TItemList() {
    FreeAll();
}

bool TItemList::Remove(TItem* item) {
    const auto it = std::find(FItems.rbegin(), FItems.rend(), item);
    if (it == FItems.rend()) return false;
    FItems.erase(std::next(it).base());
    return true;
}

void TItemList::RemoveIf(const std::function<bool(TItem*)>& select) {
    std::erase_if(FItems, select);
}

namespace {

// A list sorted in steps is cut in runs of this many items, each sorted in one go; then the
// runs are merged pairwise, pausing after every kMergeStep items merged.
constexpr size_t kSortRun = 2048;
constexpr size_t kMergeStep = 8192;

} // namespace

void TItemList::Sort(const std::function<bool(const TItem*, const TItem*)>& less,
                     const std::function<void()>& pause) {
    const size_t count = FItems.size();
    if (!pause || count <= 2 * kSortRun) {
        // Lists read back from a saved scan arrive in order: checking costs n comparisons,
        // sorting n log n collated ones.
        if (std::is_sorted(FItems.begin(), FItems.end(), less)) return;
        std::sort(FItems.begin(), FItems.end(), less);
        return;
    }
    for (size_t start = 0; start < count; start += kSortRun) {
        std::sort(FItems.begin() + static_cast<std::ptrdiff_t>(start),
                  FItems.begin() + static_cast<std::ptrdiff_t>(std::min(count, start + kSortRun)), less);
        pause();
    }
    // Each pass merges into a second buffer and only then takes its place, so that the list
    // is whole whenever pause runs.
    std::vector<TItem*> merged(count);
    size_t sincePause = 0;
    for (size_t width = kSortRun; width < count; width *= 2) {
        size_t out = 0;
        for (size_t left = 0; left < count; left += 2 * width) {
            size_t a = left;
            const size_t aEnd = std::min(count, left + width);
            size_t b = aEnd;
            const size_t bEnd = std::min(count, left + 2 * width);
            while (a < aEnd || b < bEnd) {
                if (b < bEnd && (a == aEnd || less(FItems[b], FItems[a])))
                    merged[out++] = FItems[b++];
                else
                    merged[out++] = FItems[a++];
                if (++sincePause == kMergeStep) {
                    pause();
                    sincePause = 0;
                }
            }
        }
        FItems.swap(merged);
    }
}

void TItemList::FreeAll() {
    while (!FItems.empty()) {
        TItem* last = FItems.back();
        FItems.pop_back();
        delete last;
    }
    FItems.shrink_to_fit();
}

} // namespace qm
