// Dates as the whole program stores them: days since 1899-12-30 as a double, local time,
// truncated to milliseconds, 0 meaning unknown. Every conversion from file-system time
// stamps goes through DateTimeFromUnix so the scanner, readers and duplicates agree.
#pragma once

#include <cstdint>

struct statx_timestamp;

namespace qm {

using TDateTime = double;

// Days between 1899-12-30 and 1970-01-01.
inline constexpr int kUnixEpochDays = 25569;

// The dates the program keeps: 1601-01-01 00:00 to 9999-12-31 23:59:59.999 local time.
// Outside them (a file touched to the year 30000, a corrupt or hostile saved scan) a date is
// unknown, as a date that is not a number at all; nothing downstream meets the rest.
inline constexpr TDateTime kFirstDateDay = -109205; // 1601-01-01
inline constexpr TDateTime kLastDateDay = 2958465;  // 9999-12-31
// The value itself when it lies in those years, else 0 (unknown).
TDateTime BoundedDateTime(TDateTime value);

// Seconds and nanoseconds since the Unix epoch (UTC) to a local date-time value; 0 outside
// the years above.
TDateTime DateTimeFromUnix(int64_t seconds, uint32_t nanoseconds);
TDateTime DateTimeFromStatx(const struct statx_timestamp& stamp);

// The current local date and time.
TDateTime DateTimeNow();

} // namespace qm
