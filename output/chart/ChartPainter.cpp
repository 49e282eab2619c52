// The drawing of the chart component (TChart::Draw). Texts are plain text (drawText), never
// rich text, since labels are file and folder names.
#include "output/chart/Chart.h"
#include "output/chart/ChartLayout.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qm {

namespace {

// Axis lines, grid lines, and the fill of mark boxes.
const QColor kAxisColor(0x40, 0x40, 0x40);
const QColor kGridColor(0xC0, 0xC0, 0xC0);
const QColor kMarkBack(0xFF, 0xFF, 0xE1);

// Fills the whole bounds, under the title and legend too, since it is drawn first.
void DrawBackground(const TChart& chart, QPainter& painter, const QRectF& bounds) {
    if (chart.GradientVisible) {
        // Runs down the bounds; BackColor is used only when the gradient is off.
        QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, chart.GradientEndColor);
        painter.fillRect(bounds, gradient);
    } else {
        painter.fillRect(bounds, chart.BackColor);
    }
}

void DrawTitleAndFoot(const TChart& chart, const TChartLayout& layout, QPainter& painter) {
    painter.setFont(layout.TitleFont);
    painter.setPen(chart.TitleColor);
    const double line = QFontMetricsF(layout.TitleFont).height();
    // Lines are stacked from TitleRect's top at the title font's height, the height per line
    // LayOutChart reserved.
    for (qsizetype i = 0; i < chart.Title.size(); ++i) {
        const QRectF rect(layout.TitleRect.left(), layout.TitleRect.top() + line * static_cast<double>(i),
                          layout.TitleRect.width(), line);
        painter.drawText(rect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, chart.Title[i]);
    }
    if (!chart.Foot.isEmpty()) {
        painter.setFont(layout.TextFont);
        painter.setPen(Qt::black);
        // FootAlignment sets only the horizontal placement; the foot is always centred vertically.
        painter.drawText(layout.FootRect, chart.FootAlignment | Qt::AlignVCenter | Qt::TextSingleLine,
                         chart.Foot);
    }
}

void DrawLegend(const TChartLayout& layout, QPainter& painter) {
    if (layout.Legend.empty()) return;
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    painter.drawRect(layout.LegendRect);
    painter.setFont(layout.TextFont);
    // Entries start 3 pixels below the frame.
    double y = layout.LegendRect.top() + 3;
    for (const TLegendEntry& entry : layout.Legend) {
        // Lines that would pass the frame's bottom by more than a pixel are not drawn; this cuts
        // off the per-series entries LegendEntries does not cap.
        if (y + layout.LegendLineHeight > layout.LegendRect.bottom() + 1) break;
        // A 10 pixel box, centred in its line, 4 pixels from the frame.
        const QRectF box(layout.LegendRect.left() + 4, y + (layout.LegendLineHeight - 10) / 2, 10, 10);
        painter.setBrush(entry.Color);
        painter.drawRect(box);
        // The text runs from 4 pixels after the box to 2 before the frame's right edge, elided to
        // that width.
        const QRectF text(box.right() + 4, y, layout.LegendRect.right() - box.right() - 6,
                          layout.LegendLineHeight);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(layout.TextFont).elidedText(entry.Text, Qt::ElideRight, text.width()));
        y += layout.LegendLineHeight;
    }
}

// The back wall and the grid; in 3D the wall stands behind the bars and the floor or the
// left side joins it to the front plane.
void DrawWall(const TChart& chart, const TChartLayout& layout, QPainter& painter) {
    // In 2D Depth is 0 and the wall is the plot itself.
    const QRectF back = layout.Plot.translated(layout.Depth, -layout.Depth);
    painter.setPen(QPen(kAxisColor, 1));
    painter.setBrush(chart.BackWallColor);
    painter.drawRect(back);
    if (layout.Depth > 0) {
        const QRectF& front = layout.Plot;
        // Floor and left side share one shade, a little darker than the wall.
        painter.setBrush(chart.BackWallColor.darker(115));
        painter.drawPolygon(
            QPolygonF({front.bottomLeft(), back.bottomLeft(), back.bottomRight(), front.bottomRight()}));
        painter.drawPolygon(
            QPolygonF({front.topLeft(), back.topLeft(), back.bottomLeft(), front.bottomLeft()}));
    }
    painter.setPen(QPen(kGridColor, 1));
    // Grid lines lie on the back wall: vertical for horizontal bars, whose values run along x,
    // horizontal otherwise.
    for (int64_t tick : layout.Scale.Ticks) {
        const double f = layout.Scale.Fraction(tick);
        if (layout.Horizontal) {
            const double x = back.left() + f * back.width();
            painter.drawLine(QPointF(x, back.top()), QPointF(x, back.bottom()));
        } else {
            const double y = back.bottom() - f * back.height();
            painter.drawLine(QPointF(back.left(), y), QPointF(back.right(), y));
        }
    }
}

void DrawAxes(const TChart& chart, const TChartLayout& layout, QPainter& painter) {
    const QRectF& plot = layout.Plot;
    const QFontMetricsF metrics(layout.TextFont);
    painter.setFont(layout.TextFont);
    painter.setPen(QPen(kAxisColor, 1));
    // The axes lie on the front plane's bottom and left edges; Draw paints them after the bars, so
    // they stay visible.
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.setPen(Qt::black);
    const double h = metrics.height();
    for (int64_t tick : layout.Scale.Ticks) {
        const QString text = FormatChartValue(tick);
        const double f = layout.Scale.Fraction(tick);
        const double w = metrics.horizontalAdvance(text);
        // Horizontal bars: each tick value is centred under its x position. Vertical bars:
        // right-aligned, ending 4 pixels left of the plot.
        if (layout.Horizontal)
            painter.drawText(QRectF(plot.left() + f * plot.width() - w / 2 - 1, plot.bottom() + 3, w + 2, h),
                             Qt::AlignCenter | Qt::TextSingleLine, text);
        else
            painter.drawText(QRectF(plot.left() - w - 6, plot.bottom() - f * plot.height() - h / 2, w + 2, h),
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    // Every label when they fit, else every n-th so that none covers the next.
    const double spacing = layout.Categories.size() > 1
                               ? std::abs(layout.Categories[1].Center - layout.Categories[0].Center)
                               : h;
    // E.g. labels 13 high at centres 5 apart give ceil(13 / 5) = 3, every third label; with a
    // single label the spacing is its height and the step is 1.
    const size_t step = spacing > 0 ? std::max<size_t>(1, static_cast<size_t>(std::ceil(h / spacing))) : 1;
    for (size_t i = 0; i < layout.Categories.size(); i += step) {
        const TCategoryLabel& label = layout.Categories[i];
        if (layout.Horizontal) {
            // The label fills from 4 pixels inside the chart's left edge to 4 pixels before the
            // plot, elided to that room.
            const double room = plot.left() - layout.Bounds.left() - 8;
            painter.drawText(QRectF(plot.left() - room - 4, label.Center - h / 2, room, h),
                             Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                             metrics.elidedText(label.Text, Qt::ElideRight, room));
        } else {
            const double w = metrics.horizontalAdvance(label.Text);
            // Centred under its band, 3 pixels below the plot.
            painter.drawText(QRectF(label.Center - w / 2 - 1, plot.bottom() + 3, w + 2, h),
                             Qt::AlignCenter | Qt::TextSingleLine, label.Text);
        }
    }
    const QString& valueTitle = layout.Horizontal ? chart.BottomAxisTitle : chart.LeftAxisTitle;
    const QString& categoryTitle = layout.Horizontal ? chart.LeftAxisTitle : chart.BottomAxisTitle;
    const QRectF& horizontalTitle =
        layout.Horizontal ? layout.ValueAxisTitleRect : layout.CategoryAxisTitleRect;
    const QRectF& verticalTitle =
        layout.Horizontal ? layout.CategoryAxisTitleRect : layout.ValueAxisTitleRect;
    // In both orientations this resolves to BottomAxisTitle in the rectangle under the plot and
    // LeftAxisTitle in the one beside it.
    const QString& horizontalText = layout.Horizontal ? valueTitle : categoryTitle;
    const QString& verticalText = layout.Horizontal ? categoryTitle : valueTitle;
    painter.drawText(horizontalTitle, Qt::AlignCenter | Qt::TextSingleLine, horizontalText);
    if (!verticalText.isEmpty()) {
        painter.save();
        // Turned a quarter counter-clockwise about the rectangle's centre, with width and height
        // swapped, so the title reads upwards; save and restore keep the turn out of later
        // drawing.
        painter.translate(verticalTitle.center());
        painter.rotate(-90);
        painter.drawText(QRectF(-verticalTitle.height() / 2, -verticalTitle.width() / 2,
                                verticalTitle.height(), verticalTitle.width()),
                         Qt::AlignCenter | Qt::TextSingleLine, verticalText);
        painter.restore();
    }
}

QBrush BarBrush(const TChartSeries& series, const QColor& color, const QRectF& rect, bool horizontal) {
    // Only the Gradient style shades; any other fills plain.
    if (series.BarStyle != TBarStyle::Gradient) return color;
    // Shaded across the bar's thickness: top to bottom for horizontal bars, left to right for
    // vertical ones.
    QLinearGradient gradient(rect.topLeft(), horizontal ? rect.bottomLeft() : rect.topRight());
    gradient.setColorAt(0, color.lighter(150));
    gradient.setColorAt(1, color.darker(120));
    return gradient;
}

// A mark whose text would run past the room given is moved in: it may cover some of the
// drawing, but its text stays whole and off the legend (pie marks beside a small pie).
void DrawMark(QPainter& painter, const QFontMetricsF& metrics, const QString& text, const QPointF& anchor,
              bool leftOf, const QRectF& keepInside = {}) {
    const double w = metrics.horizontalAdvance(text) + 6;
    const double h = metrics.height() + 2;
    // The box is the text plus 6 wide and a line plus 2 high, centred on the anchor's y; it ends
    // at the anchor when leftOf, else starts there.
    QRectF box(leftOf ? anchor.x() - w : anchor.x(), anchor.y() - h / 2, w, h);
    if (!keepInside.isEmpty()) {
        // Right is checked before left, so a box wider than keepInside ends flush with its left
        // edge.
        if (box.right() > keepInside.right()) box.moveRight(keepInside.right());
        if (box.left() < keepInside.left()) box.moveLeft(keepInside.left());
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(kMarkBack);
    painter.drawRect(box);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void DrawBars(const TChart& chart, const TChartLayout& layout, QPainter& painter) {
    const double d = layout.Depth;
    for (const TBarShape& bar : layout.Bars) {
        const TChartSeries& series = chart.Series(bar.Series);
        const QColor color = series.PointColor(bar.Point);
        const QRectF& r = bar.Rect;
        painter.setPen(QPen(Qt::black, 1));
        // In 3D the side and top faces go first, shifted by (d, -d), so the front face drawn last
        // covers their joins. Bars follow layout order, so later ones cover earlier ones.
        if (d > 0) {
            painter.setBrush(color.darker(130));
            painter.drawPolygon(QPolygonF({r.topRight(), r.topRight() + QPointF(d, -d),
                                           r.bottomRight() + QPointF(d, -d), r.bottomRight()}));
            painter.setBrush(color.lighter(110));
            painter.drawPolygon(QPolygonF(
                {r.topLeft(), r.topLeft() + QPointF(d, -d), r.topRight() + QPointF(d, -d), r.topRight()}));
        }
        painter.setBrush(BarBrush(series, color, r, layout.Horizontal));
        painter.drawRect(r);
    }
    const QFontMetricsF metrics(layout.TextFont);
    painter.setFont(layout.TextFont);
    // Marks on bars thinner than their text would only cover each other.
    const bool roomForMarks = layout.Bars.empty() || (layout.Horizontal ? layout.Bars.front().Rect.height()
                                                                         : layout.Bars.front().Rect.width()) >=
                                                         (layout.Horizontal ? metrics.height() / 2 : 4);
    // roomForMarks is judged on the first bar alone; LayOutBars gives all bars one thickness.
    for (const TBarShape& bar : layout.Bars) {
        const TChartSeries& series = chart.Series(bar.Series);
        if (!series.MarksVisible || !roomForMarks) continue;
        const QString text = MarkText(chart, bar.Series, bar.Point);
        if (layout.Horizontal) {
            // Right of the bar's side face, raised half the depth to the middle of the 3D bar.
            const QPointF anchor(bar.Rect.right() + d + 4, bar.Rect.center().y() - d / 2);
            // A mark that would pass the chart's right edge goes inside the bar instead, ending 2
            // pixels before the bar's end.
            const bool inside = anchor.x() + metrics.horizontalAdvance(text) + 6 > layout.Bounds.right();
            DrawMark(painter, metrics, text, inside ? QPointF(bar.Rect.right() - 2, anchor.y()) : anchor,
                     inside);
        } else {
            const double w = metrics.horizontalAdvance(text) + 6;
            // Centred over the bar, shifted half the depth, one line above the top face.
            DrawMark(painter, metrics, text,
                     QPointF(bar.Rect.center().x() + d / 2 - w / 2, bar.Rect.top() - d - metrics.height()),
                     false);
        }
    }
}

QPointF OnEllipse(const QRectF& rect, double degrees) {
    // Degrees counter-clockwise from three o'clock; y is subtracted because screen y grows
    // downwards.
    const double radians = degrees * std::numbers::pi / 180;
    return {rect.center().x() + std::cos(radians) * rect.width() / 2,
            rect.center().y() - std::sin(radians) * rect.height() / 2};
}

int QtAngle(double degrees) {
    // QPainter takes pie angles in sixteenths of a degree, e.g. 90 gives 1440.
    return static_cast<int>(std::lround(degrees * 16));
}

void DrawPie(const TChart& chart, const TChartLayout& layout, QPainter& painter) {
    const TChartSeries& series = chart.Series(layout.PieSeries);
    const QRectF& top = layout.PieRect;
    painter.setPen(QPen(Qt::black, 1));
    // No slices means a total of zero: an outline only.
    if (layout.Slices.empty()) {
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(top);
        return;
    }
    if (layout.PieDepth > 0) {
        // The side of a tilted pie: the slices drawn darker, stacked downwards.
        const int layers = std::max(1, static_cast<int>(layout.PieDepth / 2));
        painter.setPen(Qt::NoPen);
        // Slices narrower than a pixel on the rim leave the dark disc below them visible.
        const double degreesPerPixel = 360 / (std::numbers::pi * top.width());
        // From the lowest layer up, so each higher layer covers the one below and the top is drawn
        // last.
        for (int k = layers; k >= 1; --k) {
            const QRectF layer = top.translated(0, layout.PieDepth * k / layers);
            painter.setBrush(QColor(0x40, 0x40, 0x40));
            painter.drawEllipse(layer);
            for (const TSliceShape& slice : layout.Slices) {
                if (slice.SpanAngle < degreesPerPixel) continue;
                painter.setBrush(series.PointColor(slice.Point).darker(140));
                // Never less than one sixteenth of a degree.
                painter.drawPie(layer, QtAngle(slice.StartAngle), std::max(1, QtAngle(slice.SpanAngle)));
            }
        }
        painter.setPen(QPen(Qt::black, 1));
    }
    for (const TSliceShape& slice : layout.Slices) {
        painter.setBrush(series.PointColor(slice.Point));
        // A slice at or near the whole circle is drawn as an ellipse; slices of span 0 are
        // skipped.
        if (slice.SpanAngle >= 359.999)
            painter.drawEllipse(top);
        else if (slice.SpanAngle > 0)
            painter.drawPie(top, QtAngle(slice.StartAngle), std::max(1, QtAngle(slice.SpanAngle)));
    }
    if (!series.MarksVisible) return;
    const QFontMetricsF metrics(layout.TextFont);
    painter.setFont(layout.TextFont);
    // Tips sit 12 pixels outside the top ellipse, and lower by the depth at the bottom, clear of
    // the 3D side.
    const QRectF outer = top.adjusted(-12, -12, 12, 12 + layout.PieDepth);
    // Marks of neighbouring thin slices would cover each other: on each side of the pie the
    // marks are moved down, in order, until each clears the one above it.
    struct Mark {
        QPointF Edge, Tip;
        QString Text;
        bool Left;
    };
    std::vector<Mark> marks;
    for (const TSliceShape& slice : layout.Slices) {
        // Each mark runs from the rim at the slice's middle angle to the outer ellipse; marks left
        // of the centre have their box to the left of the tip.
        const double middle = slice.StartAngle + slice.SpanAngle / 2;
        const QPointF tip = OnEllipse(outer, middle);
        marks.push_back({OnEllipse(top, middle), tip, MarkText(chart, layout.PieSeries, slice.Point),
                         tip.x() < top.center().x()});
    }
    const double height = metrics.height() + 3;
    for (bool left : {true, false}) {
        std::vector<Mark*> side;
        for (Mark& mark : marks)
            if (mark.Left == left) side.push_back(&mark);
        std::sort(side.begin(), side.end(),
                  [](const Mark* a, const Mark* b) { return a->Tip.y() < b->Tip.y(); });
        for (size_t i = 1; i < side.size(); ++i)
            side[i]->Tip.setY(std::max(side[i]->Tip.y(), side[i - 1]->Tip.y() + height));
    }
    for (const Mark& mark : marks) {
        if (mark.Tip.y() > layout.Bounds.bottom()) continue; // pushed off the chart
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(mark.Edge, mark.Tip);
        // Boxes are kept inside PieArea, which no longer includes the legend.
        DrawMark(painter, metrics, mark.Text, mark.Tip, mark.Left, layout.PieArea);
    }
}

} // namespace

void TChart::Draw(QPainter& painter, const QRectF& bounds) const {
    // The layout is rebuilt on each call by the same function the hit tests use.
    const TChartLayout layout = LayOutChart(*this, bounds);
    // save and restore hand the painter back with the caller's pen, brush, font and render hints.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    DrawBackground(*this, painter, bounds);
    DrawTitleAndFoot(*this, layout, painter);
    DrawLegend(layout, painter);
    if (layout.HasBars) {
        // Wall first, bars over it, then axes and labels over the bars.
        DrawWall(*this, layout, painter);
        DrawBars(*this, layout, painter);
        DrawAxes(*this, layout, painter);
    } else if (layout.HasPie) {
        DrawPie(*this, layout, painter);
    }
    painter.restore();
}

} // namespace qm
