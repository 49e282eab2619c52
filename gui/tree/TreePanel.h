// The panel around the exploration tree: a caption bar "Tree View" with a close button over
// the widget it holds. Closing hides the panel and tells the owner, which unchecks the
// Tree View command.
#pragma once

#include <QFrame>

class QToolButton;
class QVBoxLayout;

namespace qm {

class TTreePanel : public QFrame {
    Q_OBJECT
  public:
    explicit TTreePanel(QWidget* parent = nullptr);

    // The panel takes content over (it becomes its child) below the caption; null removes it.
    void SetContent(QWidget* content);
    QWidget* Content() const { return FContent; }
    QToolButton* CloseButton() const { return FCloseButton; }

  signals:
    void Closed();

  private:
    QVBoxLayout* FLayout;
    QToolButton* FCloseButton;
    QWidget* FContent = nullptr;
};

} // namespace qm
