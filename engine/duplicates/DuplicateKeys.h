// The keys duplicates are grouped and sorted by: the name upper-cased by the full rule
// (compared in the user's collation ignoring case, then exactly, so equal keys always sort
// together), the 64-bit size, the exact last-write date, the parent folder's path.
#pragma once

#include "core/items/ItemExtension.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qm {

class TItem;

// The name upper-cased, as UTF-8.
std::string DuplicateNameKey(const TItem* item);
// Collation ignoring case, then exact bytes: 0 only for identical keys.
int CompareNameKeys(std::string_view a, std::string_view b);
// Item names ignoring case in the user's collation.
int CompareItemNames(const TItem* a, const TItem* b);
// Parent folder paths ignoring case.
int CompareParentPaths(const TItem* a, const TItem* b);

// The duplicate extension of an item (any of the family), or null.
TDupItemExtension* DupExtension(const TItem* item);
// The MD5 extension of an item, or null.
TDupMD5ItemExtension* DupMD5Extension(const TItem* item);

template <class T> int CompareValues(T a, T b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace qm
