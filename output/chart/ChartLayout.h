// Where every part of a chart goes when it is drawn into a rectangle: title, foot, legend,
// plot and back wall, axes, bars and pie slices. The drawing and the hit tests both work
// from this one layout, so a click always finds the bar the user sees.
#pragma once

#include "output/chart/ChartScale.h"

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

#include <vector>

namespace qm {

class TChart;

struct TBarShape {
    int Series = 0;
    int Point = 0;
    QRectF Rect; // front face
};

struct TSliceShape {
    int Point = 0;
    double StartAngle = 0; // degrees, counter-clockwise from three o'clock
    double SpanAngle = 0;
};

struct TLegendEntry {
    QColor Color;
    QString Text;
};

struct TCategoryLabel {
    QString Text;
    double Center = 0; // along the category axis
};

struct TChartLayout {
    QFont TitleFont;
    QFont TextFont;
    QRectF Bounds;
    QRectF TitleRect;
    QRectF FootRect;
    QRectF LegendRect;
    std::vector<TLegendEntry> Legend;
    double LegendLineHeight = 0;

    // Bars: the front plane of the plot, the depth of the 3D offset (0 in 2D), the scale
    // of the value axis and the category labels.
    bool HasBars = false;
    bool Horizontal = true;
    QRectF Plot;
    double Depth = 0;
    TChartScale Scale;
    std::vector<TCategoryLabel> Categories;
    std::vector<TBarShape> Bars;
    QRectF ValueAxisTitleRect;
    QRectF CategoryAxisTitleRect;

    // Pie: the room it and its marks have beside the legend, the top ellipse, its depth in 3D,
    // the index of the pie series and its slices.
    bool HasPie = false;
    int PieSeries = -1;
    QRectF PieArea;
    QRectF PieRect;
    double PieDepth = 0;
    std::vector<TSliceShape> Slices;
};

TChartLayout LayOutChart(const TChart& chart, const QRectF& bounds);

// The mark text of a point as its series shows it.
QString MarkText(const TChart& chart, int series, int point);

} // namespace qm
