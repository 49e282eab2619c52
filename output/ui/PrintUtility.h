// Text in a box on a page: each routine fills the box with the canvas's brush and draws one
// line of text in it, centred vertically. A text wider than the box is shortened with an
// ellipsis, never cut: a number that lost its leading digits would read as another number.
// Whatever still does not fit (a text taller than the box) is clipped to it. The list and
// chart printouts use them for every text they place. The box runs from (left, top) up to
// but not including (right, bottom); an empty box draws nothing. The text colour is the
// canvas pen's.
#pragma once

#include <QRect>
#include <QString>

class QFontMetrics;
class QPainter;

namespace qm {

enum class TBoxAlign { Left, Center, Right };

// The box from (left, top) to (right, bottom), empty when right <= left or bottom <= top.
inline QRect BoxRect(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// The text as it is drawn in a box `width` wide: the whole text when it is no wider, else
// shortened with "…" on the side where it would be cut (the left of a right-aligned text, the
// right of the others), as a list on the screen shows it; empty when not even the ellipsis fits.
QString TextForBox(const QFontMetrics& metrics, const QString& text, TBoxAlign align, int width);

// The text in the box with the current brush; white first sets the brush to white.
void PrintTextInBox(QPainter& canvas, const QRect& box, const QString& text, TBoxAlign align, bool white);

inline void PrintTextCenterWhite(QPainter& canvas, const QRect& box, const QString& text) {
    PrintTextInBox(canvas, box, text, TBoxAlign::Center, true);
}
inline void PrintTextCenter(QPainter& canvas, const QRect& box, const QString& text) {
    PrintTextInBox(canvas, box, text, TBoxAlign::Center, false);
}
inline void PrintTextRightWhite(QPainter& canvas, const QRect& box, const QString& text) {
    PrintTextInBox(canvas, box, text, TBoxAlign::Right, true);
}
inline void PrintTextRight(QPainter& canvas, const QRect& box, const QString& text) {
    PrintTextInBox(canvas, box, text, TBoxAlign::Right, false);
}
inline void PrintTextLeftWhite(QPainter& canvas, const QRect& box, const QString& text) {
    PrintTextInBox(canvas, box, text, TBoxAlign::Left, true);
}
inline void PrintTextLeft(QPainter& canvas, const QRect& box, const QString& text) {
    PrintTextInBox(canvas, box, text, TBoxAlign::Left, false);
}

} // namespace qm
