// The tips of the day of the main program, in the order they are shown (position 1 first).
// They are shown as written, not translated.
#pragma once

#include <QStringList>

namespace qm {

const QStringList& TipsList();

} // namespace qm
