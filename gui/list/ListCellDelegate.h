// Paints the cells of an item list: percentage columns as a bar in the skin's highlight colour
// on a light track, with the number over it (in the highlighted text colour where it lies on
// the bar); every other cell as the style paints it.
#pragma once

#include <QStyledItemDelegate>

namespace qm {

class TListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The bar's width in a track this wide: a share that is not zero is never thinner than
    // kMinimumBar pixels, so a small value still shows at a glance.
    static int BarWidth(int trackWidth, double percent);
    static constexpr int kMinimumBar = 3;
};

} // namespace qm
