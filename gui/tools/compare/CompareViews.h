// What the compare windows show, window-free: the column sets of the file/folder view, the
// root view and the compare lister, and the colour of each compare status.
#pragma once

#include <QColor>

#include <cstdint>
#include <vector>

namespace qm {

struct TCompareColumnSet {
    const char* Caption; // translated when used
    std::vector<int32_t> Ids;
    int32_t VisibleCount;
    int32_t SortKey; // at every opening: sort keys are not stored
};

namespace CompareView {
inline constexpr int Folder = 0;
inline constexpr int Root = 1;
} // namespace CompareView

const TCompareColumnSet& CompareViewColumns(int view);
// The lister's set; its caption names the mode (files or folders).
TCompareColumnSet CompareListerColumns(bool folders);

// The text colour of a status: red Removed, green Added, blue Changed; Not Changed has
// none (an invalid colour) and keeps the skin's text colour.
QColor CompareStatusColor(uint8_t status);

} // namespace qm
