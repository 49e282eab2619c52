/*
 * Computes MD5 incrementally and hashes files in one pass, with an optional CRC-32. Update keeps a
 * partial 64-byte block and hands whole blocks to Transform. Final pads a copy of the context and
 * caches the digest until the next Update marks it stale. TMD5 streams file blocks from
 * ReadRegularFileFrom into Update and restores a saved context when a read fails or is stopped.
 * The static helpers run this on a fresh context and finish it.
 */
#include "core/streams/MD5.h"

#include "core/streams/CRC32.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace qm {

namespace {

// Uses memcpy because blocks may point into the caller's buffer at any alignment; the swap makes
// big-endian hosts read the same little-endian words.
inline uint32_t LoadLE32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    return v;
}

// Writes v as four little-endian bytes on any host, for the digest and the length field.
inline void StoreLE32(uint8_t* p, uint32_t v) {
    if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
    std::memcpy(p, &v, 4);
}

// The four round functions in the forms that need fewest operations.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) {
    // Takes y's bits where x has a bit set and z's bits where it does not.
    return z ^ (x & (y ^ z));
}
// Takes x's bits where z has a bit set and y's bits where it does not.
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (z & (x ^ y));
}
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (x | ~z);
}

// One step: a grows by the round function of the other three, the message word and the constant,
// is rotated left by s, and then gets b added.
template <uint32_t (*Fn)(uint32_t, uint32_t, uint32_t)>
inline void Step(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, uint32_t t, int s) {
    a = std::rotl(a + Fn(b, c, d) + x + t, s) + b;
}

} // namespace

// Clears the length, partial block and cached digest, and marks the digest stale so that Final
// computes it.
void TCustomMD5::Init() {
    state_[0] = 0x67452301u;
    state_[1] = 0xEFCDAB89u;
    state_[2] = 0x98BADCFEu;
    state_[3] = 0x10325476u;
    bitCount_ = 0;
    blockFill_ = 0;
    digest_ = {};
    stale_ = true;
}

void TCustomMD5::Update(const void* buffer, size_t length) {
    // An empty add returns before stale_ is set, so a cached digest stays valid.
    if (!buffer || length == 0) return;
    auto bytes = static_cast<const uint8_t*>(buffer);
    stale_ = true;
    // Converted to bits; the count wraps modulo 2^64 on overflow.
    bitCount_ += static_cast<uint64_t>(length) << 3;

    // Tops up the waiting partial block first. With 60 bytes waiting and 10 added, 4 complete the
    // block, it is transformed, and the other 6 go on below.
    if (blockFill_ > 0) {
        const size_t take = std::min(length, sizeof block_ - blockFill_);
        std::memcpy(block_ + blockFill_, bytes, take);
        blockFill_ += take;
        bytes += take;
        length -= take;
        if (blockFill_ < sizeof block_) return;
        Transform(block_, 1);
        blockFill_ = 0;
    }
    // Whole blocks straight from the caller's buffer, without copying.
    const size_t whole = length / 64;
    Transform(bytes, whole);
    bytes += whole * 64;
    length -= whole * 64;
    // The 0 to 63 left-over bytes wait in block_ for the next Update or Final.
    std::memcpy(block_, bytes, length);
    blockFill_ = length;
}

void TCustomMD5::Final(MD5Digest& digest) {
    // When nothing was added since the last Final, the cached digest_ is returned as it is.
    if (stale_) {
        // Pad a copy, so the running message can still grow.
        TCustomMD5 copy = *this;
        // The length is taken before padding, because the copy's Update adds the padding to its
        // own count.
        const uint64_t bits = bitCount_;
        static constexpr uint8_t kPadding[64] = {0x80};
        // Pads so that 8 bytes remain in the last block. With 10 bytes waiting, 46 padding bytes
        // plus the length make 64; with 60 waiting, 60 plus 8 make 128. padLength is at most 64,
        // the size of kPadding.
        const size_t padLength = blockFill_ < 56 ? 56 - blockFill_ : 120 - blockFill_;
        copy.Update(kPadding, padLength);
        uint8_t lengthBytes[8];
        StoreLE32(lengthBytes, static_cast<uint32_t>(bits));
        StoreLE32(lengthBytes + 4, static_cast<uint32_t>(bits >> 32));
        copy.Update(lengthBytes, sizeof lengthBytes);
        // The copy's state after its last block is the digest, each word stored little-endian.
        for (int i = 0; i < 4; ++i)
            StoreLE32(digest_.data() + 4 * i, copy.state_[i]);
        stale_ = false;
    }
    digest = digest_;
}

// Works on locals and writes the state back once, after all count blocks.
void TCustomMD5::Transform(const uint8_t* blocks, size_t count) {
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (; count > 0; --count, blocks += 64) {
        uint32_t x[16];
        for (int i = 0; i < 16; ++i)
            x[i] = LoadLE32(blocks + 4 * i);
        const uint32_t aa = a, bb = b, cc = c, dd = d;

        // Each step rotates the roles of a, b, c and d in its argument list, so no values are
        // moved between steps.
        Step<F>(a, b, c, d, x[0], 0xd76aa478, 7);
        Step<F>(d, a, b, c, x[1], 0xe8c7b756, 12);
        Step<F>(c, d, a, b, x[2], 0x242070db, 17);
        Step<F>(b, c, d, a, x[3], 0xc1bdceee, 22);
        Step<F>(a, b, c, d, x[4], 0xf57c0faf, 7);
        Step<F>(d, a, b, c, x[5], 0x4787c62a, 12);
        Step<F>(c, d, a, b, x[6], 0xa8304613, 17);
        Step<F>(b, c, d, a, x[7], 0xfd469501, 22);
        Step<F>(a, b, c, d, x[8], 0x698098d8, 7);
        Step<F>(d, a, b, c, x[9], 0x8b44f7af, 12);
        Step<F>(c, d, a, b, x[10], 0xffff5bb1, 17);
        Step<F>(b, c, d, a, x[11], 0x895cd7be, 22);
        Step<F>(a, b, c, d, x[12], 0x6b901122, 7);
        Step<F>(d, a, b, c, x[13], 0xfd987193, 12);
        Step<F>(c, d, a, b, x[14], 0xa679438e, 17);
        Step<F>(b, c, d, a, x[15], 0x49b40821, 22);

        Step<G>(a, b, c, d, x[1], 0xf61e2562, 5);
        Step<G>(d, a, b, c, x[6], 0xc040b340, 9);
        Step<G>(c, d, a, b, x[11], 0x265e5a51, 14);
        Step<G>(b, c, d, a, x[0], 0xe9b6c7aa, 20);
        Step<G>(a, b, c, d, x[5], 0xd62f105d, 5);
        Step<G>(d, a, b, c, x[10], 0x02441453, 9);
        Step<G>(c, d, a, b, x[15], 0xd8a1e681, 14);
        Step<G>(b, c, d, a, x[4], 0xe7d3fbc8, 20);
        Step<G>(a, b, c, d, x[9], 0x21e1cde6, 5);
        Step<G>(d, a, b, c, x[14], 0xc33707d6, 9);
        Step<G>(c, d, a, b, x[3], 0xf4d50d87, 14);
        Step<G>(b, c, d, a, x[8], 0x455a14ed, 20);
        Step<G>(a, b, c, d, x[13], 0xa9e3e905, 5);
        Step<G>(d, a, b, c, x[2], 0xfcefa3f8, 9);
        Step<G>(c, d, a, b, x[7], 0x676f02d9, 14);
        Step<G>(b, c, d, a, x[12], 0x8d2a4c8a, 20);

        Step<H>(a, b, c, d, x[5], 0xfffa3942, 4);
        Step<H>(d, a, b, c, x[8], 0x8771f681, 11);
        Step<H>(c, d, a, b, x[11], 0x6d9d6122, 16);
        Step<H>(b, c, d, a, x[14], 0xfde5380c, 23);
        Step<H>(a, b, c, d, x[1], 0xa4beea44, 4);
        Step<H>(d, a, b, c, x[4], 0x4bdecfa9, 11);
        Step<H>(c, d, a, b, x[7], 0xf6bb4b60, 16);
        Step<H>(b, c, d, a, x[10], 0xbebfbc70, 23);
        Step<H>(a, b, c, d, x[13], 0x289b7ec6, 4);
        Step<H>(d, a, b, c, x[0], 0xeaa127fa, 11);
        Step<H>(c, d, a, b, x[3], 0xd4ef3085, 16);
        Step<H>(b, c, d, a, x[6], 0x04881d05, 23);
        Step<H>(a, b, c, d, x[9], 0xd9d4d039, 4);
        Step<H>(d, a, b, c, x[12], 0xe6db99e5, 11);
        Step<H>(c, d, a, b, x[15], 0x1fa27cf8, 16);
        Step<H>(b, c, d, a, x[2], 0xc4ac5665, 23);

        Step<I>(a, b, c, d, x[0], 0xf4292244, 6);
        Step<I>(d, a, b, c, x[7], 0x432aff97, 10);
        Step<I>(c, d, a, b, x[14], 0xab9423a7, 15);
        Step<I>(b, c, d, a, x[5], 0xfc93a039, 21);
        Step<I>(a, b, c, d, x[12], 0x655b59c3, 6);
        Step<I>(d, a, b, c, x[3], 0x8f0ccc92, 10);
        Step<I>(c, d, a, b, x[10], 0xffeff47d, 15);
        Step<I>(b, c, d, a, x[1], 0x85845dd1, 21);
        Step<I>(a, b, c, d, x[8], 0x6fa87e4f, 6);
        Step<I>(d, a, b, c, x[15], 0xfe2ce6e0, 10);
        Step<I>(c, d, a, b, x[6], 0xa3014314, 15);
        Step<I>(b, c, d, a, x[13], 0x4e0811a1, 21);
        Step<I>(a, b, c, d, x[4], 0xf7537e82, 6);
        Step<I>(d, a, b, c, x[11], 0xbd3af235, 10);
        Step<I>(c, d, a, b, x[2], 0x2ad7d2bb, 15);
        Step<I>(b, c, d, a, x[9], 0xeb86d391, 21);

        // Each block's result is added onto the state that block started from.
        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
    state_[0] = a;
    state_[1] = b;
    state_[2] = c;
    state_[3] = d;
}

bool TMD5::HashFileAndCRC(const std::string& path, uint64_t offset, uint32_t* crc,
                          const BlockCheck& keepGoing) {
    // A copy of the base context, restored on failure; TMD5 adds no state of its own.
    const TCustomMD5 before = *this;
    uint32_t running = 0xFFFFFFFFu;
    const bool read = ReadRegularFileFrom(path, offset, [&](const uint8_t* data, size_t length) {
        // Returning false stops the read, which then reports failure.
        if (keepGoing && !keepGoing()) return false;
        Update(data, length);
        if (crc) running = UpdateCRC32(running, data, length);
        return true;
    });
    // A failed read must not leave a prefix of the file in the message.
    if (!read) static_cast<TCustomMD5&>(*this) = before;
    // The CRC is inverted once at the end; a failure reports 0.
    if (crc) *crc = read ? ~running : 0;
    return read;
}

bool TMD5::HashFile(const std::string& path) {
    return HashFileAndCRC(path, 0, nullptr, {});
}

uint32_t TMD5::HashFileWithCRC(const std::string& path, bool* ok) {
    uint32_t crc = 0;
    const bool read = HashFileAndCRC(path, 0, &crc, {});
    if (ok) *ok = read;
    // This is 0 both on failure and for an empty file; ok tells the two apart.
    return crc;
}

bool TMD5::HashFileFrom(const std::string& path, uint64_t offset, const BlockCheck& keepGoing) {
    return HashFileAndCRC(path, offset, nullptr, keepGoing);
}

bool TMD5::FileDigest(const std::string& path, uint32_t* crc, MD5Digest& digest,
                      const BlockCheck& keepGoing) {
    // A fresh context, so the digest covers only this file.
    TMD5 md5;
    const bool read = md5.HashFileAndCRC(path, 0, crc, keepGoing);
    // On failure the digest is zeroed, the value that means none.
    if (read)
        md5.Final(digest);
    else
        ClearDigest(digest);
    return read;
}

bool TMD5::FileMD5(const std::string& path, MD5Digest& digest) {
    return FileDigest(path, nullptr, digest, {});
}

bool TMD5::FileMD5(const std::string& path, MD5Digest& digest, const BlockCheck& keepGoing) {
    return FileDigest(path, nullptr, digest, keepGoing);
}

bool TMD5::FileMD5AndCRC(const std::string& path, uint32_t& crc, MD5Digest& digest) {
    return FileDigest(path, &crc, digest, {});
}

bool TMD5::FileMD5AndCRC(const std::string& path, uint32_t& crc, MD5Digest& digest,
                         const BlockCheck& keepGoing) {
    return FileDigest(path, &crc, digest, keepGoing);
}

QString TMD5::DigestToHex(const MD5Digest& digest) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    QString hex(2 * static_cast<int>(digest.size()), Qt::Uninitialized);
    for (size_t i = 0; i < digest.size(); ++i) {
        // High nibble first: the byte 0xA5 becomes "A5".
        hex[2 * i] = QLatin1Char(kHex[digest[i] >> 4]);
        hex[2 * i + 1] = QLatin1Char(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

int TMD5::CompareDigest(const MD5Digest& a, const MD5Digest& b) {
    // memcmp compares bytes as unsigned char, but the size of its result varies, so only the sign
    // is kept.
    const int c = std::memcmp(a.data(), b.data(), a.size());
    return (c > 0) - (c < 0);
}

void TMD5::ClearDigest(MD5Digest& digest) {
    digest.fill(0);
}

bool TMD5::IsEmptyDigest(const MD5Digest& digest) {
    for (uint8_t byte : digest)
        if (byte != 0) return false;
    return true;
}

} // namespace qm
