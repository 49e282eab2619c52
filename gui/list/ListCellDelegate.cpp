#include "gui/list/ListCellDelegate.h"

#include "gui/list/ItemListRoles.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qm {

int TListCellDelegate::BarWidth(int trackWidth, double percent) {
    const double share = std::min(std::fabs(percent), 100.0);
    if (!(share > 0.0) || trackWidth <= 0) return 0;
    const int width = static_cast<int>(std::lround(trackWidth * share / 100.0));
    return std::clamp(width, std::min(kMinimumBar, trackWidth), trackWidth);
}

void TListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QVariant percent = index.data(kPercentRole);
    if (!percent.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect cell = option.rect;
    const QPalette& palette = option.palette;
    painter->save();
    const bool banded = index.data(kBandedRole).toBool();
    painter->fillRect(cell, banded ? QColor(0xE0, 0xE0, 0xE0) : palette.color(QPalette::Base));
    // The track keeps a margin inside the cell, so rows stay apart without frames.
    const QRect track = cell.adjusted(2, 2, -2, -2);
    painter->fillRect(track, palette.color(QPalette::Midlight));
    const QRect bar(track.left(), track.top(), BarWidth(track.width(), percent.toDouble()), track.height());
    painter->fillRect(bar, palette.color(QPalette::Highlight));

    // The number goes over the bar: in the bar's text colour where it lies on the bar, in the
    // plain text colour elsewhere. It is drawn here rather than by the style, whose cell
    // background (the sorted column's shade) would cover the bar.
    const QRect textBox = cell.adjusted(4, 0, -4, 0);
    const QString number = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                         Qt::ElideRight, textBox.width());
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    const int flags = alignment.isValid() ? int(alignment.value<Qt::Alignment>()) : int(Qt::AlignHCenter);
    painter->setFont(option.font);
    const auto drawNumber = [&](const QRect& clip, QPalette::ColorRole role) {
        if (clip.width() <= 0) return;
        painter->setClipRect(clip);
        painter->setPen(palette.color(role));
        painter->drawText(textBox, (flags & ~Qt::AlignVertical_Mask) | Qt::AlignVCenter, number);
    };
    const int split = bar.width() > 0 ? bar.right() + 1 : cell.left();
    drawNumber(QRect(cell.left(), cell.top(), split - cell.left(), cell.height()), QPalette::HighlightedText);
    drawNumber(QRect(split, cell.top(), cell.right() + 1 - split, cell.height()), QPalette::Text);
    painter->restore();
}

} // namespace qm
