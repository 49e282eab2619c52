#include "gui/tools/analyzer/ChartWidget.h"

#include "output/chart/Chart.h"
#include "platform/writes/FileReplacement.h"

#include <QFile>
#include <QMouseEvent>
#include <QPainter>

namespace qm {

namespace {

// A hook for the program checks: when QM_TEST_CHART_POINTS names a file, every chart that is
// painted replaces it with where its bars and slices are on the screen, so a script can click
// them as a user would. One line per spot, fields separated by tabs: the series, the point,
// the global x and y, the value and the label; the first line is "CHART" and the title lines.
void WriteSpotsIfAsked(const TChart& chart, const QWidget& view) {
    static const QString target = qEnvironmentVariable("QM_TEST_CHART_POINTS");
    if (target.isEmpty()) return;
    QByteArray text = "CHART\t" + chart.Title.join(QLatin1Char('\t')).toUtf8() + '\n';
    for (const TChartSpot& spot : chart.Spots(QRectF(view.rect()))) {
        const TChartPoint& point = chart.Series(spot.Series).Point(spot.Point);
        const QPoint global = view.mapToGlobal(spot.At.toPoint());
        text += QByteArray::number(spot.Series) + '\t' + QByteArray::number(spot.Point) + '\t' +
                QByteArray::number(global.x()) + '\t' + QByteArray::number(global.y()) + '\t' +
                QByteArray::number(static_cast<qlonglong>(point.Value)) + '\t' + point.Label.toUtf8() + '\n';
    }
    // Replaced whole, so a reader never sees half of it.
    ReplaceFileContents(QFile::encodeName(target).toStdString(), text.toStdString(), nullptr);
}

} // namespace

TChartWidget::TChartWidget(const TChart& chart, QWidget* parent) : QWidget(parent), FChart(chart) {
    setMinimumSize(200, 150);
}

void TChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    FChart.Draw(painter, QRectF(rect()));
    WriteSpotsIfAsked(FChart, *this);
}

void TChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    const TChartHit hit = FChart.HitTest(event->position(), QRectF(rect()));
    if (hit.IsValid()) emit ClickSeries(hit.Series, hit.Point, event->button());
}

} // namespace qm
