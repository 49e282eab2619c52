/*
 * Feeds written bytes to a raw-deflate zlib stream and hands each produced output block to the
 * next stream. Finish flushes the final block, and Reset reuses the same zlib state for the next
 * entry.
 */
#include "output/zip/DeflateStream.h"

#include <QString>

#include <limits>

namespace qm {

namespace {
constexpr uInt OutSize = 256 * 1024;
constexpr int RawDeflate = -MAX_WBITS; // negative window bits: no zlib wrapper
constexpr int DefaultMemLevel = 8;     // what deflateInit uses
} // namespace

TDeflateStream::TDeflateStream(TWriteStream& next, int zlibLevel)
    : FNext(next), FOut(new unsigned char[OutSize]) {
    if (deflateInit2(&FZ, zlibLevel, Z_DEFLATED, RawDeflate, DefaultMemLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        throw TStreamError(QStringLiteral("Deflate initialisation failed."));
}

TDeflateStream::~TDeflateStream() {
    deflateEnd(&FZ);
}

void TDeflateStream::Write(const void* buffer, size_t count) {
    auto bytes = static_cast<const Bytef*>(buffer);
    while (count > 0) {
        // avail_in is a uInt, so a larger count is fed in pieces of at most its maximum.
        const uInt chunk = count > std::numeric_limits<uInt>::max() ? std::numeric_limits<uInt>::max()
                                                                    : static_cast<uInt>(count);
        FZ.next_in = const_cast<Bytef*>(bytes);
        FZ.avail_in = chunk;
        Run(Z_NO_FLUSH);
        bytes += chunk;
        count -= chunk;
    }
}

void TDeflateStream::Finish() {
    FZ.next_in = nullptr;
    FZ.avail_in = 0;
    Run(Z_FINISH);
}

void TDeflateStream::Reset() {
    if (deflateReset(&FZ) != Z_OK) throw TStreamError(QStringLiteral("Deflate reset failed."));
}

void TDeflateStream::Run(int flush) {
    int rc = Z_OK;
    do {
        FZ.next_out = FOut.get();
        FZ.avail_out = OutSize;
        rc = deflate(&FZ, flush);
        // A failure here propagates as TStreamError through the chain to the ZIP writer.
        if (rc == Z_STREAM_ERROR) throw TStreamError(QStringLiteral("Deflate failed."));
        const size_t produced = OutSize - FZ.avail_out;
        if (produced > 0) FNext.Write(FOut.get(), produced);
    } while (FZ.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
}

} // namespace qm
