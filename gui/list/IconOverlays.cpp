/*
 * Chooses a mark for an item's icon, either an unreadable folder or a link, and paints it over
 * copies of the icon's normal pixmaps. OverlayOf decides the mark, and UnreadableTip gives the
 * read-error text for the same case. OverlaidIcon paints through WithOverlay, which scales the
 * painter so both painters draw in icon units, whatever the pixmap's pixel size.
 */
#include "gui/list/IconOverlays.h"

#include "core/items/FolderItem.h"
#include "core/scanning/UnreadableFolders.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qm {

namespace {

// A red disc with a white bar, filling the lower right part of the icon.
void PaintUnreadable(QPainter& painter, int size) {
    // The disc is 60% of the side and anchored at the bottom-right corner: at size 16 it is 9.6
    // units wide and starts at 6.4.
    const double side = size * 0.6;
    const QRectF disc(size - side, size - side, side, side);
    painter.setPen(QPen(Qt::white, 1.0));
    painter.setBrush(QColor(0xD0, 0x10, 0x10));
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    // The bar is 18% of the disc thick and 56% of it wide, starting 22% in, so it sits centred (22
    // + 56 + 22 = 100).
    const double bar = side * 0.18;
    painter.fillRect(QRectF(disc.left() + side * 0.22, disc.center().y() - bar / 2, side * 0.56, bar),
                     Qt::white);
}

// A white box with a dark bent arrow, in the lower left corner of the icon.
void PaintLink(QPainter& painter, int size) {
    const double side = size * 0.55;
    const QRectF box(0.5, size - side - 0.5, side, side);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.0));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    // The arrow is measured in sixths of the box side. Its curve rises from the lower left to two
    // sixths below the top, where the triangular head points right.
    const double unit = side / 6.0;
    QPainterPath arrow;
    arrow.moveTo(box.left() + unit, box.bottom() - unit);
    arrow.quadTo(box.left() + unit, box.top() + 2 * unit, box.right() - 1.5 * unit, box.top() + 2 * unit);
    painter.setBrush(Qt::NoBrush);
    // The pen is at least one unit wide, so the arrow still shows on small icons.
    painter.setPen(QPen(QColor(0x20, 0x40, 0xA0), std::max(1.0, unit * 0.9)));
    painter.drawPath(arrow);
    QPainterPath head;
    head.moveTo(box.right() - 0.5 * unit, box.top() + 2 * unit);
    head.lineTo(box.right() - 2.2 * unit, box.top() + 0.6 * unit);
    head.lineTo(box.right() - 2.2 * unit, box.top() + 3.4 * unit);
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x20, 0x40, 0xA0));
    painter.drawPath(head);
}

QPixmap WithOverlay(QPixmap pixmap, IconOverlay overlay, int size) {
    if (pixmap.isNull()) return pixmap;
    const qreal ratio = pixmap.devicePixelRatio();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps icon units onto the pixmap. The painter already works in device-independent pixels, so
    // a 32-pixel pixmap at ratio 2 for size 16 scales by 1, while a 24-pixel pixmap at ratio 1
    // scales by 1.5.
    painter.scale(pixmap.width() / (size * ratio), pixmap.height() / (size * ratio));
    if (overlay == IconOverlay::Unreadable)
        PaintUnreadable(painter, size);
    else
        PaintLink(painter, size);
    return pixmap;
}

} // namespace

IconOverlay OverlayOf(const TItem* item) {
    if (!item) return IconOverlay::None;
    // The read error is checked first, so an unreadable folder that is also a link shows only the
    // unreadable mark.
    if (item->IsFolder() && static_cast<const TFolderItem*>(item)->GetReadError() != 0)
        return IconOverlay::Unreadable;
    if (item->IsLink()) return IconOverlay::Link;
    return IconOverlay::None;
}

QVariant UnreadableTip(const TItem* item) {
    if (OverlayOf(item) != IconOverlay::Unreadable) return {};
    // The cast holds because Unreadable is returned only for folders.
    return ReadErrorText(static_cast<const TFolderItem*>(item)->GetReadError());
}

QIcon OverlaidIcon(const QIcon& icon, IconOverlay overlay, int size) {
    // A null icon, or no mark, returns the icon unchanged.
    if (icon.isNull() || overlay == IconOverlay::None) return icon;
    // Disabled and selected forms are derived from these by the style, mark included.
    QIcon marked(WithOverlay(icon.pixmap(size, QIcon::Normal, QIcon::Off), overlay, size));
    marked.addPixmap(WithOverlay(icon.pixmap(size, QIcon::Normal, QIcon::On), overlay, size), QIcon::Normal,
                     QIcon::On);
    return marked;
}

} // namespace qm
