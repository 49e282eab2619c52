/*
 * Checks TMD5 against the standard MD5 test vectors. It also checks that hashing in pieces,
 * finalising twice, adding after Final and calling Init give the expected digests. The digest
 * helpers for comparing, clearing and upper-case hex output are checked too. HexOf hashes a string
 * with a single Update, for comparison.
 */
#include "core/streams/MD5.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

QString HexOf(const std::string& text) {
    TMD5 md5;
    md5.Update(text.data(), text.size());
    MD5Digest digest;
    md5.Final(digest);
    return TMD5::DigestToHex(digest);
}

TEST(MD5, PublishedTestSuite) {
    struct Case {
        std::string text;
        const char* hex;
    };
    const Case cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"1234567890123456789012345678901234567890"
         "1234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexOf(c.text), QLatin1String(c.hex)) << c.text;
}

TEST(MD5, SplitUpdatesGiveTheDigestOfTheWholeMessage) {
    std::string message;
    // Each value i*7+3 wraps into char, giving a 1000-byte message whose bytes vary across every
    // block.
    for (int i = 0; i < 1000; ++i)
        message += static_cast<char>(i * 7 + 3);
    const QString whole = HexOf(message);
    // Pieces that cross the 64-byte blocks at every offset.
    for (size_t piece : {size_t(1), size_t(3), size_t(63), size_t(64), size_t(65), size_t(200)}) {
        TMD5 md5;
        // The last piece is cut to what remains: with 64-byte pieces, the last one holds 1000 -
        // 960 = 40 bytes.
        for (size_t at = 0; at < message.size(); at += piece)
            md5.Update(message.data() + at, std::min(piece, message.size() - at));
        MD5Digest digest;
        md5.Final(digest);
        EXPECT_EQ(TMD5::DigestToHex(digest), whole) << piece;
    }
}

TEST(MD5, FinalKeepsTheRunningMessage) {
    TMD5 md5;
    md5.Update("ab", 2);
    MD5Digest first, again, continued;
    // Final leaves the running state as it was, so a second Final gives the same digest and later
    // Updates continue the message.
    md5.Final(first);
    md5.Final(again);
    EXPECT_EQ(first, again);
    EXPECT_EQ(TMD5::DigestToHex(first), HexOf("ab"));
    md5.Update("c", 1);
    // A null pointer with length 5 adds nothing: the digest that follows is the one for "abc".
    md5.Update(nullptr, 5);
    md5.Final(continued);
    EXPECT_EQ(TMD5::DigestToHex(continued), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    // Init starts an empty message, whose digest equals that of "".
    md5.Init();
    md5.Final(continued);
    EXPECT_EQ(TMD5::DigestToHex(continued), HexOf(""));
}

TEST(MD5, DigestHelpers) {
    MD5Digest a{}, b{};
    EXPECT_TRUE(TMD5::IsEmptyDigest(a));
    EXPECT_EQ(TMD5::CompareDigest(a, b), 0);
    a[3] = 0x10;
    b[3] = 0xF0;
    a[4] = 0xFF; // only the first difference counts
    // The first differing byte, 0x10 against 0xF0, decides the order, so a is less than b.
    EXPECT_EQ(TMD5::CompareDigest(a, b), -1);
    EXPECT_EQ(TMD5::CompareDigest(b, a), 1);
    EXPECT_FALSE(TMD5::IsEmptyDigest(a));
    TMD5::ClearDigest(a);
    EXPECT_TRUE(TMD5::IsEmptyDigest(a));
    b = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF, 0, 0, 0, 0, 0, 0, 0, 0xFF};
    // Every byte is written as two upper-case hex digits, leading zeros included.
    EXPECT_EQ(TMD5::DigestToHex(b), QStringLiteral("0123456789ABCDEF00000000000000FF"));
}

} // namespace
} // namespace qm
