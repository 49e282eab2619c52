// Paints the cells of an item list: percentage columns as a sky-blue bar over a light cell,
// framed in black; every other cell as the style paints it.
#pragma once

#include <QStyledItemDelegate>

namespace qm {

class TListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace qm
