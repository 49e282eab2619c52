// The tree view of an item list in report mode: passes drags, drops, keys and context clicks
// to the list window that owns it, which decides what they mean.
#pragma once

#include <QTreeView>

#include <functional>

namespace qm {

class TListTreeView : public QTreeView {
    Q_OBJECT
  public:
    explicit TListTreeView(QWidget* parent = nullptr);
    using QTreeView::edit;
    // Typed letters find the next row whose name (the first column) starts with them.
    void keyboardSearch(const QString& search) override;

    // Whether the cell may be edited now; editing starts only when it answers true.
    std::function<bool(const QModelIndex&)> OnCanEdit;
    // True when the key was handled.
    std::function<bool(QKeyEvent*)> OnKey;
    std::function<void(const QPoint&)> OnContextMenu;
    std::function<void(Qt::DropActions)> OnStartDrag;
    // Answers the action the drop would get at the point, Qt::IgnoreAction to refuse.
    std::function<Qt::DropAction(const QMimeData*, const QPoint&, Qt::DropActions, Qt::KeyboardModifiers,
                                 bool)>
        OnDragOver;
    std::function<void(const QMimeData*, const QPoint&, Qt::DropAction, bool)> OnDrop;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    bool AnswerDrag(QDropEvent* event);
};

} // namespace qm
