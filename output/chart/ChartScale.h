// The value axis of the bar charts: a "nice" step (1, 2 or 5 times a power of ten) and the
// ticks from 0 up to the largest value, all in exact 64-bit integers so that values near
// 2^63 neither overflow nor show rounded digits.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace qm {

struct TChartScale {
    int64_t Maximum = 1; // the axis end, >= every value and > 0
    int64_t Step = 1;
    std::vector<int64_t> Ticks; // 0, Step, 2 Step, ... up to Maximum

    // Position of value along the axis, 0 at the origin and 1 at Maximum.
    double Fraction(int64_t value) const;
};

// A scale for values up to largest (negatives count as 0) with at most about maxTicks steps.
TChartScale MakeChartScale(int64_t largest, int maxTicks);

// A value as the chart shows it: "#,##0" with the locale's thousands separator.
QString FormatChartValue(int64_t value);

} // namespace qm
