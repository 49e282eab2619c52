/*
 * Checks how chart value axes are scaled and how large values are printed. MakeChartScale picks a
 * step and a maximum that cover the largest value. The tests check that the step is a nice number
 * with evenly spaced ticks, and that nothing overflows up to the largest int64_t. Other tests
 * format values through FormatChartValue, MarkText and the legend, and check that every digit
 * survives. This includes values a double cannot hold exactly.
 */
#include "output/chart/ChartScale.h"
#include "output/chart/Chart.h"
#include "output/chart/ChartLayout.h"

#include <gtest/gtest.h>

#include <limits>

using namespace qm;

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Keeps only the digits, so formatting with group separators or other text still compares against
// a plain digit string.
QString DigitsOnly(const QString& text) {
    QString digits;
    for (QChar c : text)
        if (c.isDigit()) digits += c;
    return digits;
}

} // namespace

TEST(ChartScale, CoversTheLargestValueWithNiceStepsAndNoOverflow) {
    const int64_t cases[] = {
        0, 1, 7, 10, 999, 1'000'001, int64_t(1) << 53, (int64_t(1) << 53) + 1, kMax / 2, kMax - 1000, kMax};
    for (int64_t largest : cases) {
        SCOPED_TRACE(largest);
        // At most 8 steps are asked for; up to 10 ticks are accepted.
        const TChartScale scale = MakeChartScale(largest, 8);
        EXPECT_GE(scale.Maximum, largest);
        EXPECT_GT(scale.Maximum, 0);
        ASSERT_FALSE(scale.Ticks.empty());
        EXPECT_EQ(scale.Ticks.front(), 0);
        // Also checks the reverse: from the second tick on, each must be exactly one Step above
        // the one before.
        EXPECT_LE(scale.Ticks.size(), 10u);
        for (size_t i = 1; i < scale.Ticks.size(); ++i)
            EXPECT_EQ(scale.Ticks[i] - scale.Ticks[i - 1], scale.Step);
        EXPECT_LE(scale.Ticks.back(), scale.Maximum);
        // 1, 2 or 5 times a power of ten (or the top of the range for values near 2^63).
        int64_t mantissa = scale.Step;
        while (mantissa % 10 == 0)
            mantissa /= 10;
        EXPECT_TRUE(mantissa == 1 || mantissa == 2 || mantissa == 5 || scale.Step == kMax) << scale.Step;
        // The maximum maps to exactly 1, and the largest value to no more than 1.
        EXPECT_DOUBLE_EQ(scale.Fraction(scale.Maximum), 1.0);
        EXPECT_LE(scale.Fraction(largest), 1.0);
    }
}

TEST(ChartScale, ValuesNearTwoToTheSixtyThirdKeepEveryDigit) {
    const struct {
        int64_t value;
        const char* digits;
    } cases[] = {
        {kMax, "9223372036854775807"},
        {kMax - 1, "9223372036854775806"},
        {(int64_t(1) << 53) + 1, "9007199254740993"}, // not representable as a double
        {12'345'678, "12345678"},
        {0, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DigitsOnly(FormatChartValue(c.value)), QString::fromLatin1(c.digits));
        TChart chart;
        TChartSeries& series = chart.AddSeries(TChartSeriesKind::HorizontalBar);
        series.Add(c.value, QStringLiteral("row"));
        series.MarkStyle = TMarkStyle::LabelAndValue;
        // With labels and values shown, the mark must show the exact value, not one rounded
        // through a double.
        EXPECT_EQ(DigitsOnly(MarkText(chart, 0, 0)), QString::fromLatin1(c.digits));
        // The legend of a lone series shows the exact value too.
        const TChartLayout layout = LayOutChart(chart, QRectF(0, 0, 800, 500));
        ASSERT_EQ(layout.Legend.size(), 1u);
        EXPECT_EQ(DigitsOnly(layout.Legend[0].Text), QString::fromLatin1(c.digits));
    }
}

TEST(ChartScale, AxisTicksOfHugeValuesAreExactMultiplesOfTheStep) {
    TChart chart;
    TChartSeries& series = chart.AddSeries(TChartSeriesKind::HorizontalBar);
    series.Add(kMax, QStringLiteral("a"));
    series.Add(kMax - 7, QStringLiteral("b"));
    const TChartLayout layout = LayOutChart(chart, QRectF(0, 0, 900, 600));
    ASSERT_TRUE(layout.HasBars);
    // Even at 2^63 scale, each tick must be a whole multiple of the step.
    for (int64_t tick : layout.Scale.Ticks)
        EXPECT_EQ(tick % layout.Scale.Step, 0);
    // The two bars differ by 7 in 2^63: both reach the end of the axis without overflow.
    ASSERT_EQ(layout.Bars.size(), 2u);
    // Both values round to the end of the axis, so each bar spans the plot's width to within one
    // pixel.
    EXPECT_NEAR(layout.Bars[0].Rect.width(), layout.Plot.width(), 1.0);
    EXPECT_NEAR(layout.Bars[1].Rect.width(), layout.Plot.width(), 1.0);
}

// The finest nice step that keeps the axis within maxTicks steps, and an axis that ends on a
// tick, which is always drawn.
TEST(ChartScale, TakesTheFinestNiceStepThatFitsAndEndsOnATick) {
    const struct {
        int64_t largest;
        int maxTicks;
        int64_t step;
        int64_t maximum;
    } cases[] = {
        {8, 8, 1, 8},
        {1000, 10, 100, 1000},
        {1001, 10, 200, 1200},
        {9, 8, 2, 10},
        {7, 8, 1, 7},
        {41, 8, 10, 50},
        {0, 8, 1, 1},
        {500, 1, 500, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.largest << " in " << c.maxTicks);
        const TChartScale scale = MakeChartScale(c.largest, c.maxTicks);
        EXPECT_EQ(scale.Step, c.step);
        EXPECT_EQ(scale.Maximum, c.maximum);
        // The ticks run from 0 to maximum in whole steps, so 1200 with step 200 gives 7 ticks.
        ASSERT_EQ(scale.Ticks.size(), size_t(c.maximum / c.step + 1));
        EXPECT_EQ(scale.Ticks.back(), c.maximum);
    }
}
