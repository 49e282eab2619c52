/*
 * Builds TStream's exact-length and integer helpers on the virtual Read and Write: ReadBuffer
 * loops until every byte has arrived, and all fixed-width integers go through one little-endian
 * packer and unpacker.
 */
#include "core/streams/Stream.h"

namespace qm {

void TStream::ReadBuffer(void* buffer, qint64 count) {
    auto* bytes = static_cast<char*>(buffer);
    qint64 done = 0;
    while (done < count) {
        const qint64 got = Read(bytes + done, count - done);
        // A Read result of 0 or less means the data ended before count bytes arrived.
        if (got <= 0) throw EReadError("Stream read error: the data ends too early");
        done += got;
    }
}

void TStream::WriteBuffer(const void* buffer, qint64 count) {
    // A count of 0 or less never calls Write.
    if (count > 0 && Write(buffer, count) != count) throw EStreamError("Stream write error");
}

uint64_t TStream::ReadLittleEndian(int bytes) {
    // bytes must be at most 8, the size of raw.
    unsigned char raw[8];
    ReadBuffer(raw, bytes);
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | raw[i];
    return value;
}

void TStream::WriteLittleEndian(uint64_t value, int bytes) {
    unsigned char raw[8];
    for (int i = 0; i < bytes; ++i)
        raw[i] = static_cast<unsigned char>(value >> (8 * i));
    WriteBuffer(raw, bytes);
}

uint8_t TStream::ReadU8() {
    return static_cast<uint8_t>(ReadLittleEndian(1));
}
uint16_t TStream::ReadU16() {
    return static_cast<uint16_t>(ReadLittleEndian(2));
}
uint32_t TStream::ReadU32() {
    return static_cast<uint32_t>(ReadLittleEndian(4));
}
uint64_t TStream::ReadU64() {
    return ReadLittleEndian(8);
}
void TStream::WriteU8(uint8_t value) {
    WriteLittleEndian(value, 1);
}
void TStream::WriteU16(uint16_t value) {
    WriteLittleEndian(value, 2);
}
void TStream::WriteU32(uint32_t value) {
    WriteLittleEndian(value, 4);
}
void TStream::WriteU64(uint64_t value) {
    WriteLittleEndian(value, 8);
}

} // namespace qm
