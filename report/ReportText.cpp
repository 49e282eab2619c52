#include "report/ReportText.h"

#include "core/KZRWLang.h"
#include "platform/LocaleFormats.h"

#include <QDateTime>

namespace qm {

QString TranslateText(const QString& english, const QStringList& arguments) {
    const QString format = Translate(english);
    QString text;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) == QLatin1Char('%') && i + 1 < format.size() &&
            format.at(i + 1) == QLatin1Char('s') && next < arguments.size()) {
            text += arguments.at(next++);
            ++i;
        } else {
            text += format.at(i);
        }
    }
    return text;
}

QString TimeStamp() {
    const LocaleFormats& formats = GetLocaleFormats();
    return QDateTime::currentDateTime().toString(formats.shortDateFormat + QLatin1Char(' ') +
                                                 formats.longTimeFormat);
}

QString StampedLine(const QString& text) {
    return TimeStamp() + QStringLiteral(" - ") + text;
}

} // namespace qm
