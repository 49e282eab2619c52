// Checksums of files: agreement with zlib and md5sum, and "not computed" for anything
// that is not a readable regular file.
#include "Patience.h"
#include "core/streams/CRC32.h"
#include "core/streams/MD5.h"

#include <QProcess>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qm {
namespace {

// Each test gets a fresh temporary folder from SetUp and loses it in TearDown. PathOf joins names
// onto that folder, and MakeFile writes files whose bytes the tests also keep in memory to compare
// checksums against.
class FileChecksum : public ::testing::Test {
  protected:
    // A folder of our own, removed by raw bytes, since some names here are not UTF-8.
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so the buffer must be writable and must
        // end in exactly those six characters; dir_ then holds the created name.
        std::string pattern = std::filesystem::temp_directory_path() / "qm-checksum-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::filesystem::remove_all(dir_, ignored);
    }

    std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }

    // A file of pseudo-random bytes; returns its content.
    std::string MakeFile(const std::string& name, size_t size, uint32_t seed = 1) const {
        std::string content(size, '\0');
        for (char& c : content) {
            // Unsigned arithmetic wraps modulo 2^32, and the top eight bits become the byte. From
            // seed 1 the first step gives 1015568748, whose top byte is 60. Different seeds give
            // different files.
            seed = seed * 1664525u + 1013904223u;
            c = static_cast<char>(seed >> 24);
        }
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the content is returned.
        std::ofstream(PathOf(name), std::ios::binary)
            .write(content.data(), static_cast<std::streamsize>(size));
        return content;
    }

    std::string dir_;
};

uint32_t ZlibCRC(const std::string& bytes) {
    // crc32(0, nullptr, 0) yields zlib's initial CRC, so the result is the plain CRC-32 of the
    // bytes; an empty string gives 0.
    return static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                       static_cast<uInt>(bytes.size())));
}

QString Md5sumOf(const std::string& path) {
    QProcess md5sum;
    md5sum.start(QStringLiteral("/usr/bin/md5sum"), {QString::fromStdString(path)});
    // On timeout an empty string comes back, and the caller's check for 32 characters turns that
    // into a failure.
    if (!md5sum.waitForFinished(test::WaitLimitMs())) return {};
    // md5sum prints 32 lowercase hex digits followed by the name. Only the digits are kept, and
    // they are upper-cased to match DigestToHex.
    return QString::fromLatin1(md5sum.readAllStandardOutput().left(32)).toUpper();
}

TEST_F(FileChecksum, AgreesWithZlibAndMd5sumAcrossBlockBoundaries) {
    // The sizes straddle 2048, the head length checked below, and 32768. They also include 0,
    // 65536 and a large size that is a multiple of neither.
    const size_t sizes[] = {0, 1, 2047, 2048, 2049, 32767, 32768, 32769, 65536, 5 * 1024 * 1024 + 17};
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string name = "f" + std::to_string(size);
        // Seeding with the size gives each file different bytes, so a checksum taken from the
        // wrong file would not match.
        const std::string content = MakeFile(name, size, static_cast<uint32_t>(size));
        const std::string path = PathOf(name);
        const uint32_t crc = ZlibCRC(content);
        const QString md5 = Md5sumOf(path);
        ASSERT_EQ(md5.size(), 32);

        bool ok = false;
        EXPECT_EQ(FileCRC32(path, &ok), crc);
        EXPECT_TRUE(ok);
        // For files shorter than 2048 bytes, substr returns the whole content, so the head
        // checksum then equals the full one.
        EXPECT_EQ(FileHeadCRC32(path, &ok), ZlibCRC(content.substr(0, 2048)));
        EXPECT_TRUE(ok);

        MD5Digest digest;
        EXPECT_TRUE(TMD5::FileMD5(path, digest));
        EXPECT_EQ(TMD5::DigestToHex(digest), md5);
        // Starting at 1 rather than 0 lets the size-0 case, whose CRC is 0, show that the call
        // wrote the value.
        uint32_t combinedCRC = 1;
        EXPECT_TRUE(TMD5::FileMD5AndCRC(path, combinedCRC, digest));
        EXPECT_EQ(combinedCRC, crc);
        EXPECT_EQ(TMD5::DigestToHex(digest), md5);
    }
}

TEST_F(FileChecksum, StandardCheckValueAndHeadOfLargeFile) {
    std::ofstream(PathOf("check"), std::ios::binary) << "123456789";
    // The stream writes the nine digits without a terminator; the expected value is the widely
    // used CRC-32 check value for those bytes.
    EXPECT_EQ(FileCRC32(PathOf("check")), 0xCBF43926u);

    const std::string big = MakeFile("big", 10 * 1024 * 1024);
    // Only the first 2048 bytes of the 10 MiB file count; for the 100-byte file below, the head is
    // the whole file.
    EXPECT_EQ(FileHeadCRC32(PathOf("big")), CRC32Of(big.data(), 2048));
    const std::string small = MakeFile("small", 100);
    EXPECT_EQ(FileHeadCRC32(PathOf("small")), CRC32Of(small.data(), small.size()));
}

TEST_F(FileChecksum, NamesOutsideUtf8AndOutsideAsciiHashTheFile) {
    // The first name is valid multi-byte UTF-8. The second holds 0xFF and 0xFE, which never occur
    // in UTF-8, so the path has to be used as raw bytes.
    for (const std::string& name :
         {std::string("caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC.bin"), std::string("raw\xFF\xFE.bin")}) {
        const std::string content = MakeFile(name, 4000);
        // The expected digest is computed in memory, independent of any file reading.
        TMD5 expected;
        expected.Update(content.data(), content.size());
        MD5Digest want, got;
        expected.Final(want);
        EXPECT_TRUE(TMD5::FileMD5(PathOf(name), got));
        EXPECT_EQ(got, want);
        EXPECT_EQ(FileCRC32(PathOf(name)), ZlibCRC(content));
    }
}

// Everything that is not a readable regular file: no checksum, failure reported.
TEST_F(FileChecksum, NotARegularReadableFileIsNotComputed) {
    MakeFile("target", 5000);
    // A link to a readable regular file still counts as not computed, so the link itself is
    // judged, not its target.
    ASSERT_EQ(::symlink(PathOf("target").c_str(), PathOf("link").c_str()), 0);
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir(PathOf("folder").c_str(), 0700), 0);
    // The last path has a NUL byte inside. Cut at that byte it would name target, so a result here
    // would show the path was truncated.
    std::vector<std::string> paths = {PathOf("missing"), PathOf("link"),
                                      PathOf("fifo"),    PathOf("folder"),
                                      "/dev/null",       PathOf("target") + std::string(1, '\0') + "x"};
    // Reading a process's own memory at address 0 fails with an I/O error after a good open.
    struct stat info {};
    // The path is added only where stat reports a regular file, so this case passes the type check
    // and fails later, when reading.
    if (::stat("/proc/self/mem", &info) == 0 && S_ISREG(info.st_mode)) paths.push_back("/proc/self/mem");
    MakeFile("locked", 5000);
    ::chmod(PathOf("locked").c_str(), 0);
    if (::access(PathOf("locked").c_str(), R_OK) != 0) paths.push_back(PathOf("locked")); // root reads anyway

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // Each flag starts true so that EXPECT_FALSE shows the call cleared it.
        bool ok = true;
        EXPECT_EQ(FileCRC32(path, &ok), 0u);
        EXPECT_FALSE(ok);
        ok = true;
        EXPECT_EQ(FileHeadCRC32(path, &ok), 0u);
        EXPECT_FALSE(ok);

        MD5Digest digest;
        // Filling with 0xAA shows that a failed call resets the digest instead of leaving the
        // caller's bytes.
        digest.fill(0xAA);
        EXPECT_FALSE(TMD5::FileMD5(path, digest));
        EXPECT_TRUE(TMD5::IsEmptyDigest(digest));
        uint32_t crc = 1;
        digest.fill(0xAA);
        EXPECT_FALSE(TMD5::FileMD5AndCRC(path, crc, digest));
        EXPECT_EQ(crc, 0u);
        EXPECT_TRUE(TMD5::IsEmptyDigest(digest));

        // A context that fails to take a file keeps exactly the message it had.
        TMD5 md5;
        // The context holds three bytes before the failed calls. The final digest is the
        // well-known MD5 of abc, so neither failed call added anything.
        md5.Update("abc", 3);
        EXPECT_FALSE(md5.HashFile(path));
        ok = true;
        EXPECT_EQ(md5.HashFileWithCRC(path, &ok), 0u);
        EXPECT_FALSE(ok);
        md5.Final(digest);
        EXPECT_EQ(TMD5::DigestToHex(digest), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    }
}

TEST_F(FileChecksum, EmptyFileIsComputed) {
    MakeFile("empty", 0);
    bool ok = false;
    // A zero CRC is a valid result for empty input, so only the flag tells success from failure;
    // the digest below is the MD5 of empty input.
    EXPECT_EQ(FileCRC32(PathOf("empty"), &ok), 0u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(FileHeadCRC32(PathOf("empty"), &ok), 0u);
    EXPECT_TRUE(ok);
    MD5Digest digest;
    EXPECT_TRUE(TMD5::FileMD5(PathOf("empty"), digest));
    EXPECT_EQ(TMD5::DigestToHex(digest), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
}

TEST_F(FileChecksum, HashFileContinuesTheMessage) {
    const std::string content = MakeFile("part", 40000);
    TMD5 md5;
    md5.Update("prefix", 6);
    bool ok = false;
    // The returned CRC covers only the file's bytes, while the MD5 context goes on from the
    // prefix.
    EXPECT_EQ(md5.HashFileWithCRC(PathOf("part"), &ok), ZlibCRC(content));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(md5.HashFile(PathOf("part")));
    MD5Digest got, want;
    md5.Final(got);
    TMD5 expected;
    // The second HashFile appends the file again, so the whole message is prefix, content,
    // content.
    const std::string message = "prefix" + content + content;
    expected.Update(message.data(), message.size());
    expected.Final(want);
    EXPECT_EQ(got, want);
}

TEST_F(FileChecksum, HashFromAnOffsetContinuesAHeadAlreadyHashed) {
    const std::string content = MakeFile("big", 100000, 7);
    TMD5 md5;
    md5.Update(content.data(), 2048);
    // The first 2048 bytes are fed by hand, so hashing from offset 2048 must give the same digest
    // as hashing the whole file.
    ASSERT_TRUE(md5.HashFileFrom(PathOf("big"), 2048, nullptr));
    MD5Digest continued, whole;
    md5.Final(continued);
    ASSERT_TRUE(TMD5::FileMD5(PathOf("big"), whole));
    EXPECT_EQ(continued, whole);
    // An offset past the end adds nothing and is no failure.
    TMD5 past;
    EXPECT_TRUE(past.HashFileFrom(PathOf("big"), 200000, nullptr));
}

TEST_F(FileChecksum, BlockCheckStopsALongHashWhichThenCountsAsFailed) {
    MakeFile("long", 10 * 32768 + 5, 3);
    int asked = 0;
    MD5Digest digest;
    digest.fill(0xAB);
    // The check returns true on calls 1 to 3 and false on call 4. asked staying at 4 shows that no
    // call follows a false answer, and the digest ends up reset to empty.
    EXPECT_FALSE(TMD5::FileMD5(PathOf("long"), digest, [&asked] { return ++asked < 4; }));
    EXPECT_EQ(asked, 4);
    EXPECT_TRUE(TMD5::IsEmptyDigest(digest));
    MD5Digest plain, checked;
    ASSERT_TRUE(TMD5::FileMD5(PathOf("long"), plain));
    // A check that always agrees must not change the result.
    ASSERT_TRUE(TMD5::FileMD5(PathOf("long"), checked, [] { return true; }));
    EXPECT_EQ(plain, checked);
    // A FIFO is never opened for reading, so nothing waits for a writer.
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
    EXPECT_FALSE(TMD5::FileMD5(PathOf("fifo"), checked, [] { return true; }));
}

} // namespace
} // namespace qm
