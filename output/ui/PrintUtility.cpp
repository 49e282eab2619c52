#include "output/ui/PrintUtility.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace qm {

QString TextForBox(const QFontMetrics& metrics, const QString& text, TBoxAlign align, int width) {
    // Only a text wider than its box is shortened. One exactly as wide prints whole, even
    // right-aligned (it then starts a unit before the box): digits are all as wide, so a
    // column as wide as its numbers would otherwise lose a digit of each.
    if (metrics.horizontalAdvance(text) <= width) return text;
    return metrics.elidedText(text, align == TBoxAlign::Right ? Qt::ElideLeft : Qt::ElideRight,
                              std::max(0, width));
}

void PrintTextInBox(QPainter& canvas, const QRect& box, const QString& whole, TBoxAlign align, bool white) {
    if (white) canvas.setBrush(Qt::white);
    if (box.isEmpty()) return;
    canvas.fillRect(box, canvas.brush());
    const QFontMetrics metrics = canvas.fontMetrics();
    const QString text = TextForBox(metrics, whole, align, box.width());
    if (text.isEmpty()) return;
    const int textWidth = metrics.horizontalAdvance(text);
    const int textHeight = metrics.height();
    int x = box.left();
    if (align == TBoxAlign::Center)
        x = box.left() + (box.width() - textWidth + 1) / 2;
    else if (align == TBoxAlign::Right)
        x = box.left() + box.width() - textWidth - 1;
    const int y = box.top() + (box.height() - textHeight + 1) / 2;
    // Most texts fit their box; clipping only the others (taller than the box, or a single
    // character wider than it) keeps the recorded pages small.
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
