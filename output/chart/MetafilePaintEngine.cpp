/*
 * Turns QPainter's calls into recorder calls in device pixels. updateState keeps the pen, brush,
 * font and transform. Each drawing call maps its points through that transform and rounds them.
 * Fills go first with no outline and outlines follow with no fill, so the two never share a pen or
 * brush. Linear gradients become kGradientBands strips of solid colour. Once end() has stored the
 * bytes in FData and dropped the recorder, the drawing calls that check FRecorder do nothing.
 */
#include "output/chart/MetafilePaintEngine.h"

#include <QPainterPath>
#include <QTextItem>

#include <cmath>
#include <numbers>

namespace qm {

namespace {

constexpr int kGradientBands = 24;

// Returns the colour at position t, mixed linearly between the two stops around it. For example,
// red at 0 and blue at 1 give, at t = 0.25, three parts red to one part blue. Before the first
// stop or after the last, it takes that stop's colour. Two stops at one position give the earlier
// colour. Alpha is not carried over.
QColor ColorAt(const QGradientStops& stops, double t) {
    if (stops.isEmpty()) return Qt::black;
    if (t <= stops.front().first) return stops.front().second;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].first) {
            const auto& [t0, c0] = stops[i - 1];
            const auto& [t1, c1] = stops[i];
            const double f = t1 > t0 ? (t - t0) / (t1 - t0) : 0;
            return QColor::fromRgbF(static_cast<float>(c0.redF() + (c1.redF() - c0.redF()) * f),
                                    static_cast<float>(c0.greenF() + (c1.greenF() - c0.greenF()) * f),
                                    static_cast<float>(c0.blueF() + (c1.blueF() - c0.blueF()) * f));
        }
    }
    return stops.back().second;
}

} // namespace

// AllFeatures tells QPainter that the engine takes every call itself, so QPainter does not emulate
// any feature through other calls.
TMetafilePaintEngine::TMetafilePaintEngine(std::unique_ptr<TMetafileRecorder> recorder)
    : QPaintEngine(AllFeatures), FRecorder(std::move(recorder)) {}

TMetafilePaintEngine::~TMetafilePaintEngine() = default;

// begin fails once end has dropped the recorder, so one device records only one painting.
bool TMetafilePaintEngine::begin(QPaintDevice*) {
    return FRecorder != nullptr;
}

bool TMetafilePaintEngine::end() {
    if (FRecorder) FData = FRecorder->Finish();
    FRecorder.reset();
    return true;
}

void TMetafilePaintEngine::updateState(const QPaintEngineState& state) {
    const DirtyFlags flags = state.state();
    if (flags & DirtyPen) FPen = state.pen();
    if (flags & DirtyBrush) FBrush = state.brush();
    if (flags & DirtyFont) FFont = state.font();
    // Other state, such as clipping or render hints, is ignored.
    if (flags & DirtyTransform) FTransform = state.transform();
}

void TMetafilePaintEngine::Fill(const QPolygonF& logical) {
    // Fewer than three points enclose no area. Only linear gradients are banded; other gradients
    // and patterns fill with the brush's plain colour.
    if (FBrush.style() == Qt::NoBrush || logical.size() < 3) return;
    if (const QGradient* gradient = FBrush.gradient();
        gradient && gradient->type() == QGradient::LinearGradient) {
        FillGradient(logical, *gradient);
        return;
    }
    // No pen, so the fill has no edge; Outline draws the edge separately.
    FRecorder->SetPen(QColor(), 0);
    FRecorder->SetBrush(FBrush.color());
    FRecorder->Polygon(FTransform.map(logical).toPolygon());
}

// Bands across the gradient's direction, each the part of the shape it covers, in the colour
// of its middle; the first and the last band reach beyond the shape.
void TMetafilePaintEngine::FillGradient(const QPolygonF& logical, const QGradient& gradient) {
    const auto& linear = static_cast<const QLinearGradient&>(gradient);
    const QPointF start = linear.start(), stop = linear.finalStop();
    const QPointF axis = stop - start;
    const double length = std::hypot(axis.x(), axis.y());
    FRecorder->SetPen(QColor(), 0);
    // A gradient whose start and stop coincide fills with the colour at its end.
    if (length <= 0) {
        FRecorder->SetBrush(ColorAt(linear.stops(), 1));
        FRecorder->Polygon(FTransform.map(logical).toPolygon());
        return;
    }
    const QPointF unit = axis / length;
    const QPointF across(-unit.y(), unit.x());
    const QRectF box = logical.boundingRect();
    // far is long enough that each strip spans the whole shape across the axis, and the outer
    // bands cover everything before the start and after the stop. A 100 × 20 shape with a
    // 100-pixel axis gives (100 + 20 + 100) × 4 + 1 = 881.
    const double far = (box.width() + box.height() + length) * 4 + 1;
    for (int band = 0; band < kGradientBands; ++band) {
        // Band k covers k/24 to (k+1)/24 of the axis and is coloured at its middle, so band 0 uses
        // t = 0.5/24 ≈ 0.021.
        const double from = band == 0 ? -far : length * band / kGradientBands;
        const double to = band == kGradientBands - 1 ? far : length * (band + 1) / kGradientBands;
        const QPointF a = start + unit * from, b = start + unit * to;
        const QPolygonF strip({a - across * far, b - across * far, b + across * far, a + across * far});
        // Clipping is done in logical coordinates, before the transform.
        const QPolygonF part = logical.intersected(strip);
        if (part.size() < 3) continue;
        FRecorder->SetBrush(ColorAt(linear.stops(), (band + 0.5) / kGradientBands));
        FRecorder->Polygon(FTransform.map(part).toPolygon());
    }
}

void TMetafilePaintEngine::Outline(const QPolygonF& logical, bool closed) {
    if (FPen.style() == Qt::NoPen || logical.size() < 2) return;
    // Cosmetic pens stay one pixel wide; others scale with the transform's area factor. A width of
    // 1.5 under a scale of 2 gives sqrt(4) × 1.5 = 3.
    const int width =
        FPen.isCosmetic()
            ? 1
            : std::max(1, qRound(FPen.widthF() * std::sqrt(std::abs(FTransform.determinant()))));
    FRecorder->SetPen(FPen.color(), width);
    // No brush, so the polygon record draws only the edge.
    FRecorder->SetBrush(QColor());
    QPolygon device = FTransform.map(logical).toPolygon();
    // A closed shape with more than two points uses a polygon, so its last edge is drawn too.
    if (closed && device.size() > 2) {
        FRecorder->Polygon(device);
    } else {
        FRecorder->Polyline(device);
    }
}

void TMetafilePaintEngine::drawPath(const QPainterPath& path) {
    if (!FRecorder) return;
    // All fills come before all outlines, so a later fill never hides an earlier edge of the same
    // path.
    for (const QPolygonF& polygon : path.toFillPolygons())
        Fill(polygon);
    for (const QPolygonF& polygon : path.toSubpathPolygons())
        Outline(polygon, polygon.size() > 2 && polygon.isClosed());
}

void TMetafilePaintEngine::drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) {
    if (!FRecorder) return;
    const QPolygonF polygon(QList<QPointF>(points, points + count));
    // Every mode other than polyline is filled and then outlined; the mode's fill rule is not
    // passed to the recorder.
    if (mode == PolylineMode) {
        Outline(polygon, false);
        return;
    }
    Fill(polygon);
    Outline(polygon, true);
}

void TMetafilePaintEngine::drawTextItem(const QPointF& p, const QTextItem& textItem) {
    if (!FRecorder) return;
    const QFont font = textItem.font();
    const double scale = std::sqrt(std::abs(FTransform.determinant()));
    // Point sizes convert at 96 pixels per inch, so 9 pt gives 12 pixels, which then scale with
    // the transform.
    const int pixelSize =
        std::max(1, qRound((font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72) * scale));
    // Positive angles turn clockwise on screen in Qt but counter-clockwise in the metafile, hence
    // the minus. rotate(-90) gives m11 = 0 and m12 = -1, so the angle is 90.
    const double angle = -std::atan2(FTransform.m12(), FTransform.m11()) * 180 / std::numbers::pi;
    // The text colour is the pen's colour, as QPainter draws text with the pen.
    FRecorder->Text(FTransform.map(p).toPoint(), textItem.text(), font, pixelSize, FPen.color(), angle);
}

// The chart draws no pictures; a picture is left out of the metafile.
void TMetafilePaintEngine::drawPixmap(const QRectF&, const QPixmap&, const QRectF&) {}

} // namespace qm
