/*
 * Checks the analyzer's size and date buckets. First, the fine group's row for each size, pinned
 * at every bound; then, for each coarser report filled from a fine group holding one file, that
 * the filled row is the same row the report's own lookup picks. For dates, the same agreement is
 * checked for every past day over six years from awkward reference dates such as leap days and
 * month ends. Finally come edge cases (future dates, missing dates, captions) and the date
 * encoding itself.
 */
#include "ItemTreeSupport.h"

#include "engine/analyzer/AnalyzerDateGroups.h"
#include "engine/analyzer/AnalyzerSizeGroups.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace qm {
namespace {

// These are 64-bit constants, so products such as 8 * GB and 100 * GB do not overflow.
constexpr int64_t KB = 1024, MB = 1024 * KB, GB = 1024 * MB;

// The same nine report objects are reused for every size, so the test depends on each Fill
// replacing the previous counts.
std::vector<std::unique_ptr<TAnalyzerSizeBaseGroup>> SizeReports() {
    std::vector<std::unique_ptr<TAnalyzerSizeBaseGroup>> r;
    r.push_back(std::make_unique<TAnalyzerSize0Group>());
    r.push_back(std::make_unique<TAnalyzerSize1Group>());
    r.push_back(std::make_unique<TAnalyzerSize2Group>());
    r.push_back(std::make_unique<TAnalyzerSize3Group>());
    r.push_back(std::make_unique<TAnalyzerSize4Group>());
    r.push_back(std::make_unique<TAnalyzerSize5Group>());
    r.push_back(std::make_unique<TAnalyzerSize6Group>());
    r.push_back(std::make_unique<TAnalyzerSize7Group>());
    r.push_back(std::make_unique<TAnalyzerSize8Group>());
    return r;
}

// Every bound of the fine group and of every report, one byte either side of it too.
std::vector<int64_t> BoundSizes() {
    // The bounds are 0, 1, 8 GB, 100 GB, every power of two below 8 GB, and 1 to 8 times each
    // base. Duplicates such as 8 KB are kept and simply checked twice.
    std::vector<int64_t> bounds{0, 1, 8 * GB, 100 * GB};
    for (int64_t s = 1; s < 8 * GB; s *= 2)
        bounds.push_back(s);
    for (int64_t base : {KB, 8 * KB, 128 * KB, MB, 8 * MB, 128 * MB, GB})
        for (int k = 1; k <= 8; ++k)
            bounds.push_back(k * base);
    std::vector<int64_t> sizes;
    for (int64_t b : bounds)
        for (int64_t d : {-1, 0, 1})
            if (b + d >= 0) sizes.push_back(b + d);
    return sizes;
}

TEST(AnalyzerSizeBuckets, FineRowsAtTheirBounds) {
    struct Case {
        int64_t size;
        int32_t row;
    };
    // The table gives the layout of the rows: 1 KB steps up to 8 KB (rows 0 to 7), then 8 KB steps
    // to 64 KB, one row from 64 KB to 128 KB, then 128 KB steps to 1 MB, 1 MB steps to 8 MB, 8 MB
    // steps to 64 MB, one row from 64 MB to 128 MB, 128 MB steps to 1 GB and 1 GB steps to 8 GB.
    // Everything from 8 GB upward falls in row 52.
    const Case cases[] = {
        {0, 0},
        {KB - 1, 0},
        {KB, 1},
        {2 * KB - 1, 1},
        {7 * KB, 7},
        {8 * KB - 1, 7},
        {8 * KB, 8},
        {16 * KB, 9},
        {64 * KB - 1, 14},
        {64 * KB, 15},
        {128 * KB - 1, 15},
        {128 * KB, 16},
        {MB - 1, 22},
        {MB, 23},
        {8 * MB - 1, 29},
        {8 * MB, 30},
        {64 * MB - 1, 36},
        {64 * MB, 37},
        {128 * MB - 1, 37},
        {128 * MB, 38},
        {GB - 1, 44},
        {GB, 45},
        {8 * GB - 1, 51},
        {8 * GB, 52},
        {8 * GB + 1, 52},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TAnalyzerSizeAllGroup::RowOfSize(c.size), c.row) << c.size;
}

TEST(AnalyzerSizeBuckets, ReportsAtEdges) {
    auto root = NewRootFolder("/r");
    TFileItem* kb = AddFileItem(root.get(), "kb", KB);
    TFileItem* eight = AddFileItem(root.get(), "8g", 8 * GB);
    TAnalyzerSize0Group kbSmall;
    TAnalyzerSize6Group gbSmall;
    TAnalyzerSize8Group progressive2;
    // Exactly 1 KB lands in the "1 KB to 2 KB" row, so a lower bound belongs to its own row.
    EXPECT_EQ(kbSmall.GetRowId(1, kb), 1);
    EXPECT_EQ(kbSmall.Row(1)->GetCaption(), QStringLiteral("1 KB to 2 KB"));
    EXPECT_EQ(gbSmall.GetRowId(1, eight), 8);
    EXPECT_EQ(gbSmall.Row(8)->GetCaption(), QStringLiteral("more than 8 GB"));
    EXPECT_EQ(progressive2.GetRowId(1, eight), 12);
    EXPECT_EQ(progressive2.Row(5)->GetCaption(), QStringLiteral("256 KB to 1 MB"));
    // For this report, kind 2 gives no row at all for the same file.
    EXPECT_EQ(progressive2.GetRowId(2, eight), -1);
}

TEST(AnalyzerSizeBuckets, FillAndGetRowIdAgreeAtEveryBound) {
    auto root = NewRootFolder("/r");
    auto reports = SizeReports();
    for (const int64_t size : BoundSizes()) {
        // The files pile up under one root with the same name, but each fine group is new and
        // holds only this file.
        TFileItem* file = AddFileItem(root.get(), "f", size);
        TAnalyzerSizeAllGroup fine;
        fine.AddItem(file);
        for (auto& report : reports) {
            report->Fill(fine);
            const int32_t direct = report->GetRowId(1, file);
            int32_t filled = -1;
            // Exactly one row should have a count of 1; if none does, filled stays -1, which then
            // has to match a direct answer of -1.
            for (int i = 0; i < report->Count(); ++i)
                if (report->Row(i)->GetCount(1) == 1) filled = report->Row(i)->GetId();
            EXPECT_EQ(filled, direct) << report->GetName().toStdString() << " size " << size;
            EXPECT_EQ(report->Total()->GetSize(1), size);
        }
    }
}

TDateTime At(int y, int mo, int d, int h = 0, int mi = 0) {
    // The seconds and milliseconds are always zero.
    return EncodeDateTime({y, mo, d, h, mi, 0, 0});
}

std::vector<std::unique_ptr<TAnalyzerFilledDateGroup>> AgeReports() {
    std::vector<std::unique_ptr<TAnalyzerFilledDateGroup>> r;
    r.push_back(std::make_unique<TAnalyzerDate20Group>());
    r.push_back(std::make_unique<TAnalyzerDate22Group>());
    r.push_back(std::make_unique<TAnalyzerDate23Group>());
    r.push_back(std::make_unique<TAnalyzerDate24Group>());
    r.push_back(std::make_unique<TAnalyzerDate25Group>());
    return r;
}

TEST(AnalyzerDateBuckets, FillAndGetRowIdAgreeForEveryPastDayOverSixYears) {
    // The references sit on leap days, February ends, long month ends, year end and the start of
    // March, where stepping back by months or years must clamp the day. Each appears at midnight
    // and at 23:59.
    const TDateTime references[] = {At(2024, 2, 29),         At(2024, 2, 29, 23, 59), At(2023, 2, 28),
                                    At(2023, 2, 28, 23, 59), At(2024, 1, 31),         At(2024, 1, 31, 23, 59),
                                    At(2024, 4, 30, 23, 59), At(2023, 12, 31),        At(2024, 3, 31, 12, 0),
                                    At(2024, 3, 1)};
    auto reports = AgeReports();
    TAnalyzerDateAllGroup fine;
    for (const TDateTime reference : references) {
        fine.SetReferenceDate(reference);
        for (auto& report : reports)
            report->SetReferenceDate(reference);
        const TDateParts r = DecodeDateTime(reference);
        // 6 * 366 days covers six years even with leap days. Each day is tried at midnight, at the
        // reference's own time and at 23:59.
        for (int back = 0; back <= 6 * 366; ++back) {
            for (const auto& [h, m] : {std::pair{0, 0}, std::pair{r.Hour, r.Minute}, std::pair{23, 59}}) {
                TDateParts p = DecodeDateTime(reference - back);
                p.Hour = h;
                p.Minute = m;
                const TDateTime date = EncodeDateTime(p);
                // With back 0 the 23:59 variant lies after a midnight reference, so it is skipped.
                if (date > reference) continue; // the past only
                const int32_t fineRow = fine.RowOfDate(date);
                for (auto& report : reports)
                    ASSERT_EQ(report->RowOfDate(date), report->FillTarget(fineRow))
                        << report->GetName().toStdString() << " back " << back << " at " << h << ":" << m;
            }
        }
    }
}

TEST(AnalyzerDateBuckets, FillMovesAllThreeKindsTogether) {
    auto root = NewRootFolder("/r");
    const TDateTime reference = At(2024, 2, 29, 10);
    // Against the reference of 29 February, kind 1 lands in row 0, kind 2 in row 2 and kind 3 in
    // row 12.
    TFileItem* file = AddFileItem(root.get(), "f", 5, At(2023, 12, 1)); // modified: month 3
    file->SetCreated(At(2024, 2, 27));                                  // created: day 2
    file->SetAccessed(At(2020, 1, 1));                                  // accessed: over 4 years
    TAnalyzerDateAllGroup fine;
    fine.SetReferenceDate(reference);
    fine.AddItem(file);
    TAnalyzerDate22Group months;
    months.Fill(fine);
    EXPECT_EQ(months.GetReferenceDate(), reference);
    EXPECT_EQ(months.Row(0)->GetCount(1), 1);
    EXPECT_EQ(months.Row(2)->GetCount(2), 1);
    EXPECT_EQ(months.Row(12)->GetCount(3), 1);
    // The total for kind 2 carries the file's size of 5.
    EXPECT_EQ(months.Total()->GetSize(2), 5);
    // For every kind, the row chosen by lookup must match the file again.
    for (int kind = 1; kind <= 3; ++kind)
        EXPECT_TRUE(months.Matches(kind, months.GetRowId(kind, file), file));
}

TEST(AnalyzerDateBuckets, EdgeDates) {
    const TDateTime reference = At(2024, 3, 15, 14, 30);
    TAnalyzerDateAllGroup fine;
    TAnalyzerDate1Group weeks;
    TAnalyzerTimeGroup hours;
    TAnalyzerDate20Group days;
    TAnalyzerDate22Group months;
    TAnalyzerDate24Group years;
    TAnalyzerDate25Group progressive;
    for (TAnalyzerDateTimeGroup* g : std::initializer_list<TAnalyzerDateTimeGroup*>{
             &fine, &weeks, &hours, &days, &months, &years, &progressive})
        g->SetReferenceDate(reference);

    const TDateTime sevenDays = reference - 7;
    // The fine group may split days more finely, so only a lower bound is pinned.
    EXPECT_GE(fine.RowOfDate(sevenDays), 7);
    EXPECT_EQ(days.RowOfDate(sevenDays), 7);
    auto root = NewRootFolder("/r");
    TFileItem* file = AddFileItem(root.get(), "f", 1, sevenDays);
    EXPECT_EQ(weeks.GetRowId(2, file), 1);

    // Against 15 March 14:30, 15 February 09:00 is already in the second month row and 16 February
    // is still in the first. The year report splits 15 and 16 March of the year before in the same
    // way.
    EXPECT_EQ(months.RowOfDate(At(2024, 2, 15, 9)), 1);
    EXPECT_EQ(months.RowOfDate(At(2024, 2, 16, 9)), 0);
    EXPECT_EQ(years.RowOfDate(At(2023, 3, 15)), 1);
    EXPECT_EQ(years.RowOfDate(At(2023, 3, 16)), 0);

    // 30 hours ahead: "other" for days and weeks; the progressive drill-down lists it in its
    // first row while the report, filled from the fine group, counts it as "other".
    const TDateTime future = reference + 1.25;
    file->SetModified(future);
    EXPECT_EQ(days.RowOfDate(future), 7);
    EXPECT_EQ(weeks.GetRowId(2, file), 8);
    EXPECT_EQ(progressive.RowOfDate(future), 0);
    EXPECT_EQ(progressive.FillTarget(fine.RowOfDate(future)), 6);
    // Less than a day ahead but on the next calendar day: the months report counts it in
    // its first row, its drill-down under "other".
    const TDateTime tomorrow = At(2024, 3, 16, 1);
    EXPECT_EQ(months.FillTarget(fine.RowOfDate(tomorrow)), 0);
    EXPECT_EQ(months.RowOfDate(tomorrow), 12);

    // No date at all: "other" everywhere and hour 0.
    file->SetModified(0);
    // A zero date counts as "other" in every report; in the fine group that is row 27.
    EXPECT_EQ(fine.GetRowId(2, file), 27);
    EXPECT_EQ(weeks.GetRowId(2, file), 8);
    EXPECT_EQ(hours.GetRowId(2, file), 0);
    for (auto& report : AgeReports()) {
        report->SetReferenceDate(reference);
        // Each age report keeps "other" as its last row.
        EXPECT_EQ(report->GetRowId(2, file), report->Count() - 1) << report->GetName().toStdString();
    }
    EXPECT_EQ(hours.Row(23)->GetCaption(), QStringLiteral("23h"));
    EXPECT_EQ(weeks.GetRestrictionTitle(6),
              QStringLiteral("File Date Restriction - Creation, Last Write or Last Access Date"));
    // The hour report restricts on column 3 for kind 1.
    EXPECT_EQ(hours.GetRestrictionColumn(1), 3);
}

TEST(DateParts, RoundTripsAndDecodesTheStoredForm) {
    const TDateParts p = DecodeDateTime(At(2024, 2, 29, 23, 59));
    EXPECT_EQ(p.Year, 2024);
    EXPECT_EQ(p.Month, 2);
    EXPECT_EQ(p.Day, 29);
    EXPECT_EQ(p.Hour, 23);
    EXPECT_EQ(p.Minute, 59);
    // Zero is 30 December 1899.
    EXPECT_EQ(At(1899, 12, 30), 0.0);
    // The whole days of a negative value count backward, while the fraction still counts forward
    // from midnight: -1.25 is 29 December at 06:00, not 18:00.
    const TDateParts before = DecodeDateTime(-1.25);
    EXPECT_EQ(before.Day, 29);
    EXPECT_EQ(before.Hour, 6);
}

} // namespace
} // namespace qm
