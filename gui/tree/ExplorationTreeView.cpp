#include "gui/tree/ExplorationTreeView.h"

#include "gui/list/RowSpotsTestDump.h"
#include "gui/tree/ExplorationTreeDelegate.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace qm {

TExplorationTreeView::TExplorationTreeView(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("TreeView"));
    setItemDelegate(new TExplorationTreeDelegate(this));
    setHeaderHidden(true);
    // The top row (the root) has no expand button or lines of its own; its children do.
    setRootIsDecorated(false);
    setIndentation(19);
    setUniformRowHeights(true);
    setAnimated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // The selected node stays as visible as with the focus.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
    setPalette(colours);
    // The view lists a folder on opening only when the row is laid out already; an opening
    // asked for before the first layout lists it here.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& node) {
        if (model() && model()->canFetchMore(node)) model()->fetchMore(node);
    });
    // The timer runs also while the pointer rests, when no drag move arrives.
    FHoverTimer.setSingleShot(true);
    FHoverTimer.setInterval(HoverExpandDelay);
    connect(&FHoverTimer, &QTimer::timeout, this, &TExplorationTreeView::ExpandHoveredNode);
}

void TExplorationTreeView::SetDragHovering(bool hovering) {
    FDragHovering = hovering;
    if (hovering) return;
    FHoveredNode = QPersistentModelIndex();
    FHoverTimer.stop();
}

void TExplorationTreeView::HoverNode(const QModelIndex& node) {
    if (node == FHoveredNode && node.isValid()) return;
    FHoveredNode = node;
    if (node.isValid())
        FHoverTimer.start();
    else
        FHoverTimer.stop();
}

void TExplorationTreeView::ExpandHoveredNode() {
    if (!FDragHovering || !FHoveredNode.isValid() || isExpanded(FHoveredNode)) return;
    if (model() && model()->hasChildren(FHoveredNode)) expand(FHoveredNode);
}

bool TExplorationTreeView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // Triggers that would not edit anyway go to the view as they are (it hands them to the
    // delegate); the hook is asked only when editing would start.
    const bool wouldEdit = trigger == QAbstractItemView::AllEditTriggers || (editTriggers() & trigger);
    if (wouldEdit && (!FCanEdit || !index.isValid() || !FCanEdit(index))) return false;
    return QTreeView::edit(index, trigger, event);
}

void TExplorationTreeView::keyPressEvent(QKeyEvent* event) {
    if (state() == QAbstractItemView::EditingState) {
        QTreeView::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Delete:
        emit DeletePressed(currentIndex(), event->modifiers() == Qt::ShiftModifier);
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit EnterPressed(currentIndex());
        event->accept();
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

void TExplorationTreeView::contextMenuEvent(QContextMenuEvent* event) {
    QModelIndex node;
    QPoint where = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        node = indexAt(event->pos());
    } else {
        node = currentIndex();
        where = viewport()->mapToGlobal(visualRect(node).center());
    }
    if (node.isValid()) setCurrentIndex(node);
    emit ContextMenuAt(node, where);
    event->accept();
}

void TExplorationTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPersistentModelIndex node = indexAt(event->position().toPoint());
    QTreeView::mouseDoubleClickEvent(event);
    if (node.isValid()) emit NodeDoubleClicked(node);
}

void TExplorationTreeView::paintEvent(QPaintEvent* event) {
    QTreeView::paintEvent(event);
    WriteRowSpotsIfAsked(*this, QStringLiteral("tree"));
}

} // namespace qm
