// Paints the rows of the exploration tree: a favourite's state image (a filled star when it
// is explored at start-up, a hollow one when not) left of the folder's icon, and the open
// folder icon on the selected row as on an expanded one.
#pragma once

#include <QStyledItemDelegate>

namespace qm {

class TExplorationTreeDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // The width the state images take left of the icon.
    static constexpr int kStateImageWidth = 16;
    // Draws state image 1 (auto-explore on) or 2 (off) centred in the box.
    static void PaintStateImage(QPainter* painter, const QRect& box, int state);
};

} // namespace qm
