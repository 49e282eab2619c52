/*
 * Inflates zlib data read from the source in 32 KB chunks straight into the caller's buffer. Read
 * refills the input once zlib has used it, bounds each inflate call so the output cap is caught,
 * and stops for good at the stream end. The produced count backs Position and Seek.
 */
#include "core/streams/ZDecompressionStream.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace qm {

struct TZDecompressionStream::State {
    TStream& source;
    qint64 maxOutput;
    z_stream z{};
    std::vector<unsigned char> input = std::vector<unsigned char>(32768);
    qint64 produced = 0;
    bool ended = false;
    bool sourceEnded = false;

    State(TStream& s, qint64 cap) : source(s), maxOutput(cap) {}
};

TZDecompressionStream::TZDecompressionStream(TStream& source, qint64 maxOutput)
    : FState(std::make_unique<State>(source, maxOutput)) {
    if (inflateInit(&FState->z) != Z_OK) throw EStreamError("Cannot start decompression");
}

TZDecompressionStream::~TZDecompressionStream() {
    inflateEnd(&FState->z);
}

qint64 TZDecompressionStream::Read(void* buffer, qint64 count) {
    State& s = *FState;
    z_stream& z = s.z;
    qint64 done = 0;
    while (done < count && !s.ended) {
        if (z.avail_in == 0 && !s.sourceEnded) {
            const qint64 got = s.source.Read(s.input.data(), static_cast<qint64>(s.input.size()));
            // A source read of 0 or less marks the source ended; after that avail_in stays 0.
            s.sourceEnded = got <= 0;
            z.next_in = s.input.data();
            z.avail_in = static_cast<uInt>(std::max<qint64>(got, 0));
        }
        // Never ask for more than one byte beyond the cap, so the cap is detected exactly.
        const qint64 room = std::min({count - done, s.maxOutput - s.produced + 1, qint64{1} << 30});
        z.next_out = static_cast<unsigned char*>(buffer) + done;
        // The 1 << 30 bound keeps room within zlib's uInt.
        z.avail_out = static_cast<uInt>(room);
        const int result = inflate(&z, Z_NO_FLUSH);
        const qint64 made = room - z.avail_out;
        done += made;
        s.produced += made;
        // E.g. with a cap of 100 and 98 bytes produced, at most 3 bytes are asked for; reaching
        // 101 proves the data exceeds the cap.
        if (s.produced > s.maxOutput) throw EStreamError("Decompressed data exceeds the size limit");
        if (result == Z_STREAM_END)
            s.ended = true;
        else if (result == Z_BUF_ERROR && z.avail_in == 0) {
            // zlib wants more input: there is none left when the source has ended.
            if (s.sourceEnded && made == 0) throw EReadError("Compressed data ends too early");
        } else if (result != Z_OK)
            throw EStreamError("Compressed data is corrupt");
    }
    return done;
}

qint64 TZDecompressionStream::Write(const void*, qint64) {
    throw EStreamError("A decompression stream cannot be written");
}

qint64 TZDecompressionStream::Seek(qint64 offset, SeekOrigin origin) {
    if (offset != 0 || origin != SeekOrigin::Current)
        throw EStreamError("A decompression stream cannot seek");
    return FState->produced;
}

qint64 TZDecompressionStream::Position() {
    return FState->produced;
}

qint64 TZDecompressionStream::Size() {
    throw EStreamError("A decompression stream has no known size");
}

} // namespace qm
