/*
 * Adds CRC-32 bookkeeping to TFileStream. After StartCRC, Write feeds the running value;
 * ComputeRestCRC reads to the end with a fresh one.
 */
#include "core/streams/CRCFileStream.h"

#include "core/streams/CRC32.h"

#include <vector>

namespace qm {

void TCRCFileStream::StartCRC() {
    FCRC = 0xFFFFFFFFu;
    FCounting = true;
}

qint64 TCRCFileStream::Write(const void* buffer, qint64 count) {
    const qint64 written = TFileStream::Write(buffer, count);
    // Counts what the base Write returned, which is count, because the base Write throws instead
    // of returning a short count.
    if (FCounting) FCRC = UpdateCRC32(FCRC, buffer, static_cast<size_t>(written));
    return written;
}

uint32_t TCRCFileStream::ComputeRestCRC() {
    constexpr qint64 BlockSize = 32768;
    std::vector<char> block(BlockSize);
    uint32_t crc = 0xFFFFFFFFu;
    for (;;) {
        const qint64 got = Read(block.data(), BlockSize);
        // Read returns 0 only at the end of the file, so an empty rest gives the CRC-32 0.
        if (got <= 0) break;
        crc = UpdateCRC32(crc, block.data(), static_cast<size_t>(got));
    }
    return ~crc;
}

} // namespace qm
