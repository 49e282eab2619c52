// Date-time values as the lists show them: the user's short date and long time, the time
// left out when it is exactly midnight unless the caller always wants it.
#pragma once

#include "core/formatting/DateTime.h"

#include <QString>

namespace qm {

QString DateTimeText(TDateTime value, bool alwaysWithTime = false);

} // namespace qm
