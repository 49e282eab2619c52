/*
 * Checks the free-standing helpers that read and check search-form input: whole numbers, size
 * limits per unit, file-mask lists, and day numbers for dates. Each table case pairs an input with
 * the result the helper must give, and QVERIFY2 reports the failing input text.
 */
#include "gui/search/SearchInput.h"

#include "core/formatting/DateTime.h"

#include <QTest>

#include <limits>

using namespace qm;

class SearchInputTest : public QObject {
    Q_OBJECT

  private slots:
    // Only plain ASCII digit runs are read, leading zeros allowed; signs, spaces, separators and
    // values above the int64 maximum give no value rather than a wrapped or clamped one.
    void wholeNumbers() {
        struct Case {
            const char* text;
            std::optional<int64_t> value;
        };
        // The two boundary cases pin the limit: the int64 maximum reads exactly, and one more is
        // rejected.
        const Case cases[] = {
            {"0", 0},
            {"007", 7},
            {"9007199254740993", 9007199254740993LL}, // 2^53 + 1: no double on the way
            {"9223372036854775807", std::numeric_limits<int64_t>::max()},
            {"9223372036854775808", std::nullopt},
            {"18446744073709551617", std::nullopt}, // would wrap to 1 as an unsigned 64-bit number
            {"", std::nullopt},
            {"-1", std::nullopt},
            {"+1", std::nullopt},
            {" 1", std::nullopt},
            {"1,000", std::nullopt},
            {"\u0661", std::nullopt}, // an Arabic-Indic one is a digit, but not one we read
        };
        for (const Case& c : cases)
            QVERIFY2(ReadWholeNumber(QString::fromUtf8(c.text)) == c.value, c.text);
    }

    // The largest value of each unit still counts bytes in 64 bits; one more does not.
    void sizesInUnits() {
        const int64_t max = std::numeric_limits<int64_t>::max();
        // Each unit multiplies by 1024 more, so its largest count is max divided by 1024 to the
        // unit's power. For unit 3 that is 9223372036854775807 / 1073741824 = 8589934591.99…,
        // floored to 8589934591.
        const int64_t largest[] = {max, max / 1024, max / 1048576, max / 1073741824};
        for (int unit = 0; unit < 4; ++unit) {
            QVERIFY(SizeFitsInBytes(0, unit));
            QVERIFY(SizeFitsInBytes(largest[unit], unit));
            // Unit 0 is skipped here because max + 1 would overflow int64 itself.
            if (unit > 0) QVERIFY(!SizeFitsInBytes(largest[unit] + 1, unit));
        }
        QCOMPARE(largest[3], 8589934591LL);
        QVERIFY(!SizeFitsInBytes(-1, 0));
        // Only units 0 to 3 exist, so unit 4 is rejected even for a count of 1.
        QVERIFY(!SizeFitsInBytes(1, 4));
    }

    // A list is split on semicolons. An empty list, a leading or doubled semicolon inside the
    // list, an unclosed bracket or a reversed range like z-a is unreadable. Trailing semicolons,
    // even two of them, are accepted.
    void maskLists() {
        struct Case {
            const char* masks;
            bool readable;
        };
        const Case cases[] = {
            {"*", true},
            {"*.txt;*.md", true},
            {"*.txt;", true}, // semicolons at the end lose nothing
            {"[a-z]*", true},
            {"[A-z]*", true}, // checked upper-cased, as the filter builds it
            {"DOMAIN\\user", true},
            {"", false},
            {";", false},
            {";*.txt", false},
            {"*.txt;;*.md", false},
            {"*.txt;;", true},
            {"[abc", false},
            {"*.doc;[x;*.txt", false},
            {"[z-a]", false},
        };
        for (const Case& c : cases)
            QVERIFY2(MasksReadable(QString::fromUtf8(c.masks)) == c.readable, c.masks);
    }

    // Day values count days from 1899-12-30 as a double, so 2023-03-15 is day 45000. The
    // searchable range runs from 1601-01-01 to 9999-12-31, and its day constants must agree with
    // DayValue.
    void days() {
        QCOMPARE(DayValue(QDate(1899, 12, 30)), 0.0);
        QCOMPARE(DayValue(QDate(2023, 3, 15)), 45000.0);
        QCOMPARE(DayValue(QDate(1970, 1, 1)), double(kUnixEpochDays));
        QCOMPARE(FirstSearchDate(), QDate(1601, 1, 1));
        QCOMPARE(LastSearchDate(), QDate(9999, 12, 31));
        QCOMPARE(DayValue(FirstSearchDate()), kFirstDateDay);
        QCOMPARE(DayValue(LastSearchDate()), kLastDateDay);
    }
};

QM_TEST_MAIN(SearchInputTest)
#include "SearchInputTest.moc"
