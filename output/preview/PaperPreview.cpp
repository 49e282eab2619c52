/*
 * Draws a sheet of paper as a widget: a frame of BorderSize pixels, a shadow ShadowSize pixels
 * wide offset to the right and below, and the paper inside the frame, whose contents come from
 * OnPaint. The widget's size is the paper size plus these margins, so SetPaperSize, PaperRect,
 * PaperWidth and PaperHeight all rest on the same BorderSize and ShadowSize.
 * TKZRPaperPreviewOptions holds the colours, widths and popup menu, calls OnChange when they
 * change, and copies them onto a paper with ApplyTo.
 */
#include "output/preview/PaperPreview.h"

#include <QMenu>
#include <QPainter>
#include <QPalette>

#include <algorithm>

namespace qm {

TKZRPaperPreview::TKZRPaperPreview(QWidget* parent)
    : QWidget(parent), ShadowColor(palette().color(QPalette::Dark)) {
    // paintEvent fills every pixel (shadow, the background corners beside it, the frame and the
    // paper), so Qt need not clear the widget before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetPaperSize(105, 148);
}

QRect TKZRPaperPreview::PaperRect() const {
    // The corners are inclusive, so the paper is w - 2 × BorderSize - ShadowSize wide, matching
    // PaperWidth. Example: width 120, border 2, shadow 3 gives x from 2 to 114, that is 113
    // pixels.
    return QRect(QPoint(BorderSize, BorderSize),
                 QPoint(width() - ShadowSize - BorderSize - 1, height() - ShadowSize - BorderSize - 1));
}

int TKZRPaperPreview::PaperWidth() const {
    return width() - 2 * BorderSize - ShadowSize;
}

int TKZRPaperPreview::PaperHeight() const {
    return height() - 2 * BorderSize - ShadowSize;
}

void TKZRPaperPreview::SetPaperSize(int width, int height) {
    // Negative sizes count as 0; the margins are always added, so the widget is never smaller than
    // border and shadow together.
    resize(std::max(0, width) + 2 * BorderSize + ShadowSize,
           std::max(0, height) + 2 * BorderSize + ShadowSize);
}

void TKZRPaperPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    const int s = ShadowSize;
    const QColor background = palette().color(backgroundRole());
    // The shadow strips begin ShadowSize from the top and left edges, and the corners they leave
    // free get the background colour, so the sheet seems to float.
    if (s > 0) {
        painter.fillRect(QRect(QPoint(w - s, s), QPoint(w - 1, h - 1)), ShadowColor);
        painter.fillRect(QRect(QPoint(s, h - s), QPoint(w - 1, h - 1)), ShadowColor);
        painter.fillRect(QRect(QPoint(w - s, 0), QPoint(w - 1, s - 1)), background);
        painter.fillRect(QRect(QPoint(0, h - s), QPoint(s - 1, h - 1)), background);
    }
    if (BorderSize > 0) {
        // The frame lies inside (0, 0)-(w - s, h - s), whatever its width.
        const QRect frame(0, 0, w - s, h - s);
        // The filled frame rectangle is then covered by the paper, leaving a ring BorderSize
        // pixels wide around it.
        for (int i = 0; i < BorderSize; ++i)
            painter.fillRect(frame.adjusted(i, i, -i, -i), BorderColor);
    }
    const QRect paper = PaperRect();
    painter.fillRect(paper, PaperColor);
    // The callback runs only when the paper has area, and its painter is clipped to the paper, so
    // it cannot draw over the frame or shadow.
    if (OnPaint && paper.isValid()) {
        painter.setClipRect(paper);
        OnPaint(painter, paper);
    }
}

TKZRPaperPreviewOptions::TKZRPaperPreviewOptions() : FShadowColor(QPalette().color(QPalette::Dark)) {}

// OnChange is called only when the menu really changes.
void TKZRPaperPreviewOptions::SetPopupMenu(QMenu* value) {
    if (FPopupMenu == value) return;
    FPopupMenu = value;
    if (OnChange) OnChange();
}

void TKZRPaperPreviewOptions::Assign(const TKZRPaperPreviewOptions& other) {
    FBorderColor = other.FBorderColor;
    FBorderWidth = other.FBorderWidth;
    FCursor = other.FCursor;
    FDragCursor = other.FDragCursor;
    FPaperColor = other.FPaperColor;
    FPopupMenu = other.FPopupMenu;
    FShadowColor = other.FShadowColor;
    FShadowWidth = other.FShadowWidth;
    // OnChange is called once for the whole copy, not once per field.
    if (OnChange) OnChange();
}

void TKZRPaperPreviewOptions::ApplyTo(TKZRPaperPreview& paper) const {
    paper.PaperColor = FPaperColor;
    paper.BorderColor = FBorderColor;
    paper.BorderSize = std::max(0, FBorderWidth);
    paper.ShadowColor = FShadowColor;
    paper.ShadowSize = std::max(0, FShadowWidth);
    // With a menu set, Qt emits customContextMenuRequested instead of sending a context-menu
    // event, so the owner can show the menu.
    paper.setContextMenuPolicy(FPopupMenu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    // The widget keeps its size, so a new border or shadow width changes the paper area until
    // SetPaperSize is called again.
    paper.update();
}

} // namespace qm
