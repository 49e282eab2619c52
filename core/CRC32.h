// CRC-32 of ISO 3309 / ITU-T V.42 (the zlib and PKZIP polynomial), used to guard saved
// scans and language files and offered to users as a file checksum.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm {

// Runs the CRC table over the bytes without the initial and final inversion: callers
// start with 0xFFFFFFFF and invert the final value. A null buffer leaves crc unchanged.
uint32_t UpdateCRC32(uint32_t crc, const void* buffer, size_t length);

// The complete CRC-32 of one buffer (initial all ones, final inversion).
inline uint32_t CRC32Of(const void* buffer, size_t length) {
    return ~UpdateCRC32(0xFFFFFFFFu, buffer, length);
}

} // namespace qm
