#include "engine/columns/ChecksumColumns.h"

#include "engine/columns/ColumnGroup.h"

namespace qm {
namespace {

constexpr int32_t kCRC32Column = 33;
constexpr int32_t kMD5Column = 34;

// In the set but not shown (a set without the column has nothing to show).
bool IsHidden(const TColumnGroup& columns, int32_t id) {
    return columns.IndexOf(id) >= 0 && !columns.IsVisible(id);
}

void ShowAt(TColumnGroup& columns, int32_t id, int position) {
    columns.ShowColumn(id);
    columns.MoveColumn(id, position);
}

} // namespace

bool ShowChecksumColumns(TColumnGroup& columns, int32_t types) {
    const bool md5 = (types & 1) && IsHidden(columns, kMD5Column);
    const bool crc = (types & 2) && IsHidden(columns, kCRC32Column);
    if (md5 && crc) {
        ShowAt(columns, kMD5Column, 1);
        ShowAt(columns, kCRC32Column, 2);
    } else if (crc) {
        ShowAt(columns, kCRC32Column, 1);
    } else if (md5) {
        ShowAt(columns, kMD5Column, 1);
    }
    return md5 || crc;
}

} // namespace qm
