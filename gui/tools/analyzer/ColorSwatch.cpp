/*
 * Paints a framed colour box with its caption to the right, vertically centred, and emits Clicked
 * when a left-button release lands inside the widget; SetColor stores the colour and schedules a
 * repaint.
 */
#include "gui/tools/analyzer/ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

namespace qm {

namespace {

constexpr int kBoxWidth = 28;
constexpr int kBoxHeight = 16;
constexpr int kGap = 6;

} // namespace

TColorSwatch::TColorSwatch(const QString& caption, QWidget* parent) : QWidget(parent), FCaption(caption) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TColorSwatch::SetColor(const QColor& color) {
    FColor = color;
    update();
}

QSize TColorSwatch::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // The width is box, gap, caption advance and 2 spare pixels, so a caption 50 pixels wide gives
    // 86. The height is the taller of box and font, plus 4.
    return {kBoxWidth + kGap + metrics.horizontalAdvance(FCaption) + 2,
            std::max(kBoxHeight, metrics.height()) + 4};
}

void TColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The box starts at x 1 and is centred vertically in whatever height the layout gives.
    const QRect box(1, (height() - kBoxHeight) / 2, kBoxWidth, kBoxHeight);
    painter.fillRect(box, FColor);
    painter.setPen(palette().color(QPalette::WindowText));
    // Shrinking by one pixel keeps the outline's right and bottom edges on the filled box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const QRect text(box.right() + kGap, 0, width() - box.right() - kGap, height());
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, FCaption);
}

void TColorSwatch::mouseReleaseEvent(QMouseEvent* event) {
    // A release outside the widget, after a press that was dragged off, emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Clicked();
}

} // namespace qm
