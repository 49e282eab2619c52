/*
 * Checks the report tables and how TReportOption reads user text for one report. The table lookups
 * are tested by report number and 1-based column index. SetColumns takes dash-separated column
 * positions, SetSort takes an optional direction letter and a position, and CheckFileName
 * completes or checks a file name against the output format. Each case starts from a TReportOption
 * with only Report set, so every result depends only on that report's tables and the given text.
 */
#include "report/ReportType.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// Only Report is set; every other member keeps its default, so each case starts from the same
// state.
TReportOption OptionOf(int report) {
    TReportOption option;
    option.Report = report;
    return option;
}

TEST(ReportType, TablesFollowTheItemSortRuleAndDefaults) {
    EXPECT_EQ(ReportNames(19), QStringLiteral("Duplicates report"));
    EXPECT_EQ(ReportColumnCount(18), 18);
    EXPECT_EQ(ReportDefaultColumnCount(2), 6);
    // For these three reports each column's sort code is twice its column id plus 20, always an
    // even number; for example, a column id of 7 gives 2 * (7 + 10) = 34.
    for (int report : {2, 17, 18})
        for (int index = 1; index <= ReportColumnCount(report); ++index)
            EXPECT_EQ(ReportSortCodes(report, index), 2 * (ReportColumnIds(report, index) + 10));
    EXPECT_EQ(ReportDefaultSort(17), 34);
    EXPECT_EQ(ReportColumnIds(10, 1), 52);
    // Report 19's third column has no sort code, which SetSort below passes through.
    EXPECT_EQ(ReportSortCodes(19, 3), -1);
}

TEST(ReportType, SetColumns) {
    struct Case {
        int report;
        const char* text;
        bool ok;
        std::vector<int32_t> columns;
    };
    // Positions are 1-based and may repeat ("3-1-3" gives 58, 56, 58). Position 0, a position past
    // the report's columns ("6" for report 1), an empty piece between, before or after dashes, and
    // empty text all fail and leave Columns empty.
    const Case cases[] = {
        {4, "1-5-4", true, {51, 64, 63}},
        {1, "3-1-3", true, {58, 56, 58}},
        {2, "0-1", false, {}},
        {1, "6", false, {}},
        {1, "1--2", false, {}},
        {1, "-1", false, {}},
        {1, "1-", false, {}},
        {1, "", false, {}},
    };
    for (const Case& c : cases) {
        TReportOption option = OptionOf(c.report);
        EXPECT_EQ(option.SetColumns(QString::fromLatin1(c.text)), c.ok) << c.text;
        EXPECT_EQ(option.Columns, c.columns) << c.text;
    }
    // A character other than digits and '-' is refused before anything changes.
    TReportOption option = OptionOf(1);
    // Starts from the defaults so the refused text below can be seen to keep them.
    option.SetDefaultColumns();
    EXPECT_FALSE(option.SetColumns(QStringLiteral("1-x")));
    EXPECT_EQ(option.ColumnCount(), 5);
    // GetColumn counts from 0, so index 0 is position 1, id 56 as in the "3-1-3" case; index 5 is
    // past the five columns and gives -1.
    EXPECT_EQ(option.GetColumn(0), 56);
    EXPECT_EQ(option.GetColumn(5), -1);
}

TEST(ReportType, SetSort) {
    struct Case {
        int report;
        const char* text;
        bool ok;
        int32_t code;
    };
    // No letter or "A"/"a" gives the column's code and "D"/"d" one more: report 2 position 1 gives
    // 20 + 1 = 21. Report 19 position 3 has code -1, so "D3" gives 0. Position 17, position 0 and
    // a non-digit fail with -1.
    const Case cases[] = {
        {2, "D1", true, 21},   {2, "a2", true, 34},  {2, "2", true, 34},
        {2, "D17", false, -1}, {2, "D0", false, -1}, {2, "Dx", false, -1},
        {19, "A3", true, -1},  {19, "D3", true, 0},  {1, "d4", true, 7},
    };
    for (const Case& c : cases) {
        TReportOption option = OptionOf(c.report);
        EXPECT_EQ(option.SetSort(QString::fromLatin1(c.text)), c.ok) << c.text;
        EXPECT_EQ(option.SortCode, c.code) << c.text;
    }
}

TEST(ReportType, CheckFileNameCompletesAndChecksTheExtension) {
    struct Case {
        const char* format;
        const char* name;
        bool ok;
        const char* completed;
    };
    // A name without an extension gets the format's extension in capitals; a wrong one fails and
    // is left unchanged. "W" accepts both html and htm. The dot in "dir.d" is in a folder name,
    // not an extension. A trailing dot or an empty name fails untouched.
    const Case cases[] = {
        {"C", "out", true, "out.CSV"},
        {"C", "out.txt", false, "out.txt"},
        {"W", "page.html", true, "page.html"},
        {"W", "page.htm", true, "page.htm"},
        {"W", "page.ht", false, "page.ht"},
        {"XU", "list", true, "list.XLS"},
        {"T8", "dir.d/list", true, "dir.d/list.TXT"},
        {"X", "out.", false, "out."},
        {"X", "", false, ""},
    };
    for (const Case& c : cases) {
        TReportOption option = OptionOf(1);
        option.FileFormat = QString::fromLatin1(c.format);
        option.FileName = QString::fromLatin1(c.name);
        EXPECT_EQ(option.CheckFileName(), c.ok) << c.name;
        EXPECT_EQ(option.FileName, QString::fromLatin1(c.completed));
    }
    // The unknown format letter "Q" has no extension.
    TReportOption option;
    option.FileFormat = QStringLiteral("Q");
    EXPECT_TRUE(option.GetExtension(false).isEmpty());
}

} // namespace
} // namespace qm
