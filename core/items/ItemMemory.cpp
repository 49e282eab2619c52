#include "core/items/ItemMemory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <vector>

namespace qm {

#if defined(__SANITIZE_ADDRESS__)

void* AllocateItemMemory(size_t bytes) {
    void* block = std::malloc(bytes);
    if (!block) throw std::bad_alloc();
    return block;
}

void FreeItemMemory(void* block, size_t) {
    std::free(block);
}

#else

namespace {

constexpr size_t kGranule = 8;
constexpr size_t kLargest = 1024; // larger blocks go to malloc
constexpr size_t kClasses = kLargest / kGranule + 1;
// Chunks are huge-page sized and aligned: a million items then take a few dozen page
// faults instead of thousands.
constexpr size_t kChunkBytes = 2 * 1024 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[kClasses] = {};
    char* chunkNext = nullptr;
    char* chunkEnd = nullptr;
};

thread_local Pool gPool;

size_t ClassOf(size_t bytes) {
    return (bytes + kGranule - 1) / kGranule;
}

} // namespace

void* AllocateItemMemory(size_t bytes) {
    if (bytes > kLargest) {
        void* block = std::malloc(bytes);
        if (!block) throw std::bad_alloc();
        return block;
    }
    Pool& pool = gPool;
    const size_t cls = ClassOf(bytes);
    if (FreeBlock* block = pool.free[cls]) {
        pool.free[cls] = block->next;
        return block;
    }
    const size_t rounded = cls * kGranule;
    if (static_cast<size_t>(pool.chunkEnd - pool.chunkNext) < rounded) {
        // The tail of the old chunk is too small for this class; hand it to the smaller
        // classes' lists would cost more than it saves, so it is simply left.
        pool.chunkNext = static_cast<char*>(std::aligned_alloc(kChunkBytes, kChunkBytes));
        if (!pool.chunkNext) throw std::bad_alloc();
        madvise(pool.chunkNext, kChunkBytes, MADV_HUGEPAGE);
        pool.chunkEnd = pool.chunkNext + kChunkBytes;
    }
    void* block = pool.chunkNext;
    pool.chunkNext += rounded;
    return block;
}

void FreeItemMemory(void* block, size_t bytes) {
    if (!block) return;
    if (bytes > kLargest) {
        std::free(block);
        return;
    }
    Pool& pool = gPool;
    const size_t cls = ClassOf(bytes);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[cls];
    pool.free[cls] = freed;
}

#endif

} // namespace qm
