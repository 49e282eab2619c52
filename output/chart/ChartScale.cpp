#include "output/chart/ChartScale.h"

#include "core/formatting/ConvertHelp.h"

#include <limits>

namespace qm {

namespace {

constexpr int64_t kInt64Max = std::numeric_limits<int64_t>::max();

// The smallest of 1, 2, 5 times a power of ten that is >= minimum (saturating at the top).
int64_t NiceStep(int64_t minimum) {
    for (int64_t power = 1;; power *= 10) {
        for (int64_t factor : {1, 2, 5}) {
            if (power > kInt64Max / factor) return kInt64Max;
            if (power * factor >= minimum) return power * factor;
        }
        if (power > kInt64Max / 10) return kInt64Max;
    }
}

} // namespace

double TChartScale::Fraction(int64_t value) const {
    if (value <= 0) return 0;
    // long double keeps the ratio of two int64 values to 64 bits of mantissa on x86.
    return static_cast<double>(static_cast<long double>(value) / static_cast<long double>(Maximum));
}

TChartScale MakeChartScale(int64_t largest, int maxTicks) {
    TChartScale scale;
    if (maxTicks < 1) maxTicks = 1;
    if (largest < 1) largest = 1;
    // ceil(largest / maxTicks) without overflow.
    const int64_t minimumStep = largest / maxTicks + (largest % maxTicks != 0 ? 1 : 0);
    scale.Step = NiceStep(minimumStep);
    const int64_t steps = largest / scale.Step + (largest % scale.Step != 0 ? 1 : 0);
    // The axis ends on the tick above the largest value, or on the value itself when that
    // tick would not fit in 64 bits.
    scale.Maximum = steps > kInt64Max / scale.Step ? largest : steps * scale.Step;
    for (int64_t tick = 0;; tick += scale.Step) {
        scale.Ticks.push_back(tick);
        if (tick > scale.Maximum - scale.Step) break;
    }
    return scale;
}

QString FormatChartValue(int64_t value) {
    return FormatBytes(value);
}

} // namespace qm
