// Reads a zlib stream (RFC 1950) from another stream, a block at a time. The output is capped
// so a small hostile file cannot expand into all of memory; broken, truncated or oversized
// data throws EStreamError.
#pragma once

#include "core/streams/Stream.h"

#include <memory>

namespace qm {

class TZDecompressionStream : public TStream {
  public:
    static constexpr qint64 DefaultMaxOutput = qint64{64} << 20;

    // Reads compressed bytes from the source's current position; the source must outlive us.
    explicit TZDecompressionStream(TStream& source, qint64 maxOutput = DefaultMaxOutput);
    ~TZDecompressionStream() override;

    // Fewer bytes than asked only at the end of the compressed stream.
    qint64 Read(void* buffer, qint64 count) override;
    // Not supported: throws.
    qint64 Write(const void* buffer, qint64 count) override;
    // Only reports the position (offset 0 from the current one); anything else throws.
    qint64 Seek(qint64 offset, SeekOrigin origin) override;
    qint64 Position() override;
    // Unknown before the end: throws.
    qint64 Size() override;

  private:
    struct State;
    std::unique_ptr<State> FState;
};

} // namespace qm
