// Texts that qmreport prints around its messages: translated formats and the time stamp that
// starts a progress or error line.
#pragma once

#include <QString>
#include <QStringList>

namespace qm {

// The translated format with each "%s" replaced by the next argument, in order. Interim
// until the program-wide type-checked formatter is available; the formats here hold only %s.
QString TranslateText(const QString& english, const QStringList& arguments);

// The current local date and time in the user's short date and long time formats.
QString TimeStamp();

// A time stamp, " - " and the text: the form of every progress and skip line.
QString StampedLine(const QString& text);

} // namespace qm
