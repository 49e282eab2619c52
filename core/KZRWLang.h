// Translation of user-visible texts: one table keyed by the English text.
#pragma once

#include <QString>

namespace qm {

// The translation of an English text when the table has one, else the English text;
// either way every two-character "\n" (any case of n) becomes CR LF.
QString Translate(const QString& english);

} // namespace qm
