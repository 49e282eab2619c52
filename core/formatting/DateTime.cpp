#include "core/formatting/DateTime.h"

#include <sys/stat.h>

#include <cmath>
#include <ctime>

namespace qm {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kMsPerDay = kSecondsPerDay * 1000;

// localtime_r costs a lock and a table search; a scan asks three times per file, mostly
// for nearby instants. Time-zone changes fall on whole quarter hours in practice, so the
// UTC offset is cached per quarter hour, and only when both ends of it agree.
constexpr int64_t kBucketSeconds = 900;
constexpr int kCacheSlots = 256;

struct OffsetSlot {
    int64_t bucket = INT64_MIN;
    int64_t offset = 0;
};

int64_t UtcOffsetAt(int64_t seconds) {
    const time_t t = static_cast<time_t>(seconds);
    struct tm local {};
    if (!localtime_r(&t, &local)) return 0;
    return local.tm_gmtoff;
}

int64_t CachedUtcOffset(int64_t seconds) {
    thread_local OffsetSlot cache[kCacheSlots];
    const int64_t bucket = seconds >= 0 ? seconds / kBucketSeconds : -((-seconds - 1) / kBucketSeconds) - 1;
    OffsetSlot& slot = cache[static_cast<uint64_t>(bucket) % kCacheSlots];
    if (slot.bucket == bucket) return slot.offset;
    const int64_t start = bucket * kBucketSeconds;
    const int64_t offset = UtcOffsetAt(start);
    if (UtcOffsetAt(start + kBucketSeconds - 1) != offset) return UtcOffsetAt(seconds);
    slot.bucket = bucket;
    slot.offset = offset;
    return offset;
}

int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

} // namespace

TDateTime BoundedDateTime(TDateTime value) {
    // Before 1899-12-30 the whole part counts backwards, so a day d covers (d - 1, d].
    const bool known = value > kFirstDateDay - 1 && value < kLastDateDay + 1;
    return known ? value : 0; // false for NaN too
}

TDateTime DateTimeFromUnix(int64_t seconds, uint32_t nanoseconds) {
    // Far beyond the years kept; checked first so the arithmetic below cannot overflow.
    constexpr int64_t kLimit = int64_t{1} << 40;
    if (seconds > kLimit || seconds < -kLimit) return 0;
    const int64_t localMs = (seconds + CachedUtcOffset(seconds)) * 1000 + nanoseconds / 1000000;
    const int64_t days = FloorDiv(localMs, kMsPerDay) + kUnixEpochDays;
    const double fraction =
        static_cast<double>(localMs - FloorDiv(localMs, kMsPerDay) * kMsPerDay) / kMsPerDay;
    // Before 1899-12-30 the whole part counts backwards while the fraction still gives the
    // time of day, so the fraction is subtracted.
    return BoundedDateTime(days >= 0 ? days + fraction : days - fraction);
}

TDateTime DateTimeFromStatx(const struct statx_timestamp& stamp) {
    return DateTimeFromUnix(stamp.tv_sec, stamp.tv_nsec);
}

TDateTime DateTimeNow() {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return DateTimeFromUnix(now.tv_sec, static_cast<uint32_t>(now.tv_nsec));
}

} // namespace qm
