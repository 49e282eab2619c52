// A one-line label for a path: it keeps the whole text but paints it shortened in the middle
// to the width it is given, so a long path never widens its dialog. Always plain text, since
// the path comes from the disk.
#pragma once

#include <QLabel>

namespace qm {

class TElidedLabel : public QLabel {
    Q_OBJECT
  public:
    explicit TElidedLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace qm
