// A hook for the program checks: when the environment names a file in QM_TEST_LISTER_ROWS, a
// lister that closes appends its mode and rows there, so a script can compare what the window
// listed with independent tools. Without the variable it does nothing.
//
// Each closing appends one record of NUL-terminated fields (file names may hold newlines and
// bytes that are not UTF-8, never a NUL):
//   "LISTER", the mode in decimal, the number of rows in decimal,
//   then for each row in the lister's order five fields:
//   the full path as raw bytes (a folder's without trailing '/'), the size in bytes in decimal,
//   the MD5 as 32 upper-case hex digits or empty when not computed, the CRC-32 as 8
//   upper-case hex digits or empty when not computed, the duplicate group number in decimal
//   (the lister's own groups; without them, the search's number) or empty when the row has none.
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

class TDupGroups;
class TItem;

void WriteListerRowsIfAsked(int32_t mode, const std::vector<TItem*>& rows, const TDupGroups* groups);

} // namespace qm
