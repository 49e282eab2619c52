// Memory for items: blocks in 8-byte size classes carved from 2 MB chunks, with one free
// list per class. A million small items then cost no allocator header each and no search
// through general-purpose bins. Chunks are kept for reuse until the process ends. Each
// thread has its own lists. Sanitizer builds use malloc so every item stays checked.
#pragma once

#include <cstddef>

namespace qm {

void* AllocateItemMemory(size_t bytes);
void FreeItemMemory(void* block, size_t bytes);

} // namespace qm
