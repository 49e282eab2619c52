// A colour swatch of the analyzer options: a box filled with its colour and a caption beside
// it. A click on either asks for another colour (Clicked); the owner decides what follows.
#pragma once

#include <QColor>
#include <QWidget>

namespace qm {

class TColorSwatch : public QWidget {
    Q_OBJECT
  public:
    TColorSwatch(const QString& caption, QWidget* parent = nullptr);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);
    QString Caption() const { return FCaption; }

    QSize sizeHint() const override;

  signals:
    void Clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QColor FColor = Qt::white;
    QString FCaption;
};

} // namespace qm
