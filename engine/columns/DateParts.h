// Calendar fields of a date-time value (days since 1899-12-30, fraction = time of day) and
// back. Before 1899-12-30 the whole part counts days backwards while the fraction still
// gives the time of day, as the stored values do.
#pragma once

#include "core/formatting/DateTime.h"

#include <cstdint>

namespace qm {

struct TDateParts {
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;
};

// The instant as milliseconds since 1899-12-30 00:00, rounded to the millisecond (values
// are stored truncated to milliseconds, so this undoes floating-point noise only).
int64_t DateTimeToMilliseconds(TDateTime value);
TDateParts DecodeDateTime(TDateTime value);
TDateTime EncodeDateTime(const TDateParts& parts);

} // namespace qm
