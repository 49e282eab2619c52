// The size and count texts that lists, counters, exports and dialogs share, and the
// shortening of long paths for one-line displays. Sizes are rounded up, so a non-empty
// file never shows as 0 KB. Numbers follow the process-wide LocaleFormats.
#pragma once

#include <QString>

#include <cstdint>

namespace qm {

// Display units of sizes.
enum SizeUnit : int { kUnitBytes = 0, kUnitKB = 1, kUnitMB = 2, kUnitGB = 3 };

// The size in a unit (1 KB, 2 MB, 3 GB; 1024-based), rounded up to a whole number;
// any other unit returns the size unchanged.
int64_t ConvertSize(int unit, int64_t size);

// The size in a unit: unit 0 the byte count alone; units 1 and 2 the KB or MB figure, a
// blank and the translated unit name; any other unit the GB figure, a blank and "GB".
QString FormatSizeUnit(int unit, int64_t size);
// A difference of two sizes as FormatSizeUnit shows a size, but rounded to the nearest shown
// step instead of up: 2,924.2 KB shows 2,924 KB. A difference that is not 0 never shows 0.
QString FormatSizeDifference(int unit, int64_t difference);

// A byte count or plain count with thousands separators and no decimals.
QString FormatBytes(int64_t value);

// The size in KB or MB: whole numbers rounded up from 1 on, hundredths rounded up below 1.
QString FormatKB(int64_t size);
QString FormatMB(int64_t size);

// The size in GB rounded up: hundredths below 10, tenths below 100, whole numbers above.
QString FormatGB(int64_t size);

// The path fitted to at most maximum characters for one-line displays: folders before the
// last name are dropped from the end and replaced by "\...\" (with the path's own
// separator) until it fits. A path without a separator before its last name, or one that
// cannot be made to fit that way, becomes its first maximum - 3 characters and "...".
// A path that starts with '/' or holds no '\' uses '/' as separator, any other '\'; a
// Windows path keeps at least its drive or server name before the marker, a Linux path
// may keep only its root.
QString ShortenPath(const QString& path, int maximum);

} // namespace qm
