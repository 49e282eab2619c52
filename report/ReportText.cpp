/*
 * Formats the current local time with the user's short date and long time formats, and prefixes
 * text with that stamp and " - ".
 */
#include "report/ReportText.h"

#include "core/language/KZRWLang.h"
#include "platform/LocaleFormats.h"

#include <QDateTime>

namespace qm {

QString TimeStamp() {
    const LocaleFormats& formats = GetLocaleFormats();
    return QDateTime::currentDateTime().toString(formats.shortDateFormat + QLatin1Char(' ') +
                                                 formats.longTimeFormat);
}

QString StampedLine(const QString& text) {
    return TimeStamp() + QStringLiteral(" - ") + text;
}

} // namespace qm
