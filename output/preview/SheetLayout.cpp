/*
 * Computes where the sheet sits in the scrolled area. LayOutSheet picks the sheet's size from the
 * zoom state, and FromPaperWidth or FromPaperHeight derive the other side from the device page's
 * proportion. The sheet is then centred on each axis where it fits and pinned to the margin where
 * it overflows, and the area grows to hold it.
 */
#include "output/preview/SheetLayout.h"

#include <algorithm>

namespace qm {

namespace {

// The sheet's size for a paper width (fitting a width) or height (fitting a height); the
// other side follows the paper's proportion. Sizes never go below one pixel of paper.
QSize FromPaperWidth(int paperWidth, const TSheetLayoutInput& in, int frame) {
    paperWidth = std::max(1, paperWidth);
    const int paperHeight =
        std::max(1, MulDivRound(paperWidth, in.DevicePage.height(), in.DevicePage.width()));
    return {paperWidth + frame, paperHeight + frame};
}

QSize FromPaperHeight(int paperHeight, const TSheetLayoutInput& in, int frame) {
    paperHeight = std::max(1, paperHeight);
    const int paperWidth =
        std::max(1, MulDivRound(paperHeight, in.DevicePage.width(), in.DevicePage.height()));
    return {paperWidth + frame, paperHeight + frame};
}

} // namespace

TSheetLayout LayOutSheet(const TSheetLayoutInput& in) {
    TSheetLayout out;
    // The frame is added to the paper's pixels on both axes; with the defaults it is 2 * 1 + 3 =
    // 5.
    const int frame = 2 * in.BorderSize + in.ShadowSize;
    const int visibleWidth = std::max(1, in.Client.width() - 2 * in.MarginX);
    const int visibleHeight = std::max(1, in.Client.height() - 2 * in.MarginY);
    // Without a device page there is no proportion to keep, so the area takes the client size and
    // the sheet stays an empty rect.
    if (in.DevicePage.width() <= 0 || in.DevicePage.height() <= 0) {
        out.Area = in.Client;
        return out;
    }
    QSize sheet;
    switch (in.State) {
    case TZoomState::zsZoomOther:
        // The page is scaled from printer dots to screen dots at the zoom: 2480 pixels at 300 dpi,
        // 100 % and a 96 dpi screen give about 794, plus the frame.
        sheet = QSize(std::max(1, MulDivRound(in.DevicePage.width(), in.Zoom * in.ScreenDpiX,
                                              in.ResolutionX * 100)),
                      std::max(1, MulDivRound(in.DevicePage.height(), in.Zoom * in.ScreenDpiY,
                                              in.ResolutionY * 100))) +
                QSize(frame, frame);
        break;
    case TZoomState::zsZoomToWidth:
        sheet = FromPaperWidth(visibleWidth - frame, in, frame);
        break;
    case TZoomState::zsZoomToHeight:
        sheet = FromPaperHeight(visibleHeight - frame, in, frame);
        break;
    case TZoomState::zsZoomToFit: {
        // A view that is relatively taller than the paper is limited by its width. Example:
        // visible 780 x 580 gives 0.74 and A4 gives 1.41, so the height fits: 575 paper pixels
        // high, about 406 wide.
        const double viewRatio = double(visibleHeight) / visibleWidth;
        const double paperRatio = double(in.DevicePage.height()) / in.DevicePage.width();
        sheet = viewRatio > paperRatio ? FromPaperWidth(visibleWidth - frame, in, frame)
                                       : FromPaperHeight(visibleHeight - frame, in, frame);
        break;
    }
    }
    out.Wider = sheet.width() > visibleWidth;
    out.Taller = sheet.height() > visibleHeight;
    // That 411-wide sheet in 780 pixels starts at (780 - 411) / 2 + 10 = 194; an overflowing side
    // starts at the margin.
    const int left = out.Wider ? in.MarginX : (visibleWidth - sheet.width()) / 2 + in.MarginX;
    const int top = out.Taller ? in.MarginY : (visibleHeight - sheet.height()) / 2 + in.MarginY;
    out.Sheet = QRect(QPoint(left, top), sheet);
    out.Area = QSize(out.Wider ? sheet.width() + 2 * in.MarginX : in.Client.width(),
                     out.Taller ? sheet.height() + 2 * in.MarginY : in.Client.height());
    return out;
}

} // namespace qm
