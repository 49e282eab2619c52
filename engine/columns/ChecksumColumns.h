// After checksums were computed: makes the MD5 and CRC32 columns of a column set visible where
// the user looks first.
#pragma once

#include <cstdint>

namespace qm {

class TColumnGroup;

// types: 1 MD5, 2 CRC-32, 3 both. A hidden MD5 column (34) or CRC32 column (33) is shown and
// moved to position 1; with both asked and both hidden, MD5 goes to 1 and CRC32 to 2. A column
// already visible stays where it is. True when the set changed.
bool ShowChecksumColumns(TColumnGroup& columns, int32_t types);

} // namespace qm
