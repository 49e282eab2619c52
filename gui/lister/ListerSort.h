// The lister's answer to its list's sort hook: the comparator of a sort code in a mode. The
// duplicates modes offer only the orders of the criteria they grouped by (empty otherwise, so
// the rows keep their order); every other mode sorts by item, falling back to the name.
#pragma once

#include "gui/list/ListOrder.h"

#include <cstdint>

namespace qm {

TListOrder ListerComparatorFor(int32_t mode, int sortCode);

} // namespace qm
