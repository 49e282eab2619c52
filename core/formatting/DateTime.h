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

// Seconds and nanoseconds since the Unix epoch (UTC) to a local date-time value.
TDateTime DateTimeFromUnix(int64_t seconds, uint32_t nanoseconds);
TDateTime DateTimeFromStatx(const struct statx_timestamp& stamp);

// The current local date and time.
TDateTime DateTimeNow();

} // namespace qm
