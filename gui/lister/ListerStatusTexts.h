// The texts of the lister's two status panels: the totals of the selection or of the list,
// and the level shown with the filter mark. Window-free.
#pragma once

#include <QString>

#include <cstdint>

namespace qm {

struct TListerTotals {
    int64_t SelectedCount = 0; // selected rows holding an item
    int64_t SelectedSize = 0;
    QString FirstSelectedPath; // the full path of the only selected row
    int64_t RowCount = 0;
    int64_t ListedSize = 0;
    bool Folders = false;   // the rows are folders
    bool Cancelled = false; // the last build stopped early
};

QString ListerTotalsText(const TListerTotals& totals);
// Empty when the mode has no levels or all levels are shown, unless the filter is on.
QString ListerLevelText(int32_t mode, int32_t levelLimit, bool filterOn);

} // namespace qm
