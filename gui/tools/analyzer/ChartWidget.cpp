#include "gui/tools/analyzer/ChartWidget.h"

#include "output/chart/Chart.h"

#include <QMouseEvent>
#include <QPainter>

namespace qm {

TChartWidget::TChartWidget(const TChart& chart, QWidget* parent) : QWidget(parent), FChart(chart) {
    setMinimumSize(200, 150);
}

void TChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FChart.Draw(painter, QRectF(rect()));
}

void TChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    const TChartHit hit = FChart.HitTest(event->position(), QRectF(rect()));
    if (hit.IsValid()) emit ClickSeries(hit.Series, hit.Point, event->button());
}

} // namespace qm
