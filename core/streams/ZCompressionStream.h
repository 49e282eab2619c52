// Writes a zlib stream (RFC 1950) of everything written to it into another stream. Input is
// gathered in 64 KB blocks before deflate sees it, so many small writes (one per record
// field) cost a copy each, not a deflate call each.
#pragma once

#include "core/streams/Stream.h"

#include <memory>

namespace qm {

class TZCompressionStream : public TStream {
  public:
    // Writes at the destination's current position; the destination must outlive us.
    explicit TZCompressionStream(TStream& destination, int level = 9);
    ~TZCompressionStream() override;
    TZCompressionStream(const TZCompressionStream&) = delete;
    TZCompressionStream& operator=(const TZCompressionStream&) = delete;

    qint64 Write(const void* buffer, qint64 count) override;
    // Compresses what is left and writes the end of the stream; nothing may be written after.
    void Finish();

    // Not supported: throws.
    qint64 Read(void* buffer, qint64 count) override;
    // Only reports the position (offset 0 from the current one); anything else throws.
    qint64 Seek(qint64 offset, SeekOrigin origin) override;
    // Bytes written to us so far (before compression).
    qint64 Position() override;
    qint64 Size() override { return Position(); }

  private:
    void Deflate(int flush);

    struct State;
    std::unique_ptr<State> FState;
};

} // namespace qm
