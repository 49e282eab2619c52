#include "gui/lister/ListerTestDump.h"

namespace qm {

void WriteListerRowsIfAsked(int32_t, const std::vector<TItem*>&) {}

} // namespace qm
