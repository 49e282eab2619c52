// The byte-stream interface that the saved-scan and language files are read and written
// through: file, memory and zlib streams implement it, TStreamUtils reads strings from it.
// Errors are exceptions (EStreamError); a read that finds fewer bytes than it needs throws
// EReadError, so a truncated file never yields half a value.
#pragma once

#include <QtGlobal>

#include <cstdint>
#include <stdexcept>

namespace qm {

class EStreamError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The data ended before a value was complete.
class EReadError : public EStreamError {
  public:
    using EStreamError::EStreamError;
};

enum class SeekOrigin { Begin, Current, End };

class TStream {
  public:
    virtual ~TStream() = default;

    // Reads up to count bytes and returns how many it read: fewer only at the end of the data.
    virtual qint64 Read(void* buffer, qint64 count) = 0;
    // Writes count bytes or throws.
    virtual qint64 Write(const void* buffer, qint64 count) = 0;
    // Moves the position and returns it; throws when the stream cannot go there.
    virtual qint64 Seek(qint64 offset, SeekOrigin origin) = 0;
    virtual qint64 Position() = 0;
    virtual qint64 Size() = 0;

    // Reads exactly count bytes or throws EReadError.
    void ReadBuffer(void* buffer, qint64 count);
    void WriteBuffer(const void* buffer, qint64 count);

    // Little-endian integers.
    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    uint64_t ReadU64();
    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteU64(uint64_t value);

  private:
    uint64_t ReadLittleEndian(int bytes);
    void WriteLittleEndian(uint64_t value, int bytes);
};

} // namespace qm
