// Length units of the print-preview component and the conversion between them. Horizontal
// lengths convert with the horizontal resolution, vertical ones (and font sizes, pen widths)
// with the vertical one; the resolution only matters for printer pixels.
#pragma once

#include <cstdint>

namespace qm {

// Units of every length of the component, per inch: the resolution, 254, 2540, 10, 100, 1440.
enum class TUnits : uint8_t { mmPixel, mmLoMetric, mmHiMetric, mmLoEnglish, mmHiEnglish, mmTWIPS };

// How many units make an inch; printer pixels take the resolution (a resolution that is not
// positive counts as the usual screen's 96, so nothing divides by zero).
int UnitsPerInch(TUnits units, int resolution);

// value converted between units, rounded to the nearest integer; resolution serves mmPixel.
int ConvertUnits(int value, int resolution, TUnits from, TUnits to);

// value x numerator / denominator rounded to the nearest integer, halves away from zero,
// computed in 64 bits; a zero denominator gives 0 instead of a fault.
int MulDivRound(int value, int numerator, int denominator);

} // namespace qm
