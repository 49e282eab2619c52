// CRC-32 of ISO 3309 / ITU-T V.42 (the zlib and PKZIP polynomial), used to guard saved
// scans and language files and offered to users as a file checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace qm {

// Runs the CRC table over the bytes without the initial and final inversion: callers
// start with 0xFFFFFFFF and invert the final value. A null buffer leaves crc unchanged.
uint32_t UpdateCRC32(uint32_t crc, const void* buffer, size_t length);

// The complete CRC-32 of one buffer (initial all ones, final inversion).
inline uint32_t CRC32Of(const void* buffer, size_t length) {
    return ~UpdateCRC32(0xFFFFFFFFu, buffer, length);
}

// Number of leading bytes that FileHeadCRC32 covers.
inline constexpr size_t kHeadCRCLength = 2048;

// The CRC-32 of a whole regular file (path in raw file-system bytes), read in 32 KB blocks.
// 0 means "not computed": when the file cannot be opened or read (and also for an empty
// file, whose CRC-32 is 0). ok, when given, tells an empty file from a failure.
uint32_t FileCRC32(const std::string& path, bool* ok = nullptr);

// Asked before each block of a long read; false stops it, and the read then fails.
using FileReadCheck = std::function<bool()>;

// FileCRC32 asking keepGoing before every block, so that a long read can be cancelled; a
// stopped read is a failure (0, ok false).
uint32_t FileCRC32(const std::string& path, bool* ok, const FileReadCheck& keepGoing);

// The CRC-32 of the first kHeadCRCLength bytes of a regular file (of all of it when
// shorter): a cheap first comparison of possible duplicates. 0 for an empty file and
// when the file cannot be opened or read; ok, when given, reports success.
uint32_t FileHeadCRC32(const std::string& path, bool* ok = nullptr);

} // namespace qm
