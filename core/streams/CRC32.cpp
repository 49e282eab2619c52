/*
 * Wraps zlib's crc32 as a raw running CRC-32 and builds whole-file and head-of-file checksums on
 * it. Every file helper starts from all ones, feeds each block from ReadRegularFileFrom into
 * UpdateCRC32, and inverts once at the end.
 */
#include "core/streams/CRC32.h"

#include "platform/RegularFile.h"

#include <zlib.h>

#include <limits>

namespace qm {

uint32_t UpdateCRC32(uint32_t crc, const void* buffer, size_t length) {
    if (!buffer) return crc;
    // zlib inverts on entry and on exit; undo both so the running value stays raw.
    auto bytes = static_cast<const Bytef*>(buffer);
    uLong z = ~crc & 0xFFFFFFFFu;
    while (length > 0) {
        // zlib takes a uInt length, which can be narrower than size_t, so a large buffer goes in
        // pieces of at most that maximum.
        const uInt chunk = length > std::numeric_limits<uInt>::max() ? std::numeric_limits<uInt>::max()
                                                                     : static_cast<uInt>(length);
        z = crc32(z, bytes, chunk);
        bytes += chunk;
        length -= chunk;
    }
    return ~static_cast<uint32_t>(z);
}

namespace {

uint32_t FileCRC32Prefix(const std::string& path, uint64_t limit, bool* ok,
                         const FileReadCheck& keepGoing = {}) {
    uint32_t crc = 0xFFFFFFFFu;
    const bool read = ReadRegularFileFrom(
        path, 0,
        [&crc, &keepGoing](const uint8_t* data, size_t length) {
            if (keepGoing && !keepGoing()) return false;
            crc = UpdateCRC32(crc, data, length);
            return true;
        },
        limit);
    if (ok) *ok = read;
    // An empty file leaves crc at 0xFFFFFFFF, which inverts to 0, the same value a failed read
    // returns; only ok tells the two apart.
    return read ? ~crc : 0;
}

} // namespace

uint32_t FileCRC32(const std::string& path, bool* ok) {
    return FileCRC32Prefix(path, std::numeric_limits<uint64_t>::max(), ok);
}

uint32_t FileCRC32(const std::string& path, bool* ok, const FileReadCheck& keepGoing) {
    return FileCRC32Prefix(path, std::numeric_limits<uint64_t>::max(), ok, keepGoing);
}

uint32_t FileHeadCRC32(const std::string& path, bool* ok) {
    return FileCRC32Prefix(path, kHeadCRCLength, ok);
}

} // namespace qm
