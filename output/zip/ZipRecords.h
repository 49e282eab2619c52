// The byte layout of ZIP records: local headers, central directory headers and the end
// records, ZIP64 forms included where a count, size or offset outgrows the classic fields.
// Also the MS-DOS date and time that ZIP entries carry.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace qm {

// One archive entry: everything its local header and its central record say, plus the
// source it is read from.
struct TLocalFile {
    std::string SourcePath; // raw path bytes
    std::string Name;       // name in the archive: its bytes, UTF-8 when Flags says so, '/' between folders
    bool Link = false;      // a symlink, stored as its target (uncompressed)
    uint16_t Method = 8;    // 8 deflate, 0 stored
    uint16_t Flags = 0;     // general-purpose bits
    uint16_t Time = 0;      // MS-DOS time, local
    uint16_t Date = 0;      // MS-DOS date, local
    uint32_t CRC = 0;
    uint64_t CompressedSize = 0;
    uint64_t UncompressedSize = 0;
    uint64_t HeaderOffset = 0; // of the local header in the archive
    uint32_t Attributes = 0;   // Windows attributes (low word), Unix mode (high word)
    bool Zip64Local = false;   // the local header carries the sizes in a ZIP64 extra field
};

namespace zip {

constexpr uint32_t LocalSignature = 0x04034B50;
constexpr uint32_t CentralSignature = 0x02014B50;
constexpr uint32_t EndSignature = 0x06054B50;
constexpr uint32_t Zip64EndSignature = 0x06064B50;
constexpr uint32_t Zip64LocatorSignature = 0x07064B50;
constexpr uint16_t MethodStored = 0;
constexpr uint16_t MethodDeflate = 8;
constexpr uint16_t FlagUTF8 = 0x0800;
constexpr uint16_t Version = 20;          // deflate
constexpr uint16_t Version64 = 45;        // ZIP64 records
constexpr uint16_t HostUnix = 3;          // high byte of "version made by"
constexpr uint64_t Limit32 = 0xFFFFFFFFu; // this value and above go to ZIP64 fields
constexpr uint64_t Limit16 = 0xFFFFu;
// Files at least this large get the ZIP64 field in their local header up front: deflate
// may expand incompressible data a little, and the header is written before the data.
constexpr uint64_t Zip64LocalFrom = 0xFF000000u;

} // namespace zip

std::string LocalHeaderBytes(const TLocalFile& entry);
std::string CentralHeaderBytes(const TLocalFile& entry);
// The end of central directory record, preceded by the ZIP64 end record and its locator
// when the entry count, the directory size or its offset does not fit the classic fields.
std::string EndRecordBytes(uint64_t entryCount, uint64_t directorySize, uint64_t directoryOffset);

// MS-DOS date and time (local time, 2-second steps) of a Unix time. Times before 1980
// become 1980-01-01 00:00; false when the time is past 2107 or cannot be converted.
bool ToDosDateTime(time_t time, uint16_t& dosTime, uint16_t& dosDate);

} // namespace qm
