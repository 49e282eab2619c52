/*
 * Converts lengths between the component's units. UnitsPerInch gives each unit's count per inch.
 * ConvertUnits converts pairs listed in ExactRatios with one integer multiplication or a
 * truncating division, and every other pair through MulDivRound on the two units-per-inch values.
 */
#include "output/preview/PageUnits.h"

#include <cstdlib>

namespace qm {

namespace {

constexpr int ScreenDpi = 96;

// The pairs whose ratio is a whole number: converted by one exact multiplication or a division
// that truncates, so that a length converted there and back stays the same.
struct TExactRatio {
    TUnits From;
    TUnits To;
    int Multiply;
    int Divide;
};

// Example: 2540 HiMetric to LoEnglish gives 2540 × 1 / 254 = 10; 15 HiMetric to LoMetric gives 1,
// the fraction dropped toward zero.
constexpr TExactRatio ExactRatios[] = {
    {TUnits::mmHiMetric, TUnits::mmLoMetric, 1, 10},   {TUnits::mmLoMetric, TUnits::mmHiMetric, 10, 1},
    {TUnits::mmHiMetric, TUnits::mmLoEnglish, 1, 254}, {TUnits::mmLoEnglish, TUnits::mmHiMetric, 254, 1},
    {TUnits::mmLoEnglish, TUnits::mmHiEnglish, 10, 1}, {TUnits::mmHiEnglish, TUnits::mmLoEnglish, 1, 10},
};

} // namespace

int UnitsPerInch(TUnits units, int resolution) {
    switch (units) {
    case TUnits::mmPixel:
        // With mmPixel the units per inch are the resolution itself, so the same length converts
        // differently for each printer.
        return resolution > 0 ? resolution : ScreenDpi;
    case TUnits::mmLoMetric:
        return 254;
    case TUnits::mmHiMetric:
        return 2540;
    case TUnits::mmLoEnglish:
        return 10;
    case TUnits::mmHiEnglish:
        return 100;
    case TUnits::mmTWIPS:
        return 1440;
    }
    // A value outside the enum counts as HiMetric.
    return 2540;
}

int MulDivRound(int value, int numerator, int denominator) {
    if (denominator == 0) return 0;
    // The product is taken in 64 bits, so value × numerator cannot overflow before the division.
    const int64_t product = int64_t{value} * numerator;
    const int64_t half = std::llabs(denominator) / 2;
    const bool negative = (product < 0) != (denominator < 0);
    // Rounds the magnitude by adding half the divisor, then puts the sign back. Example: 5 × 1 / 2
    // gives (5 + 1) / 2 = 3, and -5 gives -3.
    const int64_t magnitude = (std::llabs(product) + half) / std::llabs(denominator);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int ConvertUnits(int value, int resolution, TUnits from, TUnits to) {
    if (from == to) return value;
    for (const TExactRatio& ratio : ExactRatios) {
        // The pairs in the table skip the rounding, so a length is not shifted by half a unit.
        if (ratio.From == from && ratio.To == to) return value * ratio.Multiply / ratio.Divide;
    }
    // Example: 100 LoEnglish to TWIPS gives 100 × 1440 / 10 = 14400.
    return MulDivRound(value, UnitsPerInch(to, resolution), UnitsPerInch(from, resolution));
}

} // namespace qm
