/*
 * Tests size and path formatting: fixed-unit sizes rounded up, size differences rounded to the
 * nearest step, byte counts with full grouping, ConvertSize's ceiling and ShortenPath. The
 * formatter tables run under both number conventions through the fixture; the ConvertSize and
 * ShortenPath tests need no locale.
 */
#include "core/formatting/ConvertHelp.h"

#include "platform/LocaleFormats.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

constexpr int64_t KB = 1024;
constexpr int64_t MB = 1024 * KB;
constexpr int64_t GB = 1024 * MB;

// Pins the process-wide number conventions for one test and restores them afterwards.
class ConvertHelp : public ::testing::Test {
  protected:
    void SetUp() override { saved_ = GetLocaleFormats(); }
    void TearDown() override { SetLocaleFormats(saved_); }

    // Runs check once with ',' thousands and '.' decimals, once with the reverse; check
    // receives which of the two expected texts applies.
    template <typename Check> void InBothLocales(Check check) {
        SetLocaleFormats({QLatin1Char(','), QLatin1Char('.'), {}, {}});
        check(true);
        SetLocaleFormats({QLatin1Char('.'), QLatin1Char(','), {}, {}});
        check(false);
    }

    LocaleFormats saved_;
};

struct SizeCase {
    int64_t size;
    const char* english;
    const char* other;
};

// Checks every row under the current convention, streaming the size after a failure so the failing
// row is named.
void ExpectTable(QString (*format)(int64_t), const std::vector<SizeCase>& cases, bool english) {
    for (const SizeCase& c : cases)
        EXPECT_EQ(format(c.size), QString::fromLatin1(english ? c.english : c.other)) << c.size;
}

TEST_F(ConvertHelp, FormatKBAndMBRoundUp) {
    InBothLocales([](bool english) {
        // Below 1 KB there are two decimals, rounded up to the hundredth: 1 byte is 0.00098 KB and
        // shows 0.01, and 1023 bytes are 0.999 KB and show 1.00. From 1 KB on the value is whole
        // KB, rounded up, so 1025 bytes give 2. Negatives round their magnitude up: -1 shows -0.01
        // and -1025 shows -2.
        ExpectTable(FormatKB,
                    {{0, "0", "0"},
                     {1, "0.01", "0,01"},
                     {512, "0.50", "0,50"},
                     {1023, "1.00", "1,00"},
                     {1024, "1", "1"},
                     {1025, "2", "2"},
                     {MB, "1,024", "1.024"},
                     {1000 * MB + 1, "1,024,001", "1.024.001"},
                     {-1, "-0.01", "-0,01"},
                     {-1025, "-2", "-2"}},
                    english);
        // The same rule in MB: 10485 bytes are 0.99993 hundredths of a MB and round up to 0.01,
        // while 10486 bytes are 1.00002 hundredths and give 0.02; 1.5 MB shows 2.
        ExpectTable(FormatMB,
                    {{0, "0", "0"},
                     {1, "0.01", "0,01"},
                     {10485, "0.01", "0,01"},
                     {10486, "0.02", "0,02"},
                     {MB / 2, "0.50", "0,50"},
                     {MB + MB / 2, "2", "2"},
                     {1234 * MB, "1,234", "1.234"}},
                    english);
    });
}

TEST_F(ConvertHelp, FormatGBSwitchesDecimalsAtTenAndHundred) {
    InBothLocales([](bool english) {
        // There are two decimals below 10 GB, one from 10 to below 100, and none from 100 on, each
        // rounded up: 10.01 GB shows 10.1 and 150.2 GB shows 151. 100 GB less a byte is still
        // below 100, so it keeps one decimal and rounds up to 100.0.
        ExpectTable(FormatGB,
                    {{0, "0", "0"},
                     {1, "0.01", "0,01"},
                     {GB / 2, "0.50", "0,50"},
                     {GB, "1.00", "1,00"},
                     {10 * GB, "10.0", "10,0"},
                     {10 * GB + GB / 100 + 1, "10.1", "10,1"}, // 10.01 GB
                     {100 * GB - 1, "100.0", "100,0"},
                     {100 * GB, "100", "100"},
                     {150 * GB + GB / 5 + 1, "151", "151"}, // 150.2 GB
                     {1024 * GB, "1,024", "1.024"}},
                    english);
    });
}

// A size difference is the exact difference rounded to the nearest step, where a size is
// rounded up: 139,721 KB - 136,797 KB shows as 2,924 KB, not the 2,925 KB that rounding the
// exact 2,924.2 KB up would give. A difference that is not 0 never shows 0.
TEST_F(ConvertHelp, FormatSizeDifferenceRoundsToTheNearestStep) {
    // 2924 KB + 205 bytes is 2,924.2 KB and + 512 is 2,924.5 KB, so a half rounds up. 1.5 MB less
    // a byte shows 1. 5 KB is 0.0049 MB, whose nearest hundredth of 0.00 gives way to 0.01. 10.04
    // GB shows 10.0, and 150.2 GB shows 150.
    const struct {
        int unit;
        int64_t difference;
        const char* text;
    } cases[] = {
        {1, 2924 * KB + 205, "2,924 KB"},
        {1, 2924 * KB + 512, "2,925 KB"},
        {1, 1, "0.01 KB"},
        {1, 1023, "1.00 KB"},
        {1, 0, "0 KB"},
        {1, -(2924 * KB + 205), "-2,924 KB"},
        {2, MB + MB / 2 - 1, "1 MB"},
        {2, 5 * KB, "0.01 MB"}, // 0.0049 MB
        {3, 10 * GB + GB / 25, "10.0 GB"},
        {3, 150 * GB + GB / 5 + 1, "150 GB"},
        {0, 1234, "1,234"},
    };
    SetLocaleFormats({QLatin1Char(','), QLatin1Char('.'), {}, {}});
    for (const auto& c : cases)
        EXPECT_EQ(FormatSizeDifference(c.unit, c.difference), QString::fromLatin1(c.text))
            << c.unit << " " << c.difference;
    EXPECT_EQ(FormatSizeUnit(1, 2924 * KB + 205), QStringLiteral("2,925 KB")); // a size still rounds up
}

TEST_F(ConvertHelp, FormatBytesAndFormatSizeUnit) {
    InBothLocales([](bool english) {
        // Byte counts are grouped integers that are never rounded: 2^53 + 1, which a double cannot
        // hold exactly, and INT64_MIN, which has no positive counterpart in int64_t, both keep
        // every digit.
        ExpectTable(FormatBytes,
                    {{0, "0", "0"},
                     {999, "999", "999"},
                     {1000, "1,000", "1.000"},
                     {1234567, "1,234,567", "1.234.567"},
                     {-1234, "-1,234", "-1.234"},
                     // Sparse files reach 2^63 - 1 bytes: every digit is kept.
                     {INT64_MAX, "9,223,372,036,854,775,807", "9.223.372.036.854.775.807"},
                     {INT64_MAX - 1000, "9,223,372,036,854,774,807", "9.223.372.036.854.774.807"},
                     {(int64_t{1} << 53) + 1, "9,007,199,254,740,993", "9.007.199.254.740.993"},
                     {INT64_MIN, "-9,223,372,036,854,775,808", "-9.223.372.036.854.775.808"}},
                    english);
        struct UnitCase {
            int unit;
            int64_t size;
            const char* english;
            const char* other;
        };
        // Unit 0 shows grouped bytes with no suffix, units 1 to 3 follow the KB, MB and GB rules
        // above, and unit 7 still shows GB.
        const UnitCase cases[] = {
            {0, 1234567, "1,234,567", "1.234.567"}, {1, 1, "0.01 KB", "0,01 KB"},
            {2, MB + MB / 2, "2 MB", "2 MB"},       {3, GB / 2, "0.50 GB", "0,50 GB"},
            {7, 150 * GB, "150 GB", "150 GB"},      {1, 0, "0 KB", "0 KB"},
        };
        for (const UnitCase& c : cases)
            EXPECT_EQ(FormatSizeUnit(c.unit, c.size), QString::fromLatin1(english ? c.english : c.other))
                << c.unit << " " << c.size;
    });
}

// ConvertSize takes a ceiling toward positive infinity, unlike the formatters, which round the
// magnitude: -1 byte gives 0 KB and -1025 bytes give -1 KB. Units 0 and 9 return the size
// unchanged, and INT64_MAX in GB gives INT64_MAX / GB + 1.
TEST(ConvertSize, CeilingPerUnit) {
    struct Case {
        int unit;
        int64_t size;
        int64_t expected;
    };
    const Case cases[] = {
        {1, 1, 1},      {2, 0, 0},  {1, 1024, 1},     {1, 1025, 2},
        {2, MB + 1, 2}, {3, 1, 1},  {3, 10 * GB, 10}, {0, 1234, 1234},
        {9, 5, 5},      {1, -1, 0}, {1, -1025, -1},   {3, INT64_MAX, INT64_MAX / GB + 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertSize(c.unit, c.size), c.expected) << c.unit << " " << c.size;
}

// A root-only path gets "..." even when short. A longer path first keeps its first and last folder
// around "..." (19 characters at limit 20), then only the root and the last folder (13 at 15),
// then the first folder and "..." (12 at 12). When nothing fits, only "..." is left.
TEST(ShortenPath, DropsInnerFoldersWithThePathsOwnSeparator) {
    struct Case {
        const char* path;
        int maximum;
        const char* expected;
    };
    const Case cases[] = {
        {"C:\\", 100, "C:\\..."},
        {"C:\\Windows", 100, "C:\\Windows"},
        {"C:\\alpha\\beta\\gamma\\delta\\", 30, "C:\\alpha\\beta\\gamma\\delta\\"},
        {"C:\\alpha\\beta\\gamma\\delta\\", 20, "C:\\alpha\\...\\delta\\"},
        {"C:\\alpha\\beta\\gamma\\delta\\", 15, "C:\\...\\delta\\"},
        {"C:\\alpha\\beta\\gamma\\delta\\", 12, "C:\\alpha\\..."},
        {"\\\\server\\share\\", 20, "\\\\server\\share\\"},
        {"/", 100, "/..."},
        {"/home", 100, "/home"},
        {"/alpha/beta/gamma/delta/", 30, "/alpha/beta/gamma/delta/"},
        {"/alpha/beta/gamma/delta/", 20, "/alpha/.../delta/"},
        {"/alpha/beta/gamma/delta/", 13, "/.../delta/"},
        {"/alpha/beta/gamma/delta/", 10, "/alpha/..."},
        {"//server/share/", 20, "//server/share/"},
        {"/media/backup\\2024/file", 12, "/.../file"}, // a '\' in a Linux name is no separator
        {"name", 2, "..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenPath(QString::fromLatin1(c.path), c.maximum), QString::fromLatin1(c.expected))
            << c.path << " " << c.maximum;
}

TEST(ShortenPath, NeverSplitsACharacterOutsideTheBasicPlane) {
    const QString faces =
        QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"); // three emoji
    // Each emoji takes two UTF-16 units, so at limit 6 one emoji plus "..." takes 5 units; a
    // second emoji would need 7, so none of it is cut in half.
    EXPECT_EQ(ShortenPath(faces, 6), QString::fromUtf8("\xF0\x9F\x98\x80..."));
}

} // namespace
} // namespace qm
