// Case-insensitive, locale-aware ordering of names and display texts (the user's locale).
// Sorting a million file names must not convert every name to UTF-16 for every
// comparison, so names made only of printable ASCII are compared through a table of the
// collator's own order for those characters, checked once against the collator.
#pragma once

#include <QString>

#include <string_view>

namespace qm {

// < 0, 0 or > 0, ignoring case, in the user's collation.
int CompareTextsNoCase(const QString& a, const QString& b);
// The same for UTF-8 name bytes (invalid bytes compare as replacement characters).
int CompareNamesNoCase(std::string_view a, std::string_view b);

} // namespace qm
