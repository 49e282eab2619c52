// The chart component: a model (titles, foot, axis titles, background, legend, 3D switch and
// series) and the one drawing of it on any QPainter, so the screen, the printer, images and
// metafiles show the same picture. Hit tests use the same layout as the drawing.
#pragma once

#include "output/chart/ChartSeries.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

namespace qm {

// The point under the mouse: indices of the series and of its point, -1 when none.
struct TChartHit {
    int Series = -1;
    int Point = -1;
    bool IsValid() const { return Series >= 0 && Point >= 0; }
};

// A spot inside a drawn bar or slice: where a click reaches that point of that series.
struct TChartSpot {
    int Series = -1;
    int Point = -1;
    QPointF At;
};

class TChart {
  public:
    TChart();
    ~TChart();
    TChart(const TChart&) = delete;
    TChart& operator=(const TChart&) = delete;

    // The series are owned by the chart and stay at their index until ClearSeries.
    TChartSeries& AddSeries(TChartSeriesKind kind, const QString& title = QString());
    int SeriesCount() const { return static_cast<int>(FSeries.size()); }
    TChartSeries& Series(int index) { return *FSeries[static_cast<size_t>(index)]; }
    const TChartSeries& Series(int index) const { return *FSeries[static_cast<size_t>(index)]; }
    void ClearSeries() { FSeries.clear(); }

    // Draws the whole chart into bounds (device coordinates of the painter).
    void Draw(QPainter& painter, const QRectF& bounds) const;
    // The bar or slice at point when the chart is drawn into bounds.
    TChartHit HitTest(const QPointF& point, const QRectF& bounds) const;
    // A spot inside every bar and every slice wider than nothing, when drawn into bounds.
    std::vector<TChartSpot> Spots(const QRectF& bounds) const;

    QStringList Title;
    QColor TitleColor = Qt::blue;
    QString Foot;
    Qt::Alignment FootAlignment = Qt::AlignHCenter;
    QString BottomAxisTitle;
    QString LeftAxisTitle;
    QColor BackColor = QColor(0xC0, 0xC0, 0xC0);
    bool GradientVisible = true;
    // The gradient runs from white at the top to this colour at the bottom.
    QColor GradientEndColor = QColor(0xC0, 0xC0, 0xC0);
    QColor BackWallColor = Qt::white;
    bool LegendVisible = true;
    bool View3D = false;

  private:
    std::vector<std::unique_ptr<TChartSeries>> FSeries;
};

} // namespace qm
