// The lister's answer to its list's sort hook: the comparator of a sort code in a mode. The
// duplicates modes offer only the orders of the criteria they grouped by (null otherwise, so
// the rows keep their order); every other mode sorts by item, falling back to the name.
#pragma once

#include "engine/sorting/ItemCompare.h"

#include <cstdint>

namespace qm {

TItemCompare ListerComparatorFor(int32_t mode, int sortCode);

} // namespace qm
