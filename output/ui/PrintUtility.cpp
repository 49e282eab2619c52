#include "output/ui/PrintUtility.h"

#include <QFontMetrics>
#include <QPainter>

namespace qm {

void PrintTextInBox(QPainter& canvas, const QRect& box, const QString& text, TBoxAlign align, bool white) {
    if (white) canvas.setBrush(Qt::white);
    if (box.isEmpty()) return;
    canvas.fillRect(box, canvas.brush());
    if (text.isEmpty()) return;
    const QFontMetrics metrics = canvas.fontMetrics();
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = metrics.height();
    int x = box.left();
    if (align == TBoxAlign::Center)
        x = box.left() + (box.width() - textWidth + 1) / 2;
    else if (align == TBoxAlign::Right)
        x = box.left() + box.width() - textWidth - 1;
    const int y = box.top() + (box.height() - textHeight + 1) / 2;
    // Most texts fit their box; clipping only the others keeps the recorded pages small.
    const bool fits = x >= box.left() && x + textWidth <= box.left() + box.width() && y >= box.top() &&
                      y + textHeight <= box.top() + box.height();
    if (fits) {
        canvas.drawText(QPoint(x, y + metrics.ascent()), text);
        return;
    }
    canvas.save();
    canvas.setClipRect(box, Qt::IntersectClip);
    canvas.drawText(QPoint(x, y + metrics.ascent()), text);
    canvas.restore();
}

} // namespace qm
