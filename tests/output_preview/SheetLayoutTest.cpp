/*
 * Checks LayOutSheet, which turns a printer page and a zoom state into a sheet rectangle and a
 * scroll area. At 100% the paper keeps its physical size, fit-to-page sizes it to the client side
 * that limits, and zero sizes or resolutions still give a paper at least one pixel wide. A4()
 * builds the input and PaperWidth() strips the borders and shadow from the sheet.
 */
#include "output/preview/SheetLayout.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

// An A4 page on a 600 dpi printer (4961 x 7016 pixels), shown on a 96 dpi screen.
TSheetLayoutInput A4(TZoomState state, QSize client) {
    TSheetLayoutInput in;
    in.State = state;
    in.DevicePage = QSize(4961, 7016);
    in.ResolutionX = in.ResolutionY = 600;
    in.Client = client;
    return in;
}

// The sheet counts a border on both sides and one shadow, so removing them leaves the paper alone.
int PaperWidth(const TSheetLayout& layout, const TSheetLayoutInput& in) {
    return layout.Sheet.width() - 2 * in.BorderSize - in.ShadowSize;
}

TEST(SheetLayout, HundredPercentIsTheTrueSize) {
    const TSheetLayoutInput in = A4(TZoomState::zsZoomOther, QSize(500, 400));
    const TSheetLayout layout = LayOutSheet(in);
    // 4961 pixels at 600 dpi is 8.27 inches; at 96 dpi that is 4961 / 600 * 96 = 793.76, expected
    // as 794.
    EXPECT_EQ(PaperWidth(layout, in), 794);
    // A 794-pixel-wide A4 page is larger than the 500 x 400 client both ways, so both scroll flags
    // are set.
    EXPECT_TRUE(layout.Wider && layout.Taller);
    EXPECT_EQ(layout.Sheet.topLeft(), QPoint(10, 10));
    // The sheet sits 10 pixels in from the origin and the area adds that margin on every side, 20
    // in all per axis.
    EXPECT_EQ(layout.Area, layout.Sheet.size() + QSize(20, 20));
}

TEST(SheetLayout, FullPageFitsTheSideThatLimits) {
    // A tall window fits the width, a wide one the height; neither needs scrolling.
    TSheetLayoutInput tall = A4(TZoomState::zsZoomToFit, QSize(300, 900));
    TSheetLayout layout = LayOutSheet(tall);
    // Width 300 less the two 10-pixel margins leaves 280 for the whole sheet.
    EXPECT_EQ(layout.Sheet.width(), 280);
    EXPECT_FALSE(layout.Wider || layout.Taller);
    EXPECT_EQ(layout.Area, tall.Client);
    TSheetLayoutInput wide = A4(TZoomState::zsZoomToFit, QSize(900, 300));
    layout = LayOutSheet(wide);
    EXPECT_EQ(layout.Sheet.height(), 280);
    // The sheet is centred in the 880 pixels left after the margins, then shifted by the left
    // margin of 10.
    EXPECT_EQ(layout.Sheet.left(), (880 - layout.Sheet.width()) / 2 + 10);
    EXPECT_FALSE(layout.Wider || layout.Taller);
}

// Every zoom state with empty or one-sided pages and zero resolution; passing only needs
// LayOutSheet to return.
TEST(SheetLayout, NothingDividesByZero) {
    for (const QSize page : {QSize(0, 0), QSize(0, 100), QSize(100, 0)}) {
        for (const TZoomState state : {TZoomState::zsZoomOther, TZoomState::zsZoomToWidth,
                                       TZoomState::zsZoomToHeight, TZoomState::zsZoomToFit}) {
            TSheetLayoutInput in = A4(state, QSize(0, 0));
            in.DevicePage = page;
            in.ResolutionX = in.ResolutionY = 0;
            LayOutSheet(in);
        }
    }
    TSheetLayoutInput in = A4(TZoomState::zsZoomToFit, QSize(0, 0));
    // With a zero client the fitted paper still keeps at least one pixel.
    EXPECT_GE(PaperWidth(LayOutSheet(in), in), 1);
    in.State = TZoomState::zsZoomOther;
    // A zero horizontal resolution at a fixed zoom must not give an empty paper either.
    in.ResolutionX = 0;
    EXPECT_GE(PaperWidth(LayOutSheet(in), in), 1);
}

} // namespace
} // namespace qm
