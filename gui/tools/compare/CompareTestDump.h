// Program checks read what the compare windows hold: when QM_TEST_COMPARE_ROWS names a file,
// the compare window appends every node of its tree with its status, the rows its list shows
// with their colours and each view's columns and sort key as it closes, and a compare lister
// appends its rows. Fields end with a NUL byte; names are written as their bytes.
#pragma once

#include <QColor>

#include <cstdint>
#include <vector>

namespace qm {

class TCompareItem;
class TCompareRootItem;

struct TCompareViewDump {
    int View;
    int32_t SortKey;
    std::vector<int32_t> Columns; // the stored array form
};

struct TCompareRowDump {
    TCompareItem* Node;
    QColor Color; // invalid: the skin's text colour
};

// Whether a program check asked for the dump; the windows gather nothing for it otherwise.
bool CompareDumpAsked();
void WriteCompareWindow(TCompareRootItem* root, const std::vector<TCompareRowDump>& rows,
                        const std::vector<TCompareViewDump>& views);
void WriteCompareListerRows(int32_t mode, const std::vector<TCompareItem*>& rows);

} // namespace qm
