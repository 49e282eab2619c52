/*
 * Lays charts out and hit-tests them to check that each bar, slice and legend line maps back to
 * its own series and point. The tests build a TChart, ask LayOutChart for the shapes, then probe
 * them through HitTest and Spots with the same bounds, so layout and hit testing must agree. Bars
 * are probed at their centres and slices halfway out along their middle angle. Points outside any
 * shape must give an invalid hit. Edge cases cover empty, zero and negative pie values, inactive
 * series, and the order in which the legend lists points.
 */
#include "output/chart/Chart.h"
#include "output/chart/ChartLayout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <numbers>

using namespace qm;

namespace {

// Every layout and hit test in a test case uses these bounds, since shapes are placed relative to
// them.
const QRectF kHitBounds(0, 0, 640, 420);

// Each value is 10 + 7p + s, so series 1, point 2 gives 25; values are positive and differ between
// points and series.
void FillBars(TChart& chart, TChartSeriesKind kind, int seriesCount, int points) {
    for (int s = 0; s < seriesCount; ++s) {
        TChartSeries& series = chart.AddSeries(kind, QStringLiteral("S%1").arg(s));
        for (int p = 0; p < points; ++p)
            series.Add(10 + p * 7 + s, QStringLiteral("P%1").arg(p));
    }
}

// A point inside the slice of point index, halfway out along the middle of the slice.
QPointF InsideSlice(const TChartLayout& layout, int point) {
    for (const TSliceShape& slice : layout.Slices) {
        if (slice.Point != point) continue;
        // Slice angles are in degrees; the middle of a slice is its start plus half its span,
        // turned into radians for cos and sin.
        const double a = (slice.StartAngle + slice.SpanAngle / 2) * std::numbers::pi / 180;
        // A quarter of the rect's width is half the radius out from the centre. The y term is
        // subtracted because angles grow counterclockwise while screen y grows downward.
        return {layout.PieRect.center().x() + std::cos(a) * layout.PieRect.width() / 4,
                layout.PieRect.center().y() - std::sin(a) * layout.PieRect.height() / 4};
    }
    // A missing point gives the origin, which the callers expect to miss every slice.
    return {};
}

} // namespace

TEST(ChartHit, EveryBarIsFoundAtItsCentreIn2DAnd3D) {
    const struct {
        TChartSeriesKind kind;
        int series;
        bool view3D;
    } cases[] = {
        {TChartSeriesKind::HorizontalBar, 1, false},
        {TChartSeriesKind::HorizontalBar, 3, true},
        {TChartSeriesKind::VerticalBar, 3, false},
        {TChartSeriesKind::VerticalBar, 1, true},
    };
    for (const auto& c : cases) {
        TChart chart;
        chart.Title = QStringList{QStringLiteral("Title")};
        chart.View3D = c.view3D;
        FillBars(chart, c.kind, c.series, 6);
        const TChartLayout layout = LayOutChart(chart, kHitBounds);
        // Every active series contributes one bar per point, so 3 series of 6 points give 18.
        ASSERT_EQ(layout.Bars.size(), size_t(6 * c.series));
        for (const TBarShape& bar : layout.Bars) {
            const TChartHit hit = chart.HitTest(bar.Rect.center(), kHitBounds);
            EXPECT_EQ(hit.Series, bar.Series);
            EXPECT_EQ(hit.Point, bar.Point);
        }
        // The corner at (2, 2), above and left of the plot, must hit nothing in any case.
        EXPECT_FALSE(chart.HitTest(QPointF(2, 2), kHitBounds).IsValid());
    }
}

TEST(ChartHit, HorizontalBarsPutTheFirstPointAtTheBottom) {
    TChart chart;
    FillBars(chart, TChartSeriesKind::HorizontalBar, 1, 3);
    const TChartLayout layout = LayOutChart(chart, kHitBounds);
    ASSERT_EQ(layout.Bars.size(), 3u);
    // A larger top means lower on screen, so point 0 is the lowest bar.
    EXPECT_GT(layout.Bars[0].Rect.top(), layout.Bars[1].Rect.top());
    EXPECT_GT(layout.Bars[1].Rect.top(), layout.Bars[2].Rect.top());
}

TEST(ChartHit, InactiveSeriesTakeNoRoomAndAreNeverHit) {
    TChart chart;
    FillBars(chart, TChartSeriesKind::HorizontalBar, 3, 4);
    chart.Series(1).Active = false;
    const TChartLayout layout = LayOutChart(chart, kHitBounds);
    // Three series of four points, less the four of the inactive series, leave 8 bars.
    ASSERT_EQ(layout.Bars.size(), 8u);
    for (const TBarShape& bar : layout.Bars) {
        EXPECT_NE(bar.Series, 1);
        EXPECT_EQ(chart.HitTest(bar.Rect.center(), kHitBounds).Series, bar.Series);
    }
}

TEST(ChartHit, PieSlicesAreFoundInside) {
    for (bool view3D : {false, true}) {
        TChart chart;
        chart.View3D = view3D;
        TChartSeries& pie = chart.AddSeries(TChartSeriesKind::Pie);
        for (int64_t v : {50, 30, 15, 5})
            pie.Add(v, QStringLiteral("slice %1").arg(v));
        const TChartLayout layout = LayOutChart(chart, kHitBounds);
        ASSERT_EQ(layout.Slices.size(), 4u);
        for (int p = 0; p < 4; ++p) {
            const TChartHit hit = chart.HitTest(InsideSlice(layout, p), kHitBounds);
            EXPECT_EQ(hit.Series, 0);
            EXPECT_EQ(hit.Point, p);
        }
        // The corner of the pie's square lies outside the circle, so it must not count as a slice.
        EXPECT_FALSE(chart.HitTest(layout.PieRect.topLeft() + QPointF(1, 1), kHitBounds).IsValid());
    }
}

// Values that sum to zero or are absent must still yield finite angles, a pie flag and a drawing.
TEST(ChartHit, PieOfOneRowOrOfZerosDrawsWithoutDividingByZero) {
    const struct {
        std::vector<int64_t> values;
        size_t slices;
        bool hitInside;
    } cases[] = {
        {{0, 0, 0}, 0, false},
        {{}, 0, false},
        {{42}, 1, true},
        {{0, 9, 0}, 3, true},
    };
    for (const auto& c : cases) {
        TChart chart;
        TChartSeries& pie = chart.AddSeries(TChartSeriesKind::Pie);
        for (int64_t v : c.values)
            pie.Add(v, QStringLiteral("(0%) x"));
        const TChartLayout layout = LayOutChart(chart, kHitBounds);
        // The pie is laid out even when it has no points or only zeros.
        ASSERT_TRUE(layout.HasPie);
        EXPECT_EQ(layout.Slices.size(), c.slices);
        for (const TSliceShape& slice : layout.Slices) {
            EXPECT_TRUE(std::isfinite(slice.StartAngle));
            EXPECT_TRUE(std::isfinite(slice.SpanAngle));
        }
        // The point just off the centre hits a slice only when some value is positive.
        EXPECT_EQ(chart.HitTest(layout.PieRect.center() + QPointF(3, 3), kHitBounds).IsValid(), c.hitInside);
        // Drawing must finish without failing; nothing about the image is checked.
        QImage image(kHitBounds.size().toSize(), QImage::Format_RGB32);
        QPainter painter(&image);
        chart.Draw(painter, kHitBounds);
    }
}

// The spots a test driver clicks: one per drawn bar and per slice with a share, each found by
// the hit test as its own point, in 2D and 3D, however thin the slice.
TEST(ChartHit, EverySpotHitsItsOwnPoint) {
    const struct {
        TChartSeriesKind kind;
        int series;
        bool view3D;
        std::vector<int64_t> pieValues;
    } cases[] = {
        {TChartSeriesKind::HorizontalBar, 1, false, {}},
        {TChartSeriesKind::HorizontalBar, 3, true, {}},
        {TChartSeriesKind::VerticalBar, 3, false, {}},
        {TChartSeriesKind::Pie, 0, false, {1000, 1, 0, 250, 3}},
        {TChartSeriesKind::Pie, 0, true, {5, 5, 5}},
        {TChartSeriesKind::Pie, 0, false, {42}},
    };
    for (const auto& c : cases) {
        TChart chart;
        chart.Title = QStringList{QStringLiteral("Title")};
        chart.View3D = c.view3D;
        size_t expected = 0;
        if (c.kind == TChartSeriesKind::Pie) {
            TChartSeries& pie = chart.AddSeries(TChartSeriesKind::Pie);
            for (int64_t value : c.pieValues) {
                pie.Add(value, QStringLiteral("S%1").arg(value));
                // Only positive values get a spot, so {1000, 1, 0, 250, 3} expects 4.
                expected += value > 0 ? 1 : 0;
            }
        } else {
            FillBars(chart, c.kind, c.series, 5);
            expected = static_cast<size_t>(5 * c.series);
        }
        // Spots must come from the same layout that HitTest uses, or the points clicked would miss
        // their own shapes.
        const std::vector<TChartSpot> spots = chart.Spots(kHitBounds);
        EXPECT_EQ(spots.size(), expected);
        for (const TChartSpot& spot : spots) {
            const TChartHit hit = chart.HitTest(spot.At, kHitBounds);
            EXPECT_EQ(hit.Series, spot.Series);
            EXPECT_EQ(hit.Point, spot.Point) << "at " << spot.At.x() << "," << spot.At.y();
        }
    }
}

// The legend of a lone series reads like the bars: horizontal bars from the top bar down (the
// last point), vertical bars and pies in point order.
TEST(ChartHit, LegendListsPointsInTheOrderTheyAppear) {
    const struct {
        TChartSeriesKind kind;
        std::vector<QString> labels;
    } cases[] = {
        {TChartSeriesKind::HorizontalBar,
         {QStringLiteral("third"), QStringLiteral("second"), QStringLiteral("first")}},
        {TChartSeriesKind::VerticalBar,
         {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}},
        {TChartSeriesKind::Pie, {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}},
    };
    for (const auto& c : cases) {
        // Traces the kind as a number so a failing case can be told apart.
        SCOPED_TRACE(int(c.kind));
        TChart chart;
        TChartSeries& series = chart.AddSeries(c.kind);
        series.Add(30, QStringLiteral("first"));
        series.Add(20, QStringLiteral("second"));
        series.Add(10, QStringLiteral("third"));
        const TChartLayout layout = LayOutChart(chart, kHitBounds);
        ASSERT_EQ(layout.Legend.size(), c.labels.size());
        for (size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_TRUE(layout.Legend[i].Text.endsWith(QStringLiteral("  ") + c.labels[i]))
                << layout.Legend[i].Text.toStdString();
    }
}

// Negative values get no slice of their own, and the others still fill the whole circle.
TEST(ChartHit, PieWithNegativePointsStillCloses) {
    const std::vector<int64_t> cases[] = {
        {-5, 10, 30},
        {10, -1000, 10},
        {7, 3, -1},
    };
    for (const auto& values : cases) {
        TChart chart;
        TChartSeries& pie = chart.AddSeries(TChartSeriesKind::Pie);
        for (int64_t v : values)
            pie.Add(v, QStringLiteral("x"));
        const TChartLayout layout = LayOutChart(chart, kHitBounds);
        // Negative values still get an entry in Slices, one per point.
        ASSERT_EQ(layout.Slices.size(), values.size());
        double total = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            EXPECT_GE(layout.Slices[i].SpanAngle, 0);
            if (values[i] < 0) {
                // A negative value gets a zero span, so the remaining values share the full 360
                // degrees.
                EXPECT_EQ(layout.Slices[i].SpanAngle, 0);
            }
            total += layout.Slices[i].SpanAngle;
        }
        EXPECT_NEAR(total, 360, 1e-6);
        // The last slice starts a full turn below 90 degrees, so the slices close the circle
        // whatever their values.
        EXPECT_NEAR(layout.Slices.back().StartAngle, 90 - 360, 1e-6);
    }
}
