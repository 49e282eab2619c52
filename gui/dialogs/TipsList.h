// The tips of the day of each edition, in the order they are shown (position 1 first).
// They are shown as written, not translated.
#pragma once

#include <QStringList>

namespace qm {

const QStringList& MainTipsList();
// The viewer's own tips: they speak of loading and combining saved scans, not of exploring.
const QStringList& ViewerTipsList();
// The running edition's tips.
const QStringList& TipsList();

} // namespace qm
