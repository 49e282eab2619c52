/*
 * Holds the process-wide LocaleFormats and turns numbers into localized text with grouped digits.
 * GetLocaleFormats fills a function-local optional from the system locale on first use, and
 * SetLocaleFormats assigns into that same optional, so references handed out earlier see the new
 * values. FormatNumberN and FormatIntegerN both write plain C digits with to_chars and pass the
 * integer part through AppendGrouped.
 */
#include "platform/LocaleFormats.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace qm {

namespace {

std::optional<LocaleFormats>& Current() {
    static std::optional<LocaleFormats> formats;
    return formats;
}

// The digits with the thousands separator between groups of three.
void AppendGrouped(QString& out, std::string_view digits, const LocaleFormats& formats) {
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that leaves a multiple of three digits to its right:
        // "1234567" gets one before the 2 and one before the 5, giving "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0 && !formats.thousandSeparator.isNull())
            out += formats.thousandSeparator;
        out += QLatin1Char(digits[i]);
    }
}

} // namespace

LocaleFormats LocaleFormatsFrom(const QLocale& locale) {
    LocaleFormats f;
    const QString group = locale.groupSeparator();
    const QString decimal = locale.decimalPoint();
    // A group separator longer than one character gives a null separator, which turns grouping
    // off; a longer decimal point falls back to '.'.
    f.thousandSeparator = group.size() == 1 ? group.at(0) : QChar();
    f.decimalSeparator = decimal.size() == 1 ? decimal.at(0) : QLatin1Char('.');
    f.shortDateFormat = locale.dateFormat(QLocale::ShortFormat);
    f.longTimeFormat = locale.timeFormat(QLocale::LongFormat);
    // Long time formats may carry a time-zone name; the lists show local wall time only.
    f.longTimeFormat.remove(QLatin1Char('t'));
    f.longTimeFormat = f.longTimeFormat.trimmed();
    return f;
}

const LocaleFormats& GetLocaleFormats() {
    auto& formats = Current();
    if (!formats) formats = LocaleFormatsFrom(QLocale::system());
    return *formats;
}

void SetLocaleFormats(const LocaleFormats& formats) {
    Current() = formats;
}

QString FormatNumberN(double value, int decimals, const LocaleFormats& formats) {
    if (!std::isfinite(value)) return QString::number(value);
    if (decimals < 0) decimals = 0;
    if (decimals > 18) decimals = 18;
    // to_chars is locale-independent, unlike printf once Qt has called setlocale.
    char buffer[400];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) return QString::number(value, 'f', decimals);
    std::string_view text(buffer, end - buffer);

    QString out;
    out.reserve(static_cast<int>(text.size()) + 8);
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);

    // A value that rounds to zero shows no minus sign.
    const bool allZero = whole.find_first_not_of('0') == std::string_view::npos &&
                         fraction.find_first_not_of('0') == std::string_view::npos;
    if (negative && !allZero) out += QLatin1Char('-');
    AppendGrouped(out, whole, formats);
    if (!fraction.empty()) {
        out += formats.decimalSeparator;
        for (char c : fraction)
            out += QLatin1Char(c);
    }
    return out;
}

QString FormatIntegerN(int64_t value, const LocaleFormats& formats) {
    // The smallest int64 takes 20 characters with its sign, so 24 bytes always suffice; on an
    // error the digits stay empty.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view digits(buffer, ec == std::errc() ? end - buffer : 0);
    QString out;
    if (!digits.empty() && digits.front() == '-') {
        out += QLatin1Char('-');
        digits.remove_prefix(1);
    }
    AppendGrouped(out, digits, formats);
    return out;
}

} // namespace qm
