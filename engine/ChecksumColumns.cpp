/*
 * Shows no checksum columns: both arguments are ignored and the answer is always false.
 */
#include "engine/ChecksumColumns.h"

#include "engine/ColumnGroup.h"

namespace qm {

bool ShowChecksumColumns(TColumnGroup&, int32_t) {
    return false;
}

} // namespace qm
