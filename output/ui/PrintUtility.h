// Text in a box on a page: each routine fills the box with the canvas's brush and draws one
// line of text in it, clipped to the box and centred vertically. The list and chart printouts
// use them for every text they place. The box runs from (left, top) up to but not including
// (right, bottom); an empty box draws nothing. The text colour is the canvas pen's.
#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace qm {

enum class TBoxAlign { Left, Center, Right };

// The box from (left, top) to (right, bottom), empty when right <= left or bottom <= top.
inline QRect BoxRect(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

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
