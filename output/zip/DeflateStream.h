// Raw deflate (no zlib header, no Adler-32 trailer) of everything written, passed to the
// next stream in large blocks. The deflate data are the very bytes a zlib-wrapped stream
// of the same level carries between its 2-byte header and its 4-byte trailer.
#pragma once

#include "output/zip/WriteStream.h"

#include <zlib.h>

#include <memory>

namespace qm {

class TDeflateStream : public TWriteStream {
  public:
    // zlibLevel: 0 to 9, or Z_DEFAULT_COMPRESSION.
    TDeflateStream(TWriteStream& next, int zlibLevel);
    ~TDeflateStream() override;
    TDeflateStream(const TDeflateStream&) = delete;
    TDeflateStream& operator=(const TDeflateStream&) = delete;

    void Write(const void* buffer, size_t count) override;
    // Writes the final deflate block; nothing may be written afterwards until Reset.
    void Finish();
    // Starts a new deflate stream with the same settings (cheaper than a new object).
    void Reset();

  private:
    void Run(int flush);

    TWriteStream& FNext;
    z_stream FZ{};
    std::unique_ptr<unsigned char[]> FOut;
};

} // namespace qm
