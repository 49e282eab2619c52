// Little-endian byte building for BIFF8 records, and the record walk of an existing stream.
// A record is a 16-bit id, a 16-bit length, then at most 8224 bytes of data.
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

constexpr size_t BiffMaxData = 8224;

class BiffBuffer {
  public:
    std::string Bytes;

    void U8(uint8_t value) { Bytes.push_back(static_cast<char>(value)); }
    void U16(uint16_t value);
    void U32(uint32_t value);
    void F64(double value);
    void Append(const std::string& bytes) { Bytes.append(bytes); }
    void Append(const char* data, size_t size) { Bytes.append(data, size); }

    // Opens a record; End patches its length. Records do not nest.
    void Begin(uint16_t id);
    void End();
    // Data bytes the open record can still take.
    size_t Room() const { return BiffMaxData - (Bytes.size() - FStart - 4); }
    size_t Size() const { return Bytes.size(); }

    // A text as BIFF8 stores it: length (8-bit when shortLength, else 16-bit), an option byte
    // (0: one byte per character, all below 256; 1: UTF-16LE), the characters.
    void UnicodeString(const QString& text, bool shortLength);

  private:
    size_t FStart = 0;
};

// True when every UTF-16 unit of the text fits in one byte, so BIFF8 may store it compressed.
bool FitsCompressed(const QString& text);

void PatchU16(std::string& bytes, size_t offset, uint16_t value);
void PatchU32(std::string& bytes, size_t offset, uint32_t value);
uint16_t ReadU16(const std::string& bytes, size_t offset);
uint32_t ReadU32(const std::string& bytes, size_t offset);

struct BiffRecord {
    uint16_t Id;
    size_t Offset; // of the record head in the stream
    uint16_t Length;
    size_t DataOffset() const { return Offset + 4; }
    size_t End() const { return Offset + 4 + Length; }
};

// The records of a stream from offset to its end; stops at a record that would run past the
// end (the bytes from there on are not records and are left alone by the caller).
std::vector<BiffRecord> WalkRecords(const std::string& stream, size_t from, size_t to);

} // namespace qm
