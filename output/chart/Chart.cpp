/*
 * Owns the chart's series and finds where on the drawn chart a bar or a slice lies. HitTest and
 * Spots each rebuild the layout with LayOutChart for the given bounds, the same call Draw makes,
 * so their answers match the picture drawn into those bounds. Bars take precedence: a pie is
 * tested only when no bars were laid out.
 */
#include "output/chart/Chart.h"

#include "output/chart/ChartLayout.h"

#include <cmath>
#include <numbers>

namespace qm {

TChart::TChart() = default;
TChart::~TChart() = default;

TChartSeries& TChart::AddSeries(TChartSeriesKind kind, const QString& title) {
    // Each series sits behind a unique_ptr, so the returned reference stays valid as more series
    // are added.
    FSeries.push_back(std::make_unique<TChartSeries>(kind, title));
    return *FSeries.back();
}

namespace {

TChartHit HitBar(const TChartLayout& layout, const QPointF& point) {
    // Front faces first, in layout order.
    for (const TBarShape& bar : layout.Bars)
        if (bar.Rect.contains(point)) return {bar.Series, bar.Point};
    // In 3D the top and side faces of a bar belong to it as well, where no front face is.
    for (auto it = layout.Bars.rbegin(); it != layout.Bars.rend(); ++it) {
        // Grown up and right by Depth to cover the top and side faces. The reverse order finds the
        // bar painted last where they overlap, as DrawBars paints in layout order. In 2D Depth is
        // 0 and this pass finds nothing new.
        const QRectF shape = it->Rect.adjusted(0, -layout.Depth, layout.Depth, 0);
        if (shape.contains(point)) return {it->Series, it->Point};
    }
    return {};
}

TChartHit HitSlice(const TChartLayout& layout, const QPointF& point) {
    const QRectF& pie = layout.PieRect;
    // The point is scaled so the ellipse becomes the unit circle, with y flipped to grow upwards;
    // a point outside it hits nothing.
    const double dx = (point.x() - pie.center().x()) / (pie.width() / 2);
    const double dy = (pie.center().y() - point.y()) / (pie.height() / 2);
    if (dx * dx + dy * dy > 1) return {};
    const double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
    for (const TSliceShape& slice : layout.Slices) {
        // E.g. a slice starting at -180 and spanning 90 holds a point at -135 degrees (offset 45);
        // a point at 135 gives offset 315 and misses it.
        double offset = std::fmod(angle - slice.StartAngle, 360.0);
        if (offset < 0) offset += 360;
        // Slices of span 0, from zero or negative values, never match.
        if (slice.SpanAngle > 0 && offset <= slice.SpanAngle) return {layout.PieSeries, slice.Point};
    }
    return {};
}

// Halfway along a slice's arc, at two thirds of the radius: well inside the slice however thin.
QPointF SliceSpot(const TChartLayout& layout, const TSliceShape& slice) {
    const double angle = (slice.StartAngle + slice.SpanAngle / 2) * std::numbers::pi / 180;
    const QRectF& pie = layout.PieRect;
    return {pie.center().x() + std::cos(angle) * pie.width() / 3,
            pie.center().y() - std::sin(angle) * pie.height() / 3};
}

} // namespace

std::vector<TChartSpot> TChart::Spots(const QRectF& bounds) const {
    const TChartLayout layout = LayOutChart(*this, bounds);
    std::vector<TChartSpot> spots;
    // Empty rectangles are bars of zero length and get no spot.
    for (const TBarShape& bar : layout.Bars)
        if (!bar.Rect.isEmpty()) spots.push_back({bar.Series, bar.Point, bar.Rect.center()});
    for (const TSliceShape& slice : layout.Slices)
        if (slice.SpanAngle > 0) spots.push_back({layout.PieSeries, slice.Point, SliceSpot(layout, slice)});
    return spots;
}

TChartHit TChart::HitTest(const QPointF& point, const QRectF& bounds) const {
    const TChartLayout layout = LayOutChart(*this, bounds);
    if (layout.HasBars) return HitBar(layout, point);
    if (layout.HasPie) return HitSlice(layout, point);
    return {};
}

} // namespace qm
