// The main window's list views: which columns each view starts with, which saved column
// array it uses, its first sort code, and which comparator answers a sort code in it. Sort
// codes are column id x 2, plus 1 for descending.
#pragma once

#include "engine/sorting/ItemCompare.h"

#include <cstdint>
#include <span>

namespace qm {

enum TMainView : int {
    kViewFileFolder = 0, // any ordinary folder
    kViewDrive = 1,      // the computer node: its drives
    kViewNormal = 2,     // network container and manual explorations
    kViewRoot = 3,       // the tree's root: the top items
    kViewLoad = 4,       // loaded explorations
};
constexpr int kMainViewCount = 5;
// Views 2 and 3 share one saved column array.
constexpr int kViewColumnArrayCount = 4;

struct TMainViewDefaults {
    const char* Caption;              // untranslated; becomes the column set's name
    std::span<const int32_t> Columns; // default column ids, in order
    int VisibleCount;                 // leading columns shown by default
    int ColumnArray;                  // index of the saved array ("Columns N")
    int SortCode;                     // sort code the view starts with
};

// The defaults of a view (0 to kMainViewCount - 1).
const TMainViewDefaults& MainViewDefaults(int view);

// The comparator that sorts the list for a sort code in a view. A code without a comparator
// of its own in that view gets the view's name order (the header still shows the chosen
// column). Never null for a valid view.
TItemCompare MainViewComparator(int view, int sortCode);

} // namespace qm
