// Pixel sizes of the windows' original design (the list's column widths, the tree's width)
// were chosen for an 8-point font. A window program whose font draws wider sets the ratio
// once at start, before its windows exist, so that first-run sizes fit their texts. Sizes
// read from settings or set by the user are taken as they are.
#pragma once

#include <cstdint>

namespace qm {

// Kept between 1 and 4; 1 until set (the console programs and the tests).
void SetDesignScale(double scale);
// A design size in this program's pixels; 0 and negative values (no size) stay as they are.
int32_t DesignPixels(int32_t pixels);

} // namespace qm
