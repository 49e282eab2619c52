#include "core/CRC32.h"

#include <zlib.h>

#include <limits>

namespace qm {

uint32_t UpdateCRC32(uint32_t crc, const void* buffer, size_t length) {
    if (!buffer) return crc;
    // zlib inverts on entry and on exit; undo both so the running value stays raw.
    auto bytes = static_cast<const Bytef*>(buffer);
    uLong z = ~crc & 0xFFFFFFFFu;
    while (length > 0) {
        const uInt chunk = length > std::numeric_limits<uInt>::max() ? std::numeric_limits<uInt>::max()
                                                                     : static_cast<uInt>(length);
        z = crc32(z, bytes, chunk);
        bytes += chunk;
        length -= chunk;
    }
    return ~static_cast<uint32_t>(z);
}

} // namespace qm
