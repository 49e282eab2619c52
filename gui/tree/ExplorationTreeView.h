// The exploration tree's widget: a tree view without lines at its top row, whose selection
// stays visible when it loses the focus, and which reports the keys and clicks the main
// window turns into commands. It shows whatever model it is given (the exploration tree
// model) and paints rows through TExplorationTreeDelegate.
#pragma once

#include <QPersistentModelIndex>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace qm {

class TExplorationTreeView : public QTreeView {
    Q_OBJECT
  public:
    explicit TExplorationTreeView(QWidget* parent = nullptr);
    using QTreeView::edit;

    // True while a node's name is being edited (keys then belong to the editor).
    bool IsEditingLabel() const { return state() == QAbstractItemView::EditingState; }

    // Whether a row's name may be edited now; without a hook nothing is edited.
    void SetCanEdit(std::function<bool(const QModelIndex&)> canEdit) { FCanEdit = std::move(canEdit); }
    // Set by the window while a drag hovers over the tree; ending it forgets the hovered node.
    void SetDragHovering(bool hovering);
    bool DragHovering() const { return FDragHovering; }
    // The node under a drag that hovers over the tree (none: no node there). A collapsed node
    // with children that stays hovered for HoverExpandDelay opens, so that the drag can reach
    // the folders inside it.
    void HoverNode(const QModelIndex& node);
    static constexpr int HoverExpandDelay = 1000; // milliseconds

  signals:
    // Delete on the current row; shiftOnly: Shift and no other modifier was held.
    void DeletePressed(const QModelIndex& node, bool shiftOnly);
    void EnterPressed(const QModelIndex& node);
    // After a right click (or the menu key) selected the node; globalPos: where the menu goes.
    void ContextMenuAt(const QModelIndex& node, const QPoint& globalPos);
    // After the view's own expanding or collapsing of the double-clicked node.
    void NodeDoubleClicked(const QModelIndex& node);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void ExpandHoveredNode();

    std::function<bool(const QModelIndex&)> FCanEdit;
    bool FDragHovering = false;
    QPersistentModelIndex FHoveredNode;
    QTimer FHoverTimer;
};

} // namespace qm
