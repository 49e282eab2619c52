/*
 * Checks the CRC and deflate stream wrappers against zlib and a CRC-32 check value. Each test
 * writes into TStringStream, a sink that keeps every byte it receives, and compares what comes
 * out. ZlibWrapped builds the reference by running zlib's own deflate with the same 61440-byte
 * input blocks and 256 KiB output buffer that the deflate test uses. Each wrapper also has a test
 * that Reset lets the same object start again from zero.
 */
#include "core/streams/CRC32.h"
#include "output/zip/CRCStream.h"
#include "output/zip/DeflateStream.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

namespace qm {
namespace {

// Collects everything written to it in Bytes, so a test can compare a wrapper's output as one
// string.
class TStringStream : public TWriteStream {
  public:
    void Write(const void* buffer, size_t count) override {
        Bytes.append(static_cast<const char*>(buffer), count);
    }
    std::string Bytes;
};

// A zlib-wrapped stream fed exactly as the writer feeds its deflate stream (same blocks,
// same output buffer), since stored-block boundaries depend on both.
std::string ZlibWrapped(const std::string& data, int level) {
    z_stream z{};
    deflateInit2(&z, level, Z_DEFLATED, MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out;
    std::vector<unsigned char> buffer(256 * 1024);
    size_t at = 0;
    int flush = Z_NO_FLUSH;
    int rc = Z_OK;
    do {
        // 61440 matches the block size the deflate test writes with. Stored blocks at level 0
        // split where input and output run out, so any other size would give different bytes.
        const size_t chunk = std::min<size_t>(61440, data.size() - at);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + at));
        z.avail_in = static_cast<uInt>(chunk);
        at += chunk;
        // Empty input gives a chunk of 0 with at already equal to size, so the first pass finishes
        // the stream at once.
        flush = at == data.size() ? Z_FINISH : Z_NO_FLUSH;
        // Drains deflate until it leaves room in the buffer, and when finishing, until it reports
        // the end of the stream.
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            rc = deflate(&z, flush);
            out.append(reinterpret_cast<char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return out;
}

TEST(CRCStream, ChecksumsAndPassesBytesOn) {
    TStringStream sink;
    TCRCStream crc(sink);
    crc.Write("1234", 4);
    crc.Write("56789", 5);
    // Two writes of 4 and 5 bytes must checksum like one write of "123456789", so the CRC carries
    // over between calls.
    EXPECT_EQ(crc.CRC(), 0xCBF43926u);
    EXPECT_EQ(crc.Count(), 9u);
    EXPECT_EQ(sink.Bytes, "123456789");
    crc.Reset();
    EXPECT_EQ(crc.CRC(), 0u);
    EXPECT_EQ(crc.Count(), 0u);
}

// Raw deflate gives exactly the bytes between a zlib stream's 2-byte header and its
// 4-byte Adler-32 trailer, at every level, for empty, compressible and random data.
TEST(DeflateStream, SameBytesAsZlibStreamWithoutWrapper) {
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += "line " + std::to_string(i % 97) + " of the report\n";
    std::string noise(150000, '\0');
    std::mt19937 random(7);
    for (auto& c : noise)
        c = static_cast<char>(random());
    for (const std::string* data : {&text, &noise}) {
        for (const int level : {0, 1, Z_DEFAULT_COMPRESSION, 9}) {
            for (const bool empty : {true, false}) {
                const std::string input = empty ? std::string() : *data;
                TStringStream sink;
                TDeflateStream deflater(sink, level);
                for (size_t at = 0; at < input.size(); at += 61440)
                    deflater.Write(input.data() + at, std::min<size_t>(61440, input.size() - at));
                deflater.Finish();
                const std::string wrapped = ZlibWrapped(input, level);
                // The substring drops the zlib wrapper's first 2 and last 4 bytes; for a 100-byte
                // wrapped stream that leaves bytes 2 to 95.
                EXPECT_TRUE(sink.Bytes == wrapped.substr(2, wrapped.size() - 6))
                    << level << " " << input.size();
            }
        }
    }
}

TEST(DeflateStream, ResetStartsAFreshStream) {
    TStringStream first, second;
    TDeflateStream deflater(first, 9);
    deflater.Write("abcabcabc", 9);
    deflater.Finish();
    // The bytes are copied before the sink is cleared, because the second run writes into the same
    // sink.
    const std::string once = first.Bytes;
    first.Bytes.clear();
    deflater.Reset();
    deflater.Write("abcabcabc", 9);
    deflater.Finish();
    EXPECT_EQ(first.Bytes, once);
}

} // namespace
} // namespace qm
