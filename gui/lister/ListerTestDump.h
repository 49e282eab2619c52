// A hook for the program checks: when the environment names a file in QM_TEST_LISTER_ROWS, a
// lister that closes appends its mode and rows there, so a script can compare what the window
// listed with independent tools. Without the variable it does nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

class TItem;

void WriteListerRowsIfAsked(int32_t mode, const std::vector<TItem*>& rows);

} // namespace qm
