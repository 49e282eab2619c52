/*
 * Builds the byte images of ZIP local headers, central headers and end records as little-endian
 * strings, and converts a file time to MS-DOS form. A value that reaches Limit32 goes into a ZIP64
 * extra field or record, and the classic field is set to Limit32 as a marker. Local and central
 * headers share PutSharedFields, so their version, flags, method, time, CRC and sizes match for
 * the same entry.
 */
#include "output/zip/ZipRecords.h"

#include <algorithm>

namespace qm {

namespace {

// Writes the low byte first, and Put32 and Put64 build on this the same way; for example, Put32 of
// 0x12345678 gives 78 56 34 12.
void Put16(std::string& out, uint64_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, uint64_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, (value >> 16) & 0xFFFF);
}

void Put64(std::string& out, uint64_t value) {
    Put32(out, value & 0xFFFFFFFFu);
    Put32(out, value >> 32);
}

uint64_t Clamp32(uint64_t value) {
    return value >= zip::Limit32 ? zip::Limit32 : value;
}

// The values that outgrow the classic fields, in the order the ZIP64 extra field keeps them.
struct TZip64Fields {
    bool Uncompressed = false;
    bool Compressed = false;
    bool Offset = false;
    bool Any() const { return Uncompressed || Compressed || Offset; }
};

// The fields follow the standard ZIP64 order: uncompressed size, compressed size, then offset.
// Each chosen field takes 8 bytes, so both sizes give a 16-byte body behind the 2-byte tag and the
// 2-byte length. With no field chosen, the extra is empty.
std::string Zip64Extra(const TLocalFile& entry, const TZip64Fields& fields) {
    std::string data;
    if (fields.Uncompressed) Put64(data, entry.UncompressedSize);
    if (fields.Compressed) Put64(data, entry.CompressedSize);
    if (fields.Offset) Put64(data, entry.HeaderOffset);
    if (data.empty()) return data;
    std::string extra;
    Put16(extra, 0x0001);
    Put16(extra, data.size());
    return extra + data;
}

// From "version needed" to the extra field length: the part that local and central
// headers share.
void PutSharedFields(std::string& out, const TLocalFile& entry, const TZip64Fields& fields,
                     size_t extraLength) {
    Put16(out, fields.Any() ? zip::Version64 : zip::Version);
    Put16(out, entry.Flags);
    Put16(out, entry.Method);
    Put16(out, entry.Time);
    Put16(out, entry.Date);
    Put32(out, entry.CRC);
    // A size moved into the ZIP64 extra is replaced here by Limit32, which tells readers to look
    // there.
    Put32(out, fields.Compressed ? zip::Limit32 : entry.CompressedSize);
    Put32(out, fields.Uncompressed ? zip::Limit32 : entry.UncompressedSize);
    Put16(out, entry.Name.size());
    Put16(out, extraLength);
}

} // namespace

std::string LocalHeaderBytes(const TLocalFile& entry) {
    TZip64Fields fields;
    // The local header carries both sizes in ZIP64 form or neither. Zip64Local is fixed before the
    // sizes are known, so the header rewritten after the data keeps the same length.
    fields.Uncompressed = fields.Compressed = entry.Zip64Local;
    const std::string extra = Zip64Extra(entry, fields);
    std::string out;
    Put32(out, zip::LocalSignature);
    PutSharedFields(out, entry, fields, extra.size());
    return out + entry.Name + extra;
}

std::string CentralHeaderBytes(const TLocalFile& entry) {
    TZip64Fields fields;
    // Zip64Local forces both sizes into the extra even when they are small, so the central record
    // agrees with the local one.
    fields.Uncompressed = entry.Zip64Local || entry.UncompressedSize >= zip::Limit32;
    fields.Compressed = entry.Zip64Local || entry.CompressedSize >= zip::Limit32;
    fields.Offset = entry.HeaderOffset >= zip::Limit32;
    const std::string extra = Zip64Extra(entry, fields);
    std::string out;
    Put32(out, zip::CentralSignature);
    // The host byte marks the high word of the attributes as a Unix mode, which is where readers
    // find the link type.
    Put16(out, (zip::HostUnix << 8) | (fields.Any() ? zip::Version64 : zip::Version));
    PutSharedFields(out, entry, fields, extra.size());
    Put16(out, 0); // comment length
    Put16(out, 0); // disk number start
    Put16(out, 0); // internal attributes
    Put32(out, entry.Attributes);
    Put32(out, Clamp32(entry.HeaderOffset));
    return out + entry.Name + extra;
}

std::string EndRecordBytes(uint64_t entryCount, uint64_t directorySize, uint64_t directoryOffset) {
    std::string out;
    // An entry count at Limit16, or a size or offset at Limit32, adds the ZIP64 record and
    // locator; the classic record still follows with clamped values.
    const bool zip64 =
        entryCount >= zip::Limit16 || directorySize >= zip::Limit32 || directoryOffset >= zip::Limit32;
    if (zip64) {
        // The ZIP64 end record starts right after the central directory, which is where
        // WriteCentralDirectory writes these bytes.
        const uint64_t recordOffset = directoryOffset + directorySize;
        Put32(out, zip::Zip64EndSignature);
        Put64(out, 44); // size of the rest of this record
        Put16(out, (zip::HostUnix << 8) | zip::Version64);
        Put16(out, zip::Version64);
        Put32(out, 0); // this disk
        Put32(out, 0); // disk of the central directory
        Put64(out, entryCount);
        Put64(out, entryCount);
        Put64(out, directorySize);
        Put64(out, directoryOffset);
        Put32(out, zip::Zip64LocatorSignature);
        Put32(out, 0); // disk of the ZIP64 end record
        Put64(out, recordOffset);
        Put32(out, 1); // total disks
    }
    const uint64_t count16 = entryCount >= zip::Limit16 ? zip::Limit16 : entryCount;
    Put32(out, zip::EndSignature);
    Put16(out, 0); // this disk
    Put16(out, 0); // disk of the central directory
    Put16(out, count16);
    Put16(out, count16);
    Put32(out, Clamp32(directorySize));
    Put32(out, Clamp32(directoryOffset));
    Put16(out, 0); // comment length
    return out;
}

bool ToDosDateTime(time_t time, uint16_t& dosTime, uint16_t& dosDate) {
    struct tm local {};
    if (!localtime_r(&time, &local)) return false;
    const int year = local.tm_year + 1900;
    if (year > 2107) return false;
    // Times before 1980 have no DOS form and become midnight of 1 January 1980: year offset 0,
    // month 1, day 1.
    if (year < 1980) {
        dosTime = 0;
        dosDate = (0 << 9) | (1 << 5) | 1;
        return true;
    }
    dosTime =
        static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (std::min(local.tm_sec, 59) / 2));
    dosDate = static_cast<uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    return true;
}

} // namespace qm
