#include "engine/columns/DateText.h"

#include "platform/LocaleFormats.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

// The locale and the two patterns, rebuilt only when the process-wide formats change.
struct DatePatterns {
    QLocale locale;
    QString date;
    QString time;
    QString dateAndTime;

    const DatePatterns& Refresh(const LocaleFormats& formats) {
        if (formats.shortDateFormat != date || formats.longTimeFormat != time || dateAndTime.isEmpty()) {
            date = formats.shortDateFormat;
            time = formats.longTimeFormat;
            dateAndTime = date + QLatin1Char(' ') + time;
        }
        return *this;
    }
};

} // namespace

QString DateTimeText(TDateTime value, bool alwaysWithTime) {
    static DatePatterns patterns;
    const DatePatterns& p = patterns.Refresh(GetLocaleFormats());
    // UTC only so that no time-zone rule moves a wall-clock time that falls in a DST gap.
    // The whole part counts days from the epoch either way; the fraction is the time of day.
    const double days = std::trunc(value);
    const qint64 msecs = std::llround(std::fabs(value - days) * 86400000.0);
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    if (msecs == 0 && !alwaysWithTime) return p.locale.toString(date, p.date);
    const QTime time = QTime(0, 0).addMSecs(static_cast<int>(std::min<qint64>(msecs, 86399999)));
    return p.locale.toString(QDateTime(date, time, Qt::UTC), p.dateAndTime);
}

} // namespace qm
