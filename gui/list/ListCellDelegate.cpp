#include "gui/list/ListCellDelegate.h"

#include "gui/list/ItemListRoles.h"

#include <QPainter>

#include <cmath>

namespace qm {

void TListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    const QVariant percent = index.data(kPercentRole);
    if (!percent.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect cell = option.rect;
    painter->save();
    const bool banded = index.data(kBandedRole).toBool();
    painter->fillRect(cell, banded ? QColor(0xE0, 0xE0, 0xE0) : QColor(0xF0, 0xF0, 0xF0));
    const double share = std::min(std::fabs(percent.toDouble()), 100.0);
    const int width = static_cast<int>(cell.width() * share / 100.0);
    painter->fillRect(QRect(cell.left(), cell.top(), width, cell.height()), QColor(0xA6, 0xCA, 0xF0));
    painter->setPen(Qt::black);
    painter->drawRect(cell.adjusted(0, 0, -1, -1));
    painter->restore();
    // The text goes over the bar.
    QStyleOptionViewItem text = option;
    text.backgroundBrush = Qt::NoBrush;
    text.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, text, index);
}

} // namespace qm
