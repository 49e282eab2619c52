/*
 * Keeps one process-wide scale factor and multiplies design pixel sizes by it.
 */
#include "core/formatting/DesignPixels.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace qm {

namespace {

std::atomic<double> DesignScale{1.0};

} // namespace

void SetDesignScale(double scale) {
    DesignScale = std::clamp(scale, 1.0, 4.0);
}

int32_t DesignPixels(int32_t pixels) {
    if (pixels <= 0) return pixels;
    // std::lround rounds to the nearest pixel, halves away from zero: 75 at 1.25 gives 94.
    return static_cast<int32_t>(std::lround(pixels * DesignScale.load()));
}

} // namespace qm
