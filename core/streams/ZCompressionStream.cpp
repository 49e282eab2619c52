/*
 * Compresses with zlib deflate into the destination stream: Write copies bytes into a 64 KB input
 * block and hands each full block to Deflate, and Finish compresses the partial block with
 * Z_FINISH and writes the stream's end. The destructor only releases zlib, so input that was never
 * finished never reaches the destination.
 */
#include "core/streams/ZCompressionStream.h"

#include <zlib.h>

#include <cstring>
#include <vector>

namespace qm {

namespace {
constexpr size_t kBlockSize = 65536;
}

struct TZCompressionStream::State {
    TStream& destination;
    z_stream z{};
    std::vector<unsigned char> input = std::vector<unsigned char>(kBlockSize);
    std::vector<unsigned char> output = std::vector<unsigned char>(kBlockSize);
    size_t filled = 0;
    qint64 total = 0;
    bool finished = false;

    explicit State(TStream& d) : destination(d) {}
};

TZCompressionStream::TZCompressionStream(TStream& destination, int level)
    : FState(std::make_unique<State>(destination)) {
    if (deflateInit(&FState->z, level) != Z_OK) throw EStreamError("Cannot start compression");
}

TZCompressionStream::~TZCompressionStream() {
    deflateEnd(&FState->z);
}

qint64 TZCompressionStream::Write(const void* buffer, qint64 count) {
    State& s = *FState;
    if (s.finished) throw EStreamError("Compression stream already finished");
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    qint64 left = count;
    while (left > 0) {
        const size_t n = std::min<size_t>(kBlockSize - s.filled, static_cast<size_t>(left));
        std::memcpy(s.input.data() + s.filled, bytes, n);
        s.filled += n;
        bytes += n;
        left -= static_cast<qint64>(n);
        // Only a full block is compressed here; a partial one waits for more writes or for Finish.
        if (s.filled == kBlockSize) Deflate(Z_NO_FLUSH);
    }
    // Counts uncompressed bytes; Position and Seek report this count.
    s.total += count;
    return count;
}

void TZCompressionStream::Finish() {
    if (FState->finished) return;
    Deflate(Z_FINISH);
    FState->finished = true;
}

void TZCompressionStream::Deflate(int flush) {
    State& s = *FState;
    s.z.next_in = s.input.data();
    s.z.avail_in = static_cast<uInt>(s.filled);
    int result;
    do {
        s.z.next_out = s.output.data();
        s.z.avail_out = static_cast<uInt>(kBlockSize);
        result = deflate(&s.z, flush);
        if (result == Z_STREAM_ERROR) throw EStreamError("Compression failed");
        s.destination.WriteBuffer(s.output.data(), static_cast<qint64>(kBlockSize - s.z.avail_out));
    } while (s.z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
    // The loop ends only when output room is left, which means deflate took the whole block, so
    // the block can refill from its start.
    s.filled = 0;
}

qint64 TZCompressionStream::Read(void*, qint64) {
    throw EStreamError("A compression stream cannot be read");
}

qint64 TZCompressionStream::Seek(qint64 offset, SeekOrigin origin) {
    if (offset != 0 || origin != SeekOrigin::Current) throw EStreamError("A compression stream cannot seek");
    return FState->total;
}

qint64 TZCompressionStream::Position() {
    return FState->total;
}

} // namespace qm
