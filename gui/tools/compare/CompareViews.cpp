/*
 * Holds the fixed column sets of the compare views and the status colours, with no window code.
 * The two view sets are function-local statics built once on first use and returned by reference.
 * The lister set is built anew on each call, since its caption depends on the mode.
 */
#include "gui/tools/compare/CompareViews.h"

#include "engine/compare/CompareItem2.h"

namespace qm {

const TCompareColumnSet& CompareViewColumns(int view) {
    static const TCompareColumnSet kFolderView{"&File/Folder View",
                                               {200, 225, 201, 301, 226, 209, 309, 227, 210, 310, 228, 202,
                                                203, 303, 206, 306, 224, 324, 222, 322, 223, 323, 204, 304,
                                                205, 305, 208, 207, 216, 219, 319, 220, 320, 221, 321},
                                               12,
                                               450};
    static const TCompareColumnSet kRootView{"&Root View",
                                             {200, 225, 215, 315, 201, 301, 226, 209, 309, 227, 210, 310, 228,
                                              202, 212, 312, 213, 313, 214, 314, 217, 317, 218, 318, 208},
                                             14,
                                             400};
    // Any view value other than CompareView::Root, including unknown ones, gets the file/folder
    // set.
    return view == CompareView::Root ? kRootView : kFolderView;
}

// This is returned by value; the two modes differ only in caption, while ids, count and sort key
// are the same.
TCompareColumnSet CompareListerColumns(bool folders) {
    return {folders ? "&FolderLister" : "&FileLister",
            {200, 207, 225, 201, 301, 226, 209, 309, 227, 210, 310, 228, 202, 203, 303, 206, 306, 224,
             324, 222, 322, 223, 323, 204, 304, 205, 305, 208, 216, 219, 319, 220, 320, 221, 321},
            13,
            450};
}

QColor CompareStatusColor(uint8_t status) {
    switch (status) {
    case kStatusRemoved:
        return QColor(0xFF, 0x00, 0x00);
    case kStatusAdded:
        return QColor(0x00, 0x80, 0x00);
    case kStatusChanged:
        return QColor(0x00, 0x00, 0xFF);
    // Any other status yields an invalid QColor, which callers such as the tree model turn into no
    // foreground.
    default:
        return {};
    }
}

} // namespace qm
