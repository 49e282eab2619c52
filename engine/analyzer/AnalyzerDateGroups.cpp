/*
 * Builds the date and time-of-day reports from shared age arithmetic measured against a cached
 * reference date. Each report has a RowOfDate or GetRowId that picks one row for a single file
 * date. The filled reports also carry a FillTarget that maps each of the 28 fine rows onto one of
 * their own rows, so Fill copies counts without visiting files again; a report's RowOfDate and
 * FillTarget must therefore agree on where an age lands. Kinds outside 1 to 3 get row -1.
 */
#include "engine/analyzer/AnalyzerDateGroups.h"

#include "core/items/Item.h"
#include "core/language/KZRWLang.h"

#include <array>

namespace qm {
namespace {

constexpr int64_t kDayMs = 86400000;

// The format has two %s placeholders that receive from and to as decimal text through the
// translation layer, so the numbers sit inside the translated caption.
QString Range(const char* format, int from, int to) {
    return TranslateFormat(QString::fromLatin1(format), {QString::number(from), QString::number(to)});
}

// Rows 0 .. rows-1 captioned k*step to (k+1)*step; row 0 uses `singular` when given.
void AddRanges(TAnalyzerDataGroup& group, const char* singular, const char* plural, int rows, int step) {
    // With step 6 and 10 rows, as the six-month report uses, row 0 reads 0 to 6 and row 9 reads 54
    // to 60; a null singular leaves every row on the plural text.
    for (int k = 0; k < rows; ++k)
        group.AddRow(k, Range(k == 0 && singular ? singular : plural, k * step, (k + 1) * step));
}

// Indexed by restriction number 0 to 6, in the same order in both arrays; the constructor gives
// restriction i the text of entry i.
constexpr std::array<const char*, 7> kTimeKinds{"Creation Time",
                                                "Last Write Time",
                                                "Last Access Time",
                                                "Creation or Last Write Time",
                                                "Creation or Last Access Time",
                                                "Last Write or Last Access Time",
                                                "Creation, Last Write or Last Access Time"};
constexpr std::array<const char*, 7> kDateKinds{"Creation Date",
                                                "Last Write Date",
                                                "Last Access Date",
                                                "Creation or Last Write Date",
                                                "Creation or Last Access Date",
                                                "Last Write or Last Access Date",
                                                "Creation, Last Write or Last Access Date"};

} // namespace

TAnalyzerDateTimeGroup::TAnalyzerDateTimeGroup(const QString& name, const QString& title, bool timeTitles)
    : TAnalyzerDataGroup(name, title) {
    // Only restrictions 0 to 2 get a column below; 3 to 6 get a title only.
    const QString prefix = Tr(timeTitles ? "File Time Restriction" : "File Date Restriction") + Tr(" - ");
    const auto& kinds = timeTitles ? kTimeKinds : kDateKinds;
    for (int i = 0; i < 7; ++i)
        SetRestrictionTitle(i, prefix + Tr(kinds[static_cast<size_t>(i)]));
    SetRestrictionColumn(0, 4);
    SetRestrictionColumn(1, 3);
    SetRestrictionColumn(2, 5);
}

// Caches the milliseconds and the decoded parts so that each per-file age call decodes only the
// file's date; until this is called, ages are measured from 0.
void TAnalyzerDateTimeGroup::SetReferenceDate(TDateTime date) {
    FReferenceDate = date;
    FReferenceMs = DateTimeToMilliseconds(date);
    FRef = DecodeDateTime(date);
}

// Example: a date 7 days and 1 hour back gives 608400000 / 86400000 = 7.
int64_t TAnalyzerDateTimeGroup::DaysBefore(TDateTime date) const {
    // On whole milliseconds, so that a date exactly n days back is n days old and not
    // n - 1 through floating-point noise.
    return (FReferenceMs - DateTimeToMilliseconds(date)) / kDayMs;
}

int64_t TAnalyzerDateTimeGroup::MonthsBefore(TDateTime date) const {
    const TDateParts d = DecodeDateTime(date);
    // Counts calendar months and adds one, minus one when the reference's day of month is before
    // the file's. With reference day 15 and a file one month earlier, day 20 gives 0 + 1 + 1 - 1 =
    // 1 and day 10 gives 2. Any later day than the reference's gives 0 or less. Across a year,
    // reference month 1 day 5 against month 12 day 31 of the year before gives 12 - 11 + 1 - 1 =
    // 1.
    return 12 * int64_t{FRef.Year - d.Year} + (FRef.Month - d.Month) + 1 - (FRef.Day < d.Day ? 1 : 0);
}

int64_t TAnalyzerDateTimeGroup::YearsBefore(TDateTime date) const {
    const TDateParts d = DecodeDateTime(date);
    // True while the reference year's anniversary of the file's month and day is still ahead. With
    // reference day 15 and a file one year earlier in the same month, day 20 gives 1 + 1 - 1 = 1
    // and day 10 gives 2.
    const bool beforeAnniversary = FRef.Month < d.Month || (FRef.Month == d.Month && FRef.Day < d.Day);
    return int64_t{FRef.Year - d.Year} + 1 - (beforeAnniversary ? 1 : 0);
}

int TAnalyzerDateTimeGroup::HourOfDay(TDateTime date) {
    return DecodeDateTime(date).Hour;
}

TDateTime TAnalyzerDateTimeGroup::FileDate(int kind, const TItem* file) {
    // Any other kind, out-of-range values included, reads the access date; the GetRowId methods
    // reject kinds outside 1 to 3 before calling.
    switch (kind) {
    case kKindCreated:
        return file->GetCreated();
    case kKindModified:
        return file->GetModified();
    default:
        return file->GetAccessed();
    }
}

TAnalyzerTimeGroup::TAnalyzerTimeGroup()
    : TAnalyzerDateTimeGroup(Tr("Time of day"), Tr("File Time Distribution"), true) {
    for (int hour = 0; hour < 24; ++hour)
        AddRow(hour, QString::number(hour) + Tr("h"));
}

int32_t TAnalyzerTimeGroup::GetRowId(int kind, TItem* file) {
    if (kind < 1 || kind > 3) return -1;
    return HourOfDay(FileDate(kind, file));
}

TAnalyzerDateGroup::TAnalyzerDateGroup(const QString& name)
    : TAnalyzerDateTimeGroup(name, Tr("File Date Distribution"), false) {}

TAnalyzerDate1Group::TAnalyzerDate1Group() : TAnalyzerDateGroup(Tr("Weeks")) {
    AddRanges(*this, "%s to %s week", "%s to %s weeks", 8, 1);
    // Other takes id 8, right after week rows 0 to 7.
    AddRow(8, Tr("other"));
}

int32_t TAnalyzerDate1Group::GetRowId(int kind, TItem* file) {
    if (kind < 1 || kind > 3) return -1;
    const int64_t d = DaysBefore(FileDate(kind, file));
    // Ages 0 to 55 days fill eight weeks, so day 13 gives 13 / 7 = row 1. A date 24 hours or more
    // ahead (d < 0), or 56 days or more back, goes to other.
    if (d < 0 || d >= 56) return 8;
    return static_cast<int32_t>(d / 7);
}

TAnalyzerDateAllGroup::TAnalyzerDateAllGroup() : TAnalyzerDateGroup(Tr("Global")) {
    // Captions are bare row numbers, and the ids 0 to 27 are the ones RowOfDate hands out and the
    // filled reports' FillTarget reads.
    for (int32_t id = 0; id < kRowCount; ++id)
        AddRow(id, QString::number(id));
}

int32_t TAnalyzerDateAllGroup::RowOfDate(TDateTime date) const {
    const int64_t d = DaysBefore(date);
    if (d < 0) return 27;
    if (d <= 6) return static_cast<int32_t>(d);
    const int64_t m = MonthsBefore(date);
    // A date at least 7 days back but still inside the first month period takes row 7; months 2 to
    // 12 take rows 8 to 18.
    if (m <= 1) return 7;
    if (m <= 12) return static_cast<int32_t>(6 + m);
    // Example: month 30 gives 19 + 17 / 6 = row 21. Months 13 to 18 land on row 19 and months 55
    // to 60 on row 26.
    if (m <= 60) return static_cast<int32_t>(19 + (m - 13) / 6);
    return 27;
}

int32_t TAnalyzerDateAllGroup::GetRowId(int kind, TItem* file) {
    return kind < 1 || kind > 3 ? -1 : RowOfDate(FileDate(kind, file));
}

// Uses the report's own RowOfDate rather than the fine group's, so a drill-down picks rows by the
// same buckets that FillTarget fills.
int32_t TAnalyzerFilledDateGroup::GetRowId(int kind, TItem* file) {
    return kind < 1 || kind > 3 ? -1 : RowOfDate(FileDate(kind, file));
}

void TAnalyzerFilledDateGroup::Fill(const TAnalyzerDateAllGroup& fine) {
    Reset();
    // Copied so that GetRowId on this report measures ages from the date the fine counts were
    // taken at.
    SetReferenceDate(fine.GetReferenceDate());
    // Adds all three kinds of each fine row, last row first, to the target picked from that row's
    // id; several fine rows usually share one target.
    for (int i = fine.Count() - 1; i >= 0; --i)
        AddAllToRow(FillTarget(fine.Row(i)->GetId()), *fine.Row(i));
}

TAnalyzerDate20Group::TAnalyzerDate20Group() : TAnalyzerFilledDateGroup(Tr("Days")) {
    AddRanges(*this, "%s to %s day", "%s to %s days", 7, 1);
    AddRow(7, Tr("other"));
}

int32_t TAnalyzerDate20Group::RowOfDate(TDateTime date) const {
    const int64_t d = DaysBefore(date);
    // Days 0 to 6 keep the ids of fine rows 0 to 6, which FillTarget passes through unchanged.
    return d < 0 || d > 6 ? 7 : static_cast<int32_t>(d);
}

int32_t TAnalyzerDate20Group::FillTarget(int32_t n) const {
    return n <= 6 ? n : 7;
}

TAnalyzerDate22Group::TAnalyzerDate22Group() : TAnalyzerFilledDateGroup(Tr("Months")) {
    AddRanges(*this, "%s to %s month", "%s to %s months", 12, 1);
    AddRow(12, Tr("other"));
}

int32_t TAnalyzerDate22Group::RowOfDate(TDateTime date) const {
    const int64_t m = MonthsBefore(date);
    // Months 1 to 12 take rows 0 to 11; a month count of 0 or less, or above 12, goes to row 12.
    return m <= 0 || m > 12 ? 12 : static_cast<int32_t>(m - 1);
}

int32_t TAnalyzerDate22Group::FillTarget(int32_t n) const {
    // Fine rows 0 to 7 all lie in the first month period and collapse into row 0. Fine rows 8 to
    // 18 are months 2 to 12, so n - 7 gives rows 1 to 11.
    if (n <= 7) return 0;
    if (n <= 18) return n - 7;
    return 12;
}

TAnalyzerDate23Group::TAnalyzerDate23Group() : TAnalyzerFilledDateGroup(Tr("6 Months")) {
    AddRanges(*this, nullptr, "%s to %s months", 10, 6);
    AddRow(10, Tr("other"));
}

int32_t TAnalyzerDate23Group::RowOfDate(TDateTime date) const {
    const int64_t m = MonthsBefore(date);
    // Example: month 13 gives (13 - 1) / 6 = row 2, and month 60 gives row 9.
    return m <= 0 || m > 60 ? 10 : static_cast<int32_t>((m - 1) / 6);
}

int32_t TAnalyzerDate23Group::FillTarget(int32_t n) const {
    // Fine row 12 is month 6 and rows 13 to 18 are months 7 to 12. The six-month fine rows 19 to
    // 26 shift down by 17 to rows 2 to 9.
    if (n <= 12) return 0;
    if (n <= 18) return 1;
    if (n <= 26) return n - 17;
    return 10;
}

TAnalyzerDate24Group::TAnalyzerDate24Group() : TAnalyzerFilledDateGroup(Tr("Years")) {
    AddRanges(*this, "%s to %s year", "%s to %s years", 5, 1);
    AddRow(5, Tr("other"));
}

int32_t TAnalyzerDate24Group::RowOfDate(TDateTime date) const {
    const int64_t y = YearsBefore(date);
    // Only year counts 1 to 5 get a row; 0 or less and above 5 go to row 5.
    return y >= 1 && y <= 5 ? static_cast<int32_t>(y - 1) : 5;
}

int32_t TAnalyzerDate24Group::FillTarget(int32_t n) const {
    if (n <= 18) return 0;
    // Each pair of fine six-month rows makes one year: fine 19 and 20 go to row 1, fine 25 and 26
    // to row 4. Every fine row up to 18 lies within twelve months.
    if (n <= 26) return (n - 19) / 2 + 1;
    return 5;
}

TAnalyzerDate25Group::TAnalyzerDate25Group() : TAnalyzerFilledDateGroup(Tr("Progressive")) {
    // Captioned in hours, though RowOfDate selects this row by whole days.
    AddRow(0, Range("%s to %s hours", 0, 24));
    AddRow(1, Range("%s day to %s week", 1, 1));
    AddRow(2, Range("%s week to %s month", 1, 1));
    AddRow(3, Range("%s to %s months", 1, 3));
    AddRow(4, Range("%s to %s months", 3, 6));
    AddRow(5, Range("%s to %s months", 6, 12));
    AddRow(6, Tr("other"));
}

int32_t TAnalyzerDate25Group::RowOfDate(TDateTime date) const {
    const int64_t d = DaysBefore(date);
    // A d of -1 (24 to 48 hours ahead) or 0 falls in row 0; only dates 48 hours or more ahead go
    // to other.
    if (d < -1) return 6;
    if (d <= 0) return 0;
    if (d <= 6) return 1;
    const int64_t m = MonthsBefore(date);
    if (m <= 1) return 2;
    if (m <= 3) return 3;
    if (m <= 6) return 4;
    // Past six months, the anniversary-based year count decides between row 5 and other.
    return YearsBefore(date) <= 1 ? 5 : 6;
}

int32_t TAnalyzerDate25Group::FillTarget(int32_t n) const {
    // Fine row 0 is day 0, rows 1 to 6 the rest of the week, row 7 the rest of the first month, 8
    // and 9 months 2 and 3, 10 to 12 months 4 to 6, and 13 to 18 months 7 to 12.
    if (n == 0) return 0;
    if (n <= 6) return 1;
    if (n == 7) return 2;
    if (n <= 9) return 3;
    if (n <= 12) return 4;
    if (n <= 18) return 5;
    return 6;
}

} // namespace qm
