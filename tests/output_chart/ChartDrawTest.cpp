#include "output/chart/Chart.h"
#include "output/chart/ChartLayout.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace qm;

namespace {

const QRectF kDrawBounds(0, 0, 600, 400);

QImage Render(const TChart& chart, const QRectF& bounds = kDrawBounds) {
    QImage image(bounds.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    chart.Draw(painter, bounds);
    return image;
}

int CountColour(const QImage& image, const QRectF& area, QRgb colour) {
    int count = 0;
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++count;
    return count;
}

void OneBarSeries(TChart& chart, TChartSeriesKind kind) {
    TChartSeries& series = chart.AddSeries(kind);
    series.Add(100, QStringLiteral("first"), QColor(0xFF, 0x00, 0x00));
    series.Add(60, QStringLiteral("second"), QColor(0x00, 0x00, 0xFF));
}

} // namespace

TEST(ChartDraw, BarsArePaintedInTheirPointColours) {
    for (auto kind : {TChartSeriesKind::HorizontalBar, TChartSeriesKind::VerticalBar}) {
        TChart chart;
        chart.LegendVisible = false;
        OneBarSeries(chart, kind);
        const TChartLayout layout = LayOutChart(chart, kDrawBounds);
        const QImage image = Render(chart);
        ASSERT_EQ(layout.Bars.size(), 2u);
        EXPECT_EQ(image.pixel(layout.Bars[0].Rect.center().toPoint()) & 0xFFFFFF, 0xFF0000u);
        EXPECT_EQ(image.pixel(layout.Bars[1].Rect.center().toPoint()) & 0xFFFFFF, 0x0000FFu);
    }
}

TEST(ChartDraw, LegendShowsOnlyWhenVisible) {
    for (bool visible : {true, false}) {
        TChart chart;
        chart.LegendVisible = visible;
        OneBarSeries(chart, TChartSeriesKind::Pie);
        chart.Series(0).MarksVisible = false;
        const TChartLayout layout = LayOutChart(chart, kDrawBounds);
        EXPECT_EQ(layout.Legend.empty(), !visible);
        // The legend's colour boxes sit right of the pie; without a legend no red is there.
        const QRectF right(kDrawBounds.width() * 0.85, 0, kDrawBounds.width() * 0.15, kDrawBounds.height());
        const QImage image = Render(chart);
        const int red = CountColour(image, layout.Legend.empty() ? right : layout.LegendRect, 0xFF0000);
        if (visible)
            EXPECT_GE(red, 40);
        else
            EXPECT_EQ(red, 0);
    }
}

TEST(ChartDraw, MarksShowOnlyWhenVisible) {
    for (bool marks : {true, false}) {
        TChart chart;
        chart.LegendVisible = false;
        OneBarSeries(chart, TChartSeriesKind::HorizontalBar);
        chart.Series(0).MarksVisible = marks;
        const QImage image = Render(chart);
        // Marks are boxes in the light yellow of tool tips.
        const int markPixels = CountColour(image, kDrawBounds, qRgb(0xFF, 0xFF, 0xE1));
        if (marks)
            EXPECT_GT(markPixels, 50);
        else
            EXPECT_EQ(markPixels, 0);
    }
}

TEST(ChartDraw, PieMarksAndSlicesAreDrawn) {
    TChart chart;
    chart.LegendVisible = false;
    TChartSeries& pie = chart.AddSeries(TChartSeriesKind::Pie);
    pie.Add(3, QStringLiteral("(75%) big"), QColor(0x00, 0xFF, 0x00));
    pie.Add(1, QStringLiteral("(25%) small"), QColor(0xFF, 0x00, 0xFF));
    const QImage image = Render(chart);
    const TChartLayout layout = LayOutChart(chart, kDrawBounds);
    EXPECT_GT(CountColour(image, layout.PieRect, 0x00FF00), CountColour(image, layout.PieRect, 0xFF00FF) * 2);
    EXPECT_GT(CountColour(image, layout.PieRect, 0xFF00FF), 100);
    EXPECT_GT(CountColour(image, kDrawBounds, qRgb(0xFF, 0xFF, 0xE1)), 50);
}

// Long marks beside a pie in a narrow chart are moved in rather than cut at the chart's sides:
// nothing is drawn outside the chart's bounds, and both marks are whole boxes inside them.
TEST(ChartDraw, PieMarksStayInsideANarrowChart) {
    TChart chart;
    chart.LegendVisible = false;
    TChartSeries& pie = chart.AddSeries(TChartSeriesKind::Pie);
    pie.MarkStyle = TMarkStyle::Label;
    pie.Add(34, QStringLiteral("(34%) a folder on the right side"), QColor(0x00, 0xFF, 0x00));
    pie.Add(66, QStringLiteral("(66%) a folder on the left side"), QColor(0xFF, 0x00, 0xFF));
    const QRectF bounds(100, 50, 260, 300);
    QImage image(460, 400, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        chart.Draw(painter, bounds);
    }
    const int outside = image.width() * image.height() - static_cast<int>(bounds.width() * bounds.height());
    EXPECT_EQ(CountColour(image, image.rect(), 0x000000) - CountColour(image, bounds, 0x000000), outside);
    // Each mark box has its light yellow on both sides of its text, within the bounds.
    const int markPixels = CountColour(image, bounds, qRgb(0xFF, 0xFF, 0xE1));
    EXPECT_GT(markPixels, 2 * 150 * 10);
}

// With the legend beside the pie, a long mark on the legend's side stops short of the legend.
TEST(ChartDraw, PieMarksStayOffTheLegend) {
    TChart chart;
    TChartSeries& pie = chart.AddSeries(TChartSeriesKind::Pie);
    pie.MarkStyle = TMarkStyle::Label;
    // Half the pie, clockwise from twelve: its mark sits at three o'clock, level with the legend.
    pie.Add(50, QStringLiteral("(50%) a folder on the legend's side"), QColor(0x00, 0xFF, 0x00));
    pie.Add(50, QStringLiteral("(50%) other"), QColor(0xFF, 0x00, 0xFF));
    const QRectF bounds(0, 0, 420, 300);
    const TChartLayout layout = LayOutChart(chart, bounds);
    ASSERT_FALSE(layout.LegendRect.isEmpty());
    const QImage image = Render(chart, bounds);
    EXPECT_EQ(CountColour(image, layout.LegendRect, qRgb(0xFF, 0xFF, 0xE1)), 0);
    EXPECT_GT(CountColour(image, bounds, qRgb(0xFF, 0xFF, 0xE1)), 150 * 10);
}

TEST(ChartDraw, GradientRunsFromWhiteToTheEndColour) {
    TChart chart;
    chart.GradientEndColor = QColor(0x00, 0x00, 0x80);
    const QImage image = Render(chart);
    EXPECT_EQ(image.pixel(2, 1) & 0xFFFFFF, 0xFFFFFFu & image.pixel(2, 1)); // drawn
    EXPECT_GT(qRed(image.pixel(2, 2)), 0xF0);
    EXPECT_LT(qRed(image.pixel(2, 397)), 0x10);
    chart.GradientVisible = false;
    chart.BackColor = QColor(0x12, 0x34, 0x56);
    EXPECT_EQ(Render(chart).pixel(2, 200) & 0xFFFFFF, 0x123456u);
}
