// The check list of the columns page: a list widget whose lines the user reorders by dragging
// them within the list. It only reports the move (LineDropped); the page decides whether a
// line may move there and rebuilds the lines itself.
#pragma once

#include <QListWidget>

#include <functional>

namespace qm {

class ColumnCheckList : public QListWidget {
    Q_OBJECT
  public:
    explicit ColumnCheckList(QWidget* parent = nullptr);

    // Whether the line at `from` may be dropped on `to` (Count() or more past the end).
    std::function<bool(int from, int to)> AcceptsDrop;

    // Where the last mouse press in the list happened.
    QPoint DragPoint;

  signals:
    void LineDropped(int from, int to);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    int LineAt(const QPoint& point) const;
    bool Accepts(QDropEvent* event) const;
};

} // namespace qm
