// The model roles of item lists beyond Qt's own.
#pragma once

#include <Qt>

namespace qm {

// The percentage a bar column draws (a double), absent for other cells.
inline constexpr int kPercentRole = Qt::UserRole + 1;
// True on the rows of every other duplicate group (a bool), which are shaded.
inline constexpr int kBandedRole = Qt::UserRole + 2;

} // namespace qm
