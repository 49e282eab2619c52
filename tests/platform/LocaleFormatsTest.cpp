/*
 * Checks FormatNumberN against a table of values, each formatted for a locale that groups with ','
 * and one that groups with '.', and checks that a locale with no group separator prints its digits
 * ungrouped.
 */
#include "platform/LocaleFormats.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(FormatNumberN, GroupsRoundsAndUsesTheLocaleSeparators) {
    LocaleFormats english{QLatin1Char(','), QLatin1Char('.'), {}, {}};
    LocaleFormats german{QLatin1Char('.'), QLatin1Char(','), {}, {}};
    struct Case {
        double value;
        int decimals;
        const char* english;
        const char* german;
    };
    // The largest int64 has no exact double, so that literal becomes 2^63 and prints ending in
    // 808; -0.001 rounded to two decimals prints with no minus sign.
    const Case cases[] = {
        {0, 0, "0", "0"},
        {999, 0, "999", "999"},
        {1000, 0, "1,000", "1.000"},
        {1234567.891, 2, "1,234,567.89", "1.234.567,89"},
        {-1234.5, 1, "-1,234.5", "-1.234,5"},
        {0.01, 2, "0.01", "0,01"},
        {9223372036854775807.0, 0, "9,223,372,036,854,775,808", "9.223.372.036.854.775.808"},
        {-0.001, 2, "0.00", "0,00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumberN(c.value, c.decimals, english), QString::fromLatin1(c.english)) << c.value;
        EXPECT_EQ(FormatNumberN(c.value, c.decimals, german), QString::fromLatin1(c.german)) << c.value;
    }
}

TEST(FormatNumberN, NoSeparatorWhenTheLocaleHasNone) {
    // A null QChar as group separator means no grouping at all.
    LocaleFormats plain{QChar(), QLatin1Char('.'), {}, {}};
    EXPECT_EQ(FormatNumberN(1234567, 0, plain), QStringLiteral("1234567"));
}

} // namespace
} // namespace qm
