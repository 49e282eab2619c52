// The time stamp that starts each progress or error line of qmreport.
#pragma once

#include <QString>
#include <QStringList>

namespace qm {

// The current local date and time in the user's short date and long time formats.
QString TimeStamp();

// A time stamp, " - " and the text: the form of every progress and skip line.
QString StampedLine(const QString& text);

} // namespace qm
