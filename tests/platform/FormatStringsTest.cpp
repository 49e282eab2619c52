/*
 * Tests FormatDelphi, which fills a Delphi-style format string from FormatArgs using a locale's
 * separators, and FormatChecked, which uses that to vet translations. FormatDelphi answers an
 * empty optional whenever the format and its arguments do not fit. FormatChecked tries the
 * translated format first, then the English one, and finally returns the English text unformatted.
 * Each test walks a table of cases and traces every failure back to its format string.
 */
#include "platform/FormatStrings.h"

#include <gtest/gtest.h>

#include "QtGTestPrinters.h"

namespace qm {
namespace {

// The first field is the thousands separator and the second the decimal one, as "%.0n" of
// 1234567.6 shows by giving "1,234,568" here and German by giving "1.234,6" below.
const LocaleFormats English{QLatin1Char(','), QLatin1Char('.'), {}, {}};
const LocaleFormats German{QLatin1Char('.'), QLatin1Char(','), {}, {}};

TEST(FormatDelphi, FormatsEachTypeAsDelphiDoes) {
    struct Case {
        const char* format;
        FormatArgs args;
        const char* expected;
    };
    // Worked points: "%u" reads -1 as unsigned 64-bit; after "%1:s %0:s" a bare "%s" takes the
    // argument following the last index, so "b" again; "*" takes width or precision from the next
    // argument; "%e" gives fifteen significant digits and a three-digit exponent.
    const Case cases[] = {
        {"plain text", {}, "plain text"},
        {"%s files", {"12"}, "12 files"},
        {"%d%%", {42}, "42%"},
        {"%d", {-9223372036854775807LL - 1}, "-9223372036854775808"},
        {"%.5d|%3d|%-3d|", {-42, 7, 7}, "-00042|  7|7  |"},
        {"%u", {-1}, "18446744073709551615"},
        {"%x %.4X", {255, 10}, "FF 000A"},
        {"%.0n", {1234567.6}, "1,234,568"},
        {"%0.1n %%", {99.95}, "100.0 %"},
        {"%.2n", {int64_t{1234}}, "1,234.00"},
        {"%n", {0.5}, "0.50"},
        {"%m", {3.14159}, "3.14"},
        {"%f|%.0f|%.3f", {1.5, 2.5, -0.0001}, "1.50|2|0.000"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%.3e", {-0.000123}, "-1.23E-004"},
        {"%g|%g|%g", {0.5, 1e20, 100.0}, "0.5|1E+020|100"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"%*d|%-*s|%.*s", {4, 1, 3, "x", 2, "abcd"}, "   1|x  |ab"},
        {"%5.2s|", {"abcdef"}, "   ab|"},
        {"%S and %D", {"up", 3}, "up and 3"},
        {"unused args are fine", {1, "x"}, "unused args are fine"},
    };
    for (const Case& c : cases) {
        std::optional<QString> text = FormatDelphi(QString::fromUtf8(c.format), c.args, English);
        ASSERT_TRUE(text.has_value()) << c.format;
        EXPECT_EQ(*text, QString::fromUtf8(c.expected)) << c.format;
    }
}

// The same locale struct drives "%n", "%f" and "%e", so swapping separators changes all three.
TEST(FormatDelphi, UsesTheLocaleSeparators) {
    EXPECT_EQ(FormatDelphi(QStringLiteral("%.1n|%.2f|%e"), {1234.56, 0.5, 1.5}, German),
              QStringLiteral("1.234,6|0,50|1,50000000000000E+000"));
}

TEST(FormatDelphi, RefusesFormatsThatDoNotFitTheirArguments) {
    struct Case {
        const char* format;
        FormatArgs args;
    };
    // Each case must give no value at all; the last one runs out after its single float.
    const Case cases[] = {
        {"%s %s", {"only one"}},      // too few arguments
        {"%d", {"text"}},             // text for an integer
        {"%s", {5}},                  // integer for a text
        {"%d", {1.5}},                // float for an integer
        {"%n", {"1"}},                // text for a number
        {"%", {1}},                   // lone percent sign
        {"100%", {}},                 // percent sign at the end
        {"%z", {1}},                  // unknown type
        {"%p", {1}},                  // pointers are not formatted
        {"%5:s", {"a"}},              // index out of range
        {"%99999999999999:s", {"a"}}, // index beyond any size
        {"%2000d", {1}},              // width beyond the cap
        {"%.999999999999f", {1.0}},   // precision beyond the cap
        {"%*d", {-5, 1}},             // negative "*" width
        {"%*d", {"5", 1}},            // text for a "*" width
        {"%-", {1}},                  // cut off after the flag
        {"%3.", {1}},                 // cut off after the dot
        {"%n%n%n%n%n%n%n%n%n%n%s%s%s%s", {1.0}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(FormatDelphi(QString::fromUtf8(c.format), c.args, English).has_value()) << c.format;
}

TEST(FormatChecked, FallsBackToEnglishThenToTheBareText) {
    const QString english = QStringLiteral("%s files in %d folders");
    EXPECT_EQ(FormatChecked(QStringLiteral("%s Dateien in %d Ordnern"), english, {"3", 2}, English),
              QStringLiteral("3 Dateien in 2 Ordnern"));
    // A translation that reorders with indices is fine.
    EXPECT_EQ(FormatChecked(QStringLiteral("%1:d Ordner, %0:s Dateien"), english, {"3", 2}, English),
              QStringLiteral("2 Ordner, 3 Dateien"));
    // Every hostile translation misfits the arguments {"3", 2}, so the English format is used
    // instead.
    for (const char* hostile : {"%s Dateien in %s Ordnern", "%d %d %d %d", "%s%s%s%s%s%s%s%s%s%s%s%s",
                                "%99:s", "%.9999999999s", "%x", "%"})
        EXPECT_EQ(FormatChecked(QString::fromUtf8(hostile), english, {"3", 2}, English),
                  QStringLiteral("3 files in 2 folders"))
            << hostile;
    // When the English format fails too, its bare text comes back with no substitution.
    EXPECT_EQ(FormatChecked(QStringLiteral("%s"), QStringLiteral("%d of %d"), {1}, English),
              QStringLiteral("%d of %d"));
}

} // namespace
} // namespace qm
