/*
 * Builds little-endian BIFF8 bytes and reads them back. Wide values are written as pairs of
 * narrower ones, low part first. Begin and End frame a record whose length is patched in once its
 * data is known, and WalkRecords splits an existing stream into record heads.
 */
#include "output/spreadsheets/BiffBuffer.h"

#include <bit>
#include <cassert>

namespace qm {

void BiffBuffer::U16(uint16_t value) {
    U8(static_cast<uint8_t>(value & 0xFF));
    U8(static_cast<uint8_t>(value >> 8));
}

void BiffBuffer::U32(uint32_t value) {
    U16(static_cast<uint16_t>(value & 0xFFFF));
    U16(static_cast<uint16_t>(value >> 16));
}

void BiffBuffer::F64(double value) {
    // The double's IEEE bit pattern, low 32 bits first, yields its eight bytes in little-endian
    // order.
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    U32(static_cast<uint32_t>(bits & 0xFFFFFFFFu));
    U32(static_cast<uint32_t>(bits >> 32));
}

void BiffBuffer::Begin(uint16_t id) {
    // FStart marks the head so End can patch the placeholder length: Begin followed by 6 data
    // bytes leaves End writing 6 at FStart + 2.
    FStart = Bytes.size();
    U16(id);
    U16(0);
}

void BiffBuffer::End() {
    const size_t length = Bytes.size() - FStart - 4;
    assert(length <= BiffMaxData);
    PatchU16(Bytes, FStart + 2, static_cast<uint16_t>(length));
}

bool FitsCompressed(const QString& text) {
    for (QChar c : text)
        if (c.unicode() > 0xFF) return false;
    return true;
}

void BiffBuffer::UnicodeString(const QString& text, bool shortLength) {
    // The length counts UTF-16 units, which equals the byte count when compressed.
    if (shortLength)
        U8(static_cast<uint8_t>(text.size()));
    else
        U16(static_cast<uint16_t>(text.size()));
    const bool compressed = FitsCompressed(text);
    U8(compressed ? 0 : 1);
    for (QChar c : text) {
        if (compressed)
            U8(static_cast<uint8_t>(c.unicode()));
        else
            U16(c.unicode());
    }
}

void PatchU16(std::string& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

void PatchU32(std::string& bytes, size_t offset, uint32_t value) {
    PatchU16(bytes, offset, static_cast<uint16_t>(value & 0xFFFF));
    PatchU16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

uint16_t ReadU16(const std::string& bytes, size_t offset) {
    // Each char goes through uint8_t first, so a byte of 0x80 or more is not sign-extended; bytes
    // 0x34 0x12 read as 0x1234.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) |
                                 (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

uint32_t ReadU32(const std::string& bytes, size_t offset) {
    return ReadU16(bytes, offset) | (static_cast<uint32_t>(ReadU16(bytes, offset + 2)) << 16);
}

std::vector<BiffRecord> WalkRecords(const std::string& stream, size_t from, size_t to) {
    std::vector<BiffRecord> records;
    size_t pos = from;
    // The walk stops when fewer than four head bytes remain or when a record's data runs past to.
    while (pos + 4 <= to) {
        const BiffRecord record{ReadU16(stream, pos), pos, ReadU16(stream, pos + 2)};
        if (record.End() > to) break;
        records.push_back(record);
        pos = record.End();
    }
    return records;
}

} // namespace qm
