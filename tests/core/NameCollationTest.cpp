/*
 * Tests NameCollation, which orders names given either as UTF-8 std::strings or as QString texts,
 * and builds byte sort keys for both forms. The parameterised tests run once for each locale name
 * listed at the end of the file. The first checks that four ways of ordering a pair agree on
 * random names plus the empty name: the two comparisons, and CompareSortKeys over each kind of
 * key. The second checks that the order matches a case-insensitive QCollator for the same locale.
 * A fixed table then pins case folding, locale-dependent letters, the empty name, punctuation and
 * digits, through both the comparison and the keys.
 */
#include "RandomNames.h"

#include "core/items/NameCollation.h"

#include <QCollator>
#include <QLocale>

#include <gtest/gtest.h>

namespace qm {
namespace {

// Reduces a comparison result to -1, 0 or 1, because comparators and collators only promise the
// sign; for example 42 gives (1) - (0) = 1 and -7 gives 0 - 1 = -1.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

QString Text(const std::string& name) {
    // Decodes with the explicit byte count, so the std::string and QString forms of a name hold
    // the same text, the empty name included.
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

class NameCollationIn : public ::testing::TestWithParam<const char*> {};

// Keys of names and of texts order exactly as the comparisons, which agree with each other.
TEST_P(NameCollationIn, KeysOrderAsTheComparison) {
    const NameCollation collation{QLocale(GetParam())};
    std::vector<std::string> names = test::RandomNames(300, 11);
    // The empty name joins the random ones, so it is compared and keyed against every other name.
    names.push_back("");
    std::vector<std::string> nameKeys, textKeys;
    for (const std::string& name : names) {
        // emplace_back makes the empty string that each Append call fills, so the keys at index i
        // belong to names[i].
        collation.AppendNameKey(nameKeys.emplace_back(), name);
        collation.AppendTextKey(textKeys.emplace_back(), Text(name));
    }
    int mismatches = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = 0; j < names.size(); ++j) {
            const int order = Sign(collation.CompareNames(names[i], names[j]));
            const bool agree = order == Sign(collation.CompareTexts(Text(names[i]), Text(names[j]))) &&
                               order == Sign(CompareSortKeys(nameKeys[i], nameKeys[j])) &&
                               order == Sign(CompareSortKeys(textKeys[i], textKeys[j]));
            // Only the first five disagreeing pairs are reported, so one broken key does not flood
            // the output across all 301 × 301 pairs; the count still covers every pair.
            if (!agree && ++mismatches <= 5) ADD_FAILURE() << names[i] << " / " << names[j];
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The order is the one the locale's collator gives, ignoring case.
TEST_P(NameCollationIn, OrdersAsTheLocalesCollator) {
    const QLocale locale(GetParam());
    const NameCollation collation{locale};
    QCollator collator(locale);
    // NameCollation is expected to ignore case, so the reference collator is set to ignore it too.
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const std::vector<std::string> names = test::RandomNames(200, 5);
    for (const std::string& a : names)
        for (const std::string& b : names)
            ASSERT_EQ(Sign(collation.CompareNames(a, b)), Sign(collator.compare(Text(a), Text(b))))
                << a << " / " << b;
}

INSTANTIATE_TEST_SUITE_P(Locales, NameCollationIn, ::testing::Values("C", "en_US", "de_DE"));

TEST(NameCollation, IgnoresCaseAndFollowsTheLocale) {
    const NameCollation c{QLocale::c()};
    const NameCollation german{QLocale("de_DE")};
    struct Case {
        // A reference, so each case points at one of the two collations built above instead of
        // holding a copy.
        const NameCollation& collation;
        const char* a;
        const char* b;
        // Expected sign of CompareNames(a, b): -1 when a sorts first, 0 when equal, 1 when a sorts
        // after b.
        int order;
    } cases[] = {
        {c, "Alpha", "alpha", 0},
        {german, "Alpha", "ALPHA", 0},
        {c, "\xC3\x84rger", "zeta", 1},
        {german, "\xC3\x84rger", "zeta", -1},
        {german, "\xC3\x84rger", "Arger", 1},
        {german,
         "\xC3\xA9"
         "clair",
         "Eclair", 1},
        {c, "", "a", -1},
        {german, "", "a", -1},
        {c, "b-c", "bc", -1},
        {german, "10", "9", -1},
    };
    // Each case is checked twice: through CompareNames and through keys from AppendNameKey, which
    // must give the same sign.
    for (const Case& test : cases) {
        EXPECT_EQ(Sign(test.collation.CompareNames(test.a, test.b)), test.order) << test.a << " / " << test.b;
        std::string keyA, keyB;
        test.collation.AppendNameKey(keyA, test.a);
        test.collation.AppendNameKey(keyB, test.b);
        EXPECT_EQ(Sign(CompareSortKeys(keyA, keyB)), test.order) << test.a << " / " << test.b;
    }
}

} // namespace
} // namespace qm
