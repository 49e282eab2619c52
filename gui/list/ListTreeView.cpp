/*
 * A QTreeView that keeps no policy of its own: editing, keys, context clicks, drag starts, drag
 * hovering and drops are each handed to an optional std::function hook set by the list window.
 * Without a hook, editing and keys fall back to QTreeView, while context menus, drag starts and
 * drops do nothing.
 */
#include "gui/list/ListTreeView.h"

#include "gui/list/RowSpotsTestDump.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>

namespace qm {

TListTreeView::TListTreeView(QWidget* parent) : QTreeView(parent) {}

void TListTreeView::keyboardSearch(const QString& search) {
    // The base search matches in the current index's column, so the current cell is moved to the
    // name column first; NoUpdate leaves the selection as it is.
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.column() != 0)
        selectionModel()->setCurrentIndex(current.siblingAtColumn(0), QItemSelectionModel::NoUpdate);
    QTreeView::keyboardSearch(search);
}

bool TListTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (OnCanEdit && !OnCanEdit(index)) return false;
    return QTreeView::edit(index, trigger, event);
}

void TListTreeView::keyPressEvent(QKeyEvent* event) {
    // While an editor is open keys go straight to it; otherwise a hook answering true swallows the
    // key and the base never sees it.
    if (state() != EditingState && OnKey && OnKey(event)) return;
    QTreeView::keyPressEvent(event);
}

void TListTreeView::contextMenuEvent(QContextMenuEvent* event) {
    // Accepted here so the event does not travel on to the parent widget, even when no hook is
    // set.
    event->accept();
    if (OnContextMenu) OnContextMenu(event->pos());
}

void TListTreeView::startDrag(Qt::DropActions supportedActions) {
    if (OnStartDrag) OnStartDrag(supportedActions);
}

// A drag that started in this very view is told apart from one from another window.
bool TListTreeView::AnswerDrag(QDropEvent* event) {
    const bool fromHere = event->source() == this;
    // Without an OnDragOver hook every drag is refused.
    const Qt::DropAction action = OnDragOver
                                      ? OnDragOver(event->mimeData(), event->position().toPoint(),
                                                   event->possibleActions(), event->modifiers(), fromHere)
                                      : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return false;
    }
    event->setDropAction(action);
    event->accept();
    return true;
}

void TListTreeView::dragEnterEvent(QDragEnterEvent* event) {
    // Entering is always allowed so that moving over a folder row is asked again.
    AnswerDrag(event);
    event->accept();
}

void TListTreeView::dragMoveEvent(QDragMoveEvent* event) {
    AnswerDrag(event);
}

void TListTreeView::dropEvent(QDropEvent* event) {
    if (!AnswerDrag(event)) return;
    if (OnDrop)
        OnDrop(event->mimeData(), event->position().toPoint(), event->dropAction(), event->source() == this);
}

void TListTreeView::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    WriteRowSpotsIfAsked(*this, QStringLiteral("list"));
}

} // namespace qm
