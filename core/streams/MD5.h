// MD5 (RFC 1321) for the hash command and the duplicate finder: a context that can report
// the digest of the message so far and keep going, and helpers that hash whole files.
#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace qm {

// A digest is its 16 bytes in RFC 1321 output order. All zero means "none": not computed,
// or the file could not be read.
using MD5Digest = std::array<uint8_t, 16>;

// The MD5 context: state words, message length, partial block and the last digest.
class TCustomMD5 {
  public:
    TCustomMD5() { Init(); }

    // Starts a new message.
    void Init();
    // Adds bytes to the message; a null buffer adds nothing.
    void Update(const void* buffer, size_t length);
    // The digest of everything added since Init. The running state is kept, so later
    // updates continue the same message.
    void Final(MD5Digest& digest);

  private:
    void Transform(const uint8_t* blocks, size_t count);

    uint32_t state_[4];
    uint64_t bitCount_; // message length in bits, modulo 2^64
    uint8_t block_[64]; // a partial block waiting for more bytes
    size_t blockFill_;  // bytes used in block_
    MD5Digest digest_;  // valid while !stale_
    bool stale_;
};

// The context with file helpers and digest utilities.
class TMD5 : public TCustomMD5 {
  public:
    // Asked before each block of a long read; false stops it (the read then fails).
    using BlockCheck = std::function<bool()>;

    // Adds the whole regular file at path (raw file-system bytes), read in 32 KB blocks.
    // Returns false and leaves the context exactly as it was when the path is not a regular
    // file or cannot be opened or read.
    [[nodiscard]] bool HashFile(const std::string& path);
    // HashFile and the file's CRC-32 in the same single pass. Returns 0 ("not computed")
    // when the file cannot be hashed, the context then being unchanged; ok, when given,
    // reports success (an empty file has CRC 0 too).
    uint32_t HashFileWithCRC(const std::string& path, bool* ok = nullptr);

    // Adds the regular file from byte offset on (its first offset bytes were added
    // before), asking keepGoing before every block. Returns false and leaves the context
    // as it was when the file cannot be read or keepGoing stopped the read.
    [[nodiscard]] bool HashFileFrom(const std::string& path, uint64_t offset, const BlockCheck& keepGoing);

    // The MD5 of a whole file; on failure the digest is all zero and false is returned.
    static bool FileMD5(const std::string& path, MD5Digest& digest);
    // The same, asking keepGoing before every block so that a long hash can be cancelled;
    // a stopped hash is a failure.
    static bool FileMD5(const std::string& path, MD5Digest& digest, const BlockCheck& keepGoing);
    // The MD5 and CRC-32 of a whole file in one pass; on failure both are zero and false
    // is returned.
    static bool FileMD5AndCRC(const std::string& path, uint32_t& crc, MD5Digest& digest);
    // The same, asking keepGoing before every block; a stopped hash is a failure.
    static bool FileMD5AndCRC(const std::string& path, uint32_t& crc, MD5Digest& digest,
                              const BlockCheck& keepGoing);

    // 32 upper-case hexadecimal digits, two per byte in byte order.
    static QString DigestToHex(const MD5Digest& digest);
    // -1, 0 or 1 by the first differing byte, compared unsigned.
    static int CompareDigest(const MD5Digest& a, const MD5Digest& b);
    static void ClearDigest(MD5Digest& digest);
    static bool IsEmptyDigest(const MD5Digest& digest);

  private:
    // Adds the file from offset on and, when crc is given, stores the CRC-32 of what was read
    // there (0 on failure). A failed or stopped read leaves the context as it was.
    bool HashFileAndCRC(const std::string& path, uint64_t offset, uint32_t* crc, const BlockCheck& keepGoing);
    static bool FileDigest(const std::string& path, uint32_t* crc, MD5Digest& digest,
                           const BlockCheck& keepGoing);
};

} // namespace qm
