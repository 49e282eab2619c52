/*
 * Each write updates the CRC-32 register and the byte count, then forwards the bytes unchanged;
 * Reset restores the preset for the next entry.
 */
#include "output/zip/CRCStream.h"

#include "core/streams/CRC32.h"

namespace qm {

void TCRCStream::Write(const void* buffer, size_t count) {
    FRegister = UpdateCRC32(FRegister, buffer, count);
    FCount += count;
    FNext.Write(buffer, count);
}

void TCRCStream::Reset() {
    FRegister = 0xFFFFFFFFu;
    FCount = 0;
}

} // namespace qm
