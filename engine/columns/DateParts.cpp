/*
 * Splits date-time values into calendar fields and builds them back, passing through whole
 * milliseconds and days in the proleptic Gregorian calendar. Decoding rounds to the millisecond,
 * then splits into days and time of day with floor division, so the time is never negative.
 * Encoding adds the time of day for days from 0 on and subtracts it for earlier days, matching the
 * stored convention that decoding expects.
 */
#include "engine/columns/DateParts.h"

#include <cmath>

namespace qm {
namespace {

constexpr int64_t kMsPerDay = 86400000;

// Rounds toward negative infinity: -64800000 / 86400000 gives -1, not 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March here, so the leap day is the last day of such a year.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves day 0 from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, TDateParts& parts) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    parts.Year = static_cast<int>(yoe + era * 400 + (m <= 2));
    parts.Month = m;
    parts.Day = d;
}

} // namespace

// Example: -1.25 (1899-12-29 06:00) gives -86400000 + 21600000 = -64800000 ms, because the
// fraction is taken as a positive time of day even below zero.
int64_t DateTimeToMilliseconds(TDateTime value) {
    value = BoundedDateTime(value);
    const double whole = std::trunc(value);
    const int64_t days = static_cast<int64_t>(whole);
    const int64_t time = std::llround(std::fabs(value - whole) * kMsPerDay);
    return days * kMsPerDay + time;
}

TDateParts DecodeDateTime(TDateTime value) {
    const int64_t ms = DateTimeToMilliseconds(value);
    const int64_t days = FloorDiv(ms, kMsPerDay);
    int64_t time = ms - days * kMsPerDay;
    TDateParts parts;
    // Subtracting kUnixEpochDays turns the day count from 1899-12-30 into the 1970-based count the
    // calendar routine takes.
    CivilFromDays(days - kUnixEpochDays, parts);
    parts.Hour = static_cast<int>(time / 3600000);
    time %= 3600000;
    parts.Minute = static_cast<int>(time / 60000);
    time %= 60000;
    parts.Second = static_cast<int>(time / 1000);
    parts.Millisecond = static_cast<int>(time % 1000);
    return parts;
}

TDateTime EncodeDateTime(const TDateParts& parts) {
    const int64_t days = DaysFromCivil(parts.Year, parts.Month, parts.Day) + kUnixEpochDays;
    const double time = static_cast<double>(((parts.Hour * 60 + parts.Minute) * 60 + parts.Second) * 1000 +
                                            parts.Millisecond) /
                        kMsPerDay;
    // Example: 1899-12-29 06:00 has days -1 and time 0.25, so it gives -1.25, which
    // DateTimeToMilliseconds decodes back to the same instant.
    return days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
}

} // namespace qm
