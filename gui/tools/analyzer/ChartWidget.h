// A widget that shows a chart of the chart component and reports clicks on its bars and
// slices with the mouse button. The chart is owned by the widget's user.
#pragma once

#include <QWidget>

namespace qm {

class TChart;

class TChartWidget : public QWidget {
    Q_OBJECT
  public:
    explicit TChartWidget(const TChart& chart, QWidget* parent = nullptr);

  signals:
    void ClickSeries(int series, int point, Qt::MouseButton button);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    const TChart& FChart;
};

} // namespace qm
