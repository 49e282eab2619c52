/*
 * Reserves kStateImageWidth pixels at the left of each row whose model returns
 * kTreeStateImageRole, draws a star there, and hands the rest of the cell to QStyledItemDelegate.
 * paint, sizeHint and updateEditorGeometry all use the same test on that role, so the drawn row,
 * its width and the rename editor agree about the strip. Star builds the outline as a closed
 * ten-corner path.
 */
#include "gui/tree/ExplorationTreeDelegate.h"

#include "gui/tree/ExplorationTreeModel.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace qm {

namespace {

// A five-pointed star inside a square of the given side, centred on the point.
QPainterPath Star(QPointF centre, double side) {
    // Even corners are the tips on the outer radius and odd corners the notches at 0.45 of it: a
    // side of 12 gives 6 and 2.7.
    const double outer = side / 2.0;
    const double inner = outer * 0.45;
    QPainterPath path;
    for (int corner = 0; corner < 10; ++corner) {
        const double radius = corner % 2 == 0 ? outer : inner;
        // The path starts straight up at -pi/2, because y grows downward, and steps 36 degrees, so
        // ten corners close the circle.
        const double angle = -std::numbers::pi / 2 + corner * std::numbers::pi / 5;
        // The whole star sits 5% of the side below the centre, 0.6 pixels for a side of 12.
        const QPointF point(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle) + side * 0.05);
        if (corner == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// The option with the state image's room taken from the left of the cell.
QStyleOptionViewItem WithoutStateImage(const QStyleOptionViewItem& option, const QModelIndex& index) {
    QStyleOptionViewItem rest = option;
    if (index.data(kTreeStateImageRole).isValid())
        rest.rect.setLeft(rest.rect.left() + TExplorationTreeDelegate::kStateImageWidth);
    return rest;
}

} // namespace

void TExplorationTreeDelegate::PaintStateImage(QPainter* painter, const QRect& box, int state) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Two pixels are left on each side of the shorter edge: a 16 by 20 box gives a 12-pixel star.
    const QPainterPath star = Star(QRectF(box).center(), std::min(box.width(), box.height()) - 4.0);
    painter->setPen(QPen(QColor(0x8A, 0x5A, 0x00), 1.0));
    // State 1 is filled amber and any other value white. save and restore leave the painter as the
    // base paint expects it.
    painter->setBrush(state == 1 ? QColor(0xF2, 0xB8, 0x1C) : QColor(Qt::white));
    painter->drawPath(star);
    painter->restore();
}

void TExplorationTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    QStyleOptionViewItem rest = WithoutStateImage(option, index);
    if (const QVariant state = index.data(kTreeStateImageRole); state.isValid()) {
        // The box is taken from the original rect, not from rest, so the star fills exactly the
        // strip removed from rest.
        const QRect box(option.rect.left(), option.rect.top(), kStateImageWidth, option.rect.height());
        PaintStateImage(painter, box, state.toInt());
    }
    // The selected folder shows its open icon, as an expanded one does.
    if (rest.state & QStyle::State_Selected) rest.state |= QStyle::State_Open;
    QStyledItemDelegate::paint(painter, rest, index);
}

QSize TExplorationTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Without the extra width the text would be squeezed by the strip that paint takes off.
    if (index.data(kTreeStateImageRole).isValid()) size.rwidth() += kStateImageWidth;
    return size;
}

void TExplorationTreeDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                    const QModelIndex& index) const {
    // The editor gets the narrowed rect, so it never covers the star.
    QStyledItemDelegate::updateEditorGeometry(editor, WithoutStateImage(option, index), index);
}

} // namespace qm
