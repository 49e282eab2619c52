// The user's number, date and time conventions, read once from the platform locale and
// shared by every list, export and the report generator. Tests pin them.
#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

#include <cstdint>

namespace qm {

struct LocaleFormats {
    QChar thousandSeparator; // null: no digit grouping
    QChar decimalSeparator = QLatin1Char('.');
    QString shortDateFormat; // QDateTime pattern, e.g. "dd/MM/yyyy"
    QString longTimeFormat;  // QDateTime pattern, e.g. "HH:mm:ss"
};

// The conventions of a Qt locale.
LocaleFormats LocaleFormatsFrom(const QLocale& locale);

// The process-wide conventions: the system locale's until SetLocaleFormats replaces them.
const LocaleFormats& GetLocaleFormats();
void SetLocaleFormats(const LocaleFormats& formats);

// A number as "%.<decimals>n" formats it: rounded to the nearest at the given decimals (a value
// exactly halfway in binary goes to the even digit),
// thousands separators in the integer part, the locale's decimal separator.
QString FormatNumberN(double value, int decimals, const LocaleFormats& formats = GetLocaleFormats());

// An integer as "%.0n" formats it, but exact over the whole 64-bit range (a double keeps only
// 53 bits, so sizes near 2^63 would lose their last digits).
QString FormatIntegerN(int64_t value, const LocaleFormats& formats = GetLocaleFormats());

} // namespace qm
