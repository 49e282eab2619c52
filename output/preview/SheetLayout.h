// Where the sheet (the paper control, with its border and shadow) goes inside the preview's
// scrolling area for a zoom state: the size that shows the paper at the zoom, and its place,
// centred when it is smaller than the view and at the margin when larger. Window-free, so the
// arithmetic is tested on its own.
#pragma once

#include "output/preview/PrintPreview.h"

#include <QRect>
#include <QSize>

namespace qm {

struct TSheetLayoutInput {
    TZoomState State = TZoomState::zsZoomToFit;
    int Zoom = 100;
    QSize DevicePage;     // paper in printer pixels
    int ResolutionX = 96; // printer dots per inch
    int ResolutionY = 96;
    int ScreenDpiX = 96;
    int ScreenDpiY = 96;
    QSize Client;     // the view's visible area in pixels
    int MarginX = 10; // space around the sheet
    int MarginY = 10;
    int BorderSize = 1;
    int ShadowSize = 3;
};

struct TSheetLayout {
    QRect Sheet;         // the paper control's bounds in the scrolled area
    QSize Area;          // the scrolled area's size
    bool Wider = false;  // the sheet is wider than the view (it can be dragged sideways)
    bool Taller = false; // the sheet is taller than the view
};

TSheetLayout LayOutSheet(const TSheetLayoutInput& input);

} // namespace qm
