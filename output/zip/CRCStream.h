// Passes every byte on to the next stream while keeping the CRC-32 and the count of what
// went through; the ZIP writer puts it in front of the deflate stream.
#pragma once

#include "output/zip/WriteStream.h"

#include <cstdint>

namespace qm {

class TCRCStream : public TWriteStream {
  public:
    explicit TCRCStream(TWriteStream& next) : FNext(next) {}

    void Write(const void* buffer, size_t count) override;
    void Reset();

    uint32_t CRC() const { return ~FRegister; }
    uint64_t Count() const { return FCount; }

  private:
    TWriteStream& FNext;
    uint32_t FRegister = 0xFFFFFFFFu;
    uint64_t FCount = 0;
};

} // namespace qm
