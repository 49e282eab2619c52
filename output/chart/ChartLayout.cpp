/*
 * Computes the geometry of a chart for a rectangle without drawing anything. LayOutChart takes
 * room from the edges inward: the title from the top, the foot from the bottom and the legend from
 * the right. What remains goes to bars; only if no bars could be laid out does it go to a pie.
 * Each step reads and narrows the same area, so the order of calls decides which part gets room
 * first. The fonts chosen here are stored in the layout, and the painter draws with them, so the
 * measurements hold for the drawing.
 */
#include "output/chart/ChartLayout.h"

#include "output/chart/Chart.h"

#include <QFontMetricsF>

#include <algorithm>

namespace qm {

namespace {

// Gap in device pixels kept inside the bounds and between the parts.
constexpr double kMargin = 6;
// Width of the legend's colour box, which the painter draws 10 pixels square.
constexpr double kLegendBox = 10;
// Marks beyond this many slices could not be read anyway; the room for marks is measured on
// the first ones.
constexpr int kMaxPieMarks = 200;

// Every kind other than Pie is laid out as bars.
bool IsBar(const TChartSeries& series) {
    return series.Kind() != TChartSeriesKind::Pie;
}

// The legend lists the points of a pie or of a lone bar series (whose points carry their own
// colours), else the titles of the active series.
std::vector<TLegendEntry> LegendEntries(const TChart& chart, size_t fitting) {
    std::vector<TLegendEntry> entries;
    std::vector<int> active;
    for (int s = 0; s < chart.SeriesCount(); ++s)
        if (chart.Series(s).Active) active.push_back(s);
    // With exactly one active series, each of its points is an entry, up to fitting. With none the
    // legend is empty. With several there is one entry per series, not capped by fitting.
    if (active.size() == 1) {
        const TChartSeries& series = chart.Series(active.front());
        const int count = series.Count();
        // Horizontal bars put the first point at the bottom: list from the top down.
        const bool reversed = series.Kind() == TChartSeriesKind::HorizontalBar;
        for (int i = 0; i < count && size_t(i) < fitting; ++i) {
            // E.g. with 5 points, i = 0 lists point 4, the top bar.
            const int p = reversed ? count - 1 - i : i;
            // The text is the formatted value, two spaces, then the label.
            entries.push_back({series.PointColor(p), FormatChartValue(series.Point(p).Value) +
                                                         QStringLiteral("  ") + series.Point(p).Label});
        }
        return entries;
    }
    for (int s : active)
        entries.push_back({chart.Series(s).Color, chart.Series(s).Title});
    return entries;
}

void LayOutLegend(const TChart& chart, TChartLayout& layout, QRectF& area) {
    if (!chart.LegendVisible) return;
    // TextFont must already be set, as LayOutChart does before calling. E.g. an area 300 high with
    // text 13 high fits 300 / 15 = 20 entries; a negative height gives 0 rather than a wrapped
    // count.
    const QFontMetricsF metrics(layout.TextFont);
    // Only the lines that fit are built and measured: a chart may have thousands of points.
    layout.Legend = LegendEntries(chart, static_cast<size_t>(std::max(0.0, area.height() / (metrics.height() + 2))));
    if (layout.Legend.empty()) return;
    double width = 0;
    for (const TLegendEntry& entry : layout.Legend)
        width = std::max(width, metrics.horizontalAdvance(entry.Text));
    // The widest text plus the box and three margins, but never more than a third of the area.
    width = std::min(width + kLegendBox + 3 * kMargin, area.width() / 3);
    layout.LegendLineHeight = metrics.height() + 2;
    // At most the area's height; entries beyond it are left out by the painter.
    const double height = std::min(
        area.height(), layout.LegendLineHeight * static_cast<double>(layout.Legend.size()) + kMargin);
    layout.LegendRect =
        QRectF(area.right() - width, area.top() + (area.height() - height) / 2, width, height);
    // The room for the plot or the pie loses the legend and one margin on the right.
    area.setRight(area.right() - width - kMargin);
}

void LayOutBars(const TChart& chart, TChartLayout& layout, QRectF area) {
    const QFontMetricsF metrics(layout.TextFont);
    std::vector<int> bars;
    int categories = 0;
    int64_t largest = 0;
    // All active non-pie series are gathered. The orientation comes from the last of them, the
    // category count from the longest, and the scale's top from the largest value, never below 0.
    for (int s = 0; s < chart.SeriesCount(); ++s) {
        const TChartSeries& series = chart.Series(s);
        if (!series.Active || !IsBar(series)) continue;
        bars.push_back(s);
        layout.Horizontal = series.Kind() == TChartSeriesKind::HorizontalBar;
        categories = std::max(categories, series.Count());
        for (const TChartPoint& point : series.Points())
            largest = std::max(largest, point.Value);
    }
    // With no active bar series HasBars stays false, and LayOutChart tries a pie.
    if (bars.empty()) return;
    layout.HasBars = true;
    const double textHeight = metrics.height();
    const bool horizontal = layout.Horizontal;
    const QString& valueTitle = horizontal ? chart.BottomAxisTitle : chart.LeftAxisTitle;
    const QString& categoryTitle = horizontal ? chart.LeftAxisTitle : chart.BottomAxisTitle;
    // About one tick per 90 pixels of the value axis, at least 2; e.g. 400 pixels give 4.
    const int maxTicks = std::max(2, static_cast<int>((horizontal ? area.width() : area.height()) / 90));
    layout.Scale = MakeChartScale(largest, maxTicks);

    // Category labels come from the first active bar series.
    const TChartSeries& first = chart.Series(bars.front());
    // Category labels stand left of horizontal bars, so the widest counts; under vertical bars one
    // line height counts. Tick labels are the other way round.
    double labelExtent = 0;
    for (const TChartPoint& point : first.Points())
        labelExtent = std::max(labelExtent, horizontal ? metrics.horizontalAdvance(point.Label) : textHeight);
    double tickExtent = 0;
    for (int64_t tick : layout.Scale.Ticks)
        tickExtent =
            std::max(tickExtent, horizontal ? textHeight : metrics.horizontalAdvance(FormatChartValue(tick)));

    QRectF plot = area;
    if (horizontal) {
        // Horizontal bars: room on the left for labels (at most a third) and the category title,
        // and at the bottom for tick labels and the value title.
        const double left = std::min(labelExtent + kMargin, area.width() / 3);
        plot.setLeft(area.left() + left + (categoryTitle.isEmpty() ? 0 : textHeight + kMargin));
        plot.setBottom(area.bottom() - tickExtent - kMargin -
                       (valueTitle.isEmpty() ? 0 : textHeight + kMargin));
        // Room for the last tick label, centred on the right end.
        plot.setRight(area.right() - metrics.horizontalAdvance(FormatChartValue(layout.Scale.Maximum)) / 2);
        layout.ValueAxisTitleRect = QRectF(plot.left(), area.bottom() - textHeight, plot.width(), textHeight);
        layout.CategoryAxisTitleRect = QRectF(area.left(), plot.top(), textHeight, plot.height());
    } else {
        plot.setLeft(area.left() + std::min(tickExtent + kMargin, area.width() / 3) +
                     (valueTitle.isEmpty() ? 0 : textHeight + kMargin));
        plot.setBottom(area.bottom() - labelExtent - kMargin -
                       (categoryTitle.isEmpty() ? 0 : textHeight + kMargin));
        // Half a line on top so the top tick label, centred on its tick, is not cut off.
        plot.setTop(area.top() + textHeight / 2);
        layout.ValueAxisTitleRect = QRectF(area.left(), plot.top(), textHeight, plot.height());
        layout.CategoryAxisTitleRect =
            QRectF(plot.left(), area.bottom() - textHeight, plot.width(), textHeight);
    }
    if (chart.View3D) {
        // The depth of the 3D view is a tenth of the plot.
        layout.Depth = std::min(plot.width(), plot.height()) / 10;
        // The front plane gives up Depth on the right and top, where the back wall, shifted by
        // (Depth, -Depth), is drawn; e.g. a 400 x 300 plot has depth 30.
        plot.setRight(plot.right() - layout.Depth);
        plot.setTop(plot.top() + layout.Depth);
    }
    // Too small to plot: HasBars is cleared so a pie may take the area instead.
    if (plot.width() < 1 || plot.height() < 1) {
        layout.HasBars = false;
        return;
    }
    layout.Plot = plot;

    // Active bar series without points: wall and axes only.
    if (categories == 0) return;
    // E.g. a plot 600 wide with 3 categories and 2 series gives bands of 200 and bars 70 thick;
    // series 0 starts 30 into the band, series 1 at 100, leaving 30 free after it.
    const double band = (horizontal ? plot.height() : plot.width()) / categories;
    const double thickness = band * 0.7 / static_cast<double>(bars.size());
    for (int c = 0; c < categories; ++c) {
        // Horizontal bars stack categories from the bottom up.
        const double bandStart = horizontal ? plot.bottom() - band * (c + 1) : plot.left() + band * c;
        // A category is labelled only where the first series has a point.
        if (c < first.Count()) layout.Categories.push_back({first.Point(c).Label, bandStart + band / 2});
        for (size_t k = 0; k < bars.size(); ++k) {
            const TChartSeries& series = chart.Series(bars[k]);
            if (c >= series.Count()) continue;
            // The scale's fraction of the value, times the plot's extent along the value axis.
            const double length =
                layout.Scale.Fraction(series.Point(c).Value) * (horizontal ? plot.width() : plot.height());
            const double start = bandStart + band * 0.15 + thickness * static_cast<double>(k);
            const QRectF rect = horizontal ? QRectF(plot.left(), start, length, thickness)
                                           : QRectF(start, plot.bottom() - length, thickness, length);
            layout.Bars.push_back({bars[k], c, rect});
        }
    }
}

void LayOutPie(const TChart& chart, TChartLayout& layout, QRectF area) {
    // Only the first active pie series is laid out.
    for (int s = 0; s < chart.SeriesCount(); ++s) {
        if (chart.Series(s).Active && chart.Series(s).Kind() == TChartSeriesKind::Pie) {
            layout.PieSeries = s;
            break;
        }
    }
    if (layout.PieSeries < 0) return;
    const TChartSeries& series = chart.Series(layout.PieSeries);
    const QFontMetricsF metrics(layout.TextFont);
    // Marks sit outside the circle: leave room for the widest on both sides.
    double markWidth = 0;
    if (series.MarksVisible)
        for (int p = 0; p < series.Count(); ++p)
            markWidth =
                std::max(markWidth, metrics.horizontalAdvance(MarkText(chart, layout.PieSeries, p)) + 16);
    // Capped at a quarter of the area, and reserved on each side.
    markWidth = std::min(markWidth, area.width() / 4);
    const double markHeight = series.MarksVisible ? metrics.height() * 1.5 : 0;
    const double ratio = chart.View3D ? 0.7 : 1.0; // a tilted pie is an ellipse
    // The widest pie that leaves mark room on both sides and whose height, with a tenth to spare,
    // fits; e.g. a 400 x 300 area without marks in 2D gives min(400, 300 / 1.1) = 272.7.
    double width = std::min(area.width() - 2 * markWidth, (area.height() - 2 * markHeight) / ratio / 1.1);
    // Too small to draw: HasPie stays false and the area stays empty.
    if (width < 4) return;
    layout.HasPie = true;
    layout.PieArea = area;
    layout.PieDepth = chart.View3D ? width / 10 : 0;
    const double height = width * ratio;
    // Centred together with its 3D side, so the pie and its side sit in the middle as one.
    layout.PieRect = QRectF(area.center().x() - width / 2, area.center().y() - (height + layout.PieDepth) / 2,
                            width, height);

    // Negative values count as zero; a long double sum cannot overflow as an int64 sum could.
    long double total = 0;
    for (const TChartPoint& point : series.Points())
        total += std::max<int64_t>(point.Value, 0);
    // No slices when nothing has a value: an empty pie is an outline, not a division by zero.
    if (total <= 0) return;
    // E.g. values 1 and 3 give spans 90 and 270: the first runs from 0 to 90, the second starts at
    // -270. Zero values keep a slice of span 0.
    double angle = 90;
    for (int p = 0; p < series.Count(); ++p) {
        const double span = static_cast<double>(
            360.0L * static_cast<long double>(std::max<int64_t>(series.Point(p).Value, 0)) / total);
        // Clockwise from twelve o'clock.
        layout.Slices.push_back({p, angle - span, span});
        angle -= span;
    }
}

} // namespace

QString MarkText(const TChart& chart, int series, int point) {
    const TChartSeries& s = chart.Series(series);
    const TChartPoint& p = s.Point(point);
    // LabelAndValue, and any other style, gives label, a space, then value.
    switch (s.MarkStyle) {
    case TMarkStyle::Label:
        return p.Label;
    case TMarkStyle::Value:
        return FormatChartValue(p.Value);
    case TMarkStyle::LabelAndValue:
        break;
    }
    return p.Label + QLatin1Char(' ') + FormatChartValue(p.Value);
}

TChartLayout LayOutChart(const TChart& chart, const QRectF& bounds) {
    TChartLayout layout;
    layout.Bounds = bounds;
    // The painter draws with these same fonts, so what is measured here is what is drawn.
    layout.TitleFont.setPixelSize(16);
    layout.TitleFont.setBold(true);
    layout.TextFont.setPixelSize(11);
    QRectF area = bounds.adjusted(kMargin, kMargin, -kMargin, -kMargin);

    const QFontMetricsF titleMetrics(layout.TitleFont);
    // One title-font line per title string; an empty title takes no height and no margin.
    const double titleHeight = titleMetrics.height() * static_cast<double>(chart.Title.size());
    layout.TitleRect = QRectF(area.left(), area.top(), area.width(), titleHeight);
    area.setTop(area.top() + titleHeight + (chart.Title.isEmpty() ? 0 : kMargin));
    if (!chart.Foot.isEmpty()) {
        const double footHeight = QFontMetricsF(layout.TextFont).height();
        layout.FootRect = QRectF(area.left(), area.bottom() - footHeight, area.width(), footHeight);
        area.setBottom(area.bottom() - footHeight - kMargin);
    }
    LayOutLegend(chart, layout, area);
    // Nothing left after title, foot and legend: neither plot nor pie.
    if (area.width() < 1 || area.height() < 1) return layout;
    LayOutBars(chart, layout, area);
    // A pie is laid out only when bars were not, so a chart shows one or the other.
    if (!layout.HasBars) LayOutPie(chart, layout, area);
    return layout;
}

} // namespace qm
