/*
 * A list widget that reports internal drags as LineDropped(from, to): the press position fixes the
 * dragged line, the AcceptsDrop callback vets each move and drop, and the widget never moves an
 * item itself.
 */
#include "gui/columns/ColumnCheckList.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMouseEvent>

namespace qm {

ColumnCheckList::ColumnCheckList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Internal moves: Qt never removes the dragged line itself, the drop handler moves it.
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

int ColumnCheckList::LineAt(const QPoint& point) const {
    const int row = indexAt(point).row();
    // A point on no line maps to count(), one past the last line.
    return row >= 0 ? row : count(); // below the last line
}

bool ColumnCheckList::Accepts(QDropEvent* event) const {
    // Drags from other widgets, or any drag while AcceptsDrop is unset, are refused.
    if (event->source() != this || !AcceptsDrop) return false;
    return AcceptsDrop(LineAt(DragPoint), LineAt(event->position().toPoint()));
}

void ColumnCheckList::mousePressEvent(QMouseEvent* event) {
    // Kept because the move and drop handlers find the dragged line from this point.
    DragPoint = event->position().toPoint();
    QListWidget::mousePressEvent(event);
}

void ColumnCheckList::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() == this)
        event->acceptProposedAction();
    else
        event->ignore();
}

void ColumnCheckList::dragMoveEvent(QDragMoveEvent* event) {
    QListWidget::dragMoveEvent(event); // autoscroll and the drop indicator
    if (Accepts(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ColumnCheckList::dropEvent(QDropEvent* event) {
    if (!Accepts(event)) {
        event->ignore();
        return;
    }
    const int from = LineAt(DragPoint);
    const int to = LineAt(event->position().toPoint());
    // IgnoreAction stops Qt from removing the source item; the receiver of LineDropped rebuilds
    // the lines.
    event->setDropAction(Qt::IgnoreAction); // the page moves the line, not Qt
    event->accept();
    emit LineDropped(from, to);
}

} // namespace qm
