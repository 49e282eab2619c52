/*
 * Turns a format string and a typed argument list into text, or into nothing when the two do not
 * fit. Run copies literal text and "%%" and hands each placeholder to Placeholder, which parses it
 * with ParseSpec, takes its argument, converts it with Convert and pads it to the width. FNext is
 * the argument cursor shared by TakeArg, "*" sizes and "index:" selectors, so an index moves where
 * every later placeholder reads. A failure at any step returns nullopt up to FormatDelphi, and
 * FormatChecked then tries the English format.
 */
#include "platform/FormatStrings.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace qm {

namespace {

constexpr int MaxFieldSize = 1000;

struct Spec {
    bool leftJustify = false;
    int width = -1;
    int precision = -1;
    char type = 0; // lower case
};

// Parses a run of decimal digits at pos; nothing when there are none or they exceed the cap.
std::optional<int> ParseDigits(const QString& format, qsizetype& pos) {
    const qsizetype start = pos;
    int value = 0;
    // QChar::isDigit also accepts non-ASCII digits; the < 128 test keeps to '0'-'9', so
    // subtracting '0' always gives 0 to 9.
    while (pos < format.size() && format.at(pos).isDigit() && format.at(pos).unicode() < 128) {
        value = value * 10 + (format.at(pos).unicode() - '0');
        // The cap is checked after each digit, so value never exceeds 10009 and cannot overflow;
        // "1001" fails on its fourth digit with pos already moved.
        if (value > MaxFieldSize) return std::nullopt;
        ++pos;
    }
    if (pos == start) return std::nullopt;
    return value;
}

class Formatter {
  public:
    Formatter(const FormatArgs& args, const LocaleFormats& formats) : FArgs(args), FFormats(formats) {}

    std::optional<QString> Run(const QString& format) {
        QString out;
        out.reserve(format.size() + 16);
        qsizetype pos = 0;
        while (pos < format.size()) {
            // A lone '%' at the very end reaches Placeholder with pos at the end, and ParseSpec
            // then fails for want of a type letter.
            const qsizetype percent = format.indexOf(QLatin1Char('%'), pos);
            if (percent < 0) {
                out += QStringView(format).mid(pos);
                break;
            }
            out += QStringView(format).mid(pos, percent - pos);
            pos = percent + 1;
            if (pos < format.size() && format.at(pos) == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++pos;
                continue;
            }
            std::optional<QString> field = Placeholder(format, pos);
            if (!field) return std::nullopt;
            out += *field;
        }
        return out;
    }

  private:
    const FormatArgs& FArgs;
    const LocaleFormats& FFormats;
    qsizetype FNext = 0;

    const FormatArg* TakeArg() {
        // FNext can be negative because "*:" copies any qint64 into it; such an index yields no
        // argument, and the placeholder fails.
        if (FNext < 0 || FNext >= FArgs.size()) return nullptr;
        return &FArgs.at(FNext++);
    }

    // A width or precision: digits, or "*" taking the next integer argument.
    std::optional<int> SizeField(const QString& format, qsizetype& pos) {
        if (pos < format.size() && format.at(pos) == QLatin1Char('*')) {
            ++pos;
            const FormatArg* arg = TakeArg();
            if (!arg) return std::nullopt;
            const qint64* value = std::get_if<qint64>(&arg->Value());
            if (!value || *value < 0 || *value > MaxFieldSize) return std::nullopt;
            return static_cast<int>(*value);
        }
        return ParseDigits(format, pos);
    }

    std::optional<Spec> ParseSpec(const QString& format, qsizetype& pos) {
        Spec spec;
        // Digits or "*" followed by ":" select the argument; otherwise they are the width.
        const qsizetype start = pos;
        // "*" alone is left in place, so the width step below reads it as a "*" width.
        if (pos < format.size() && format.at(pos) == QLatin1Char('*')) {
            if (pos + 1 < format.size() && format.at(pos + 1) == QLatin1Char(':')) {
                ++pos;
                const FormatArg* arg = TakeArg();
                const qint64* value = arg ? std::get_if<qint64>(&arg->Value()) : nullptr;
                if (!value) return std::nullopt;
                FNext = *value;
                ++pos;
            }
        } else if (std::optional<int> digits = ParseDigits(format, pos)) {
            if (pos < format.size() && format.at(pos) == QLatin1Char(':')) {
                FNext = *digits;
                ++pos;
            } else {
                // Digits without ':' were a width: rewinding lets the width step read them again,
                // so "%5d" gets width 5 while "%0:s" sets FNext to 0.
                pos = start;
            }
        } else if (pos != start) {
            return std::nullopt; // digits beyond the cap
        }
        if (pos < format.size() && format.at(pos) == QLatin1Char('-')) {
            spec.leftJustify = true;
            ++pos;
        }
        // A non-ASCII digit passes this test, but ParseDigits finds no ASCII digit in it and the
        // placeholder fails.
        if (pos < format.size() && (format.at(pos) == QLatin1Char('*') || format.at(pos).isDigit())) {
            std::optional<int> width = SizeField(format, pos);
            if (!width) return std::nullopt;
            spec.width = *width;
        }
        if (pos < format.size() && format.at(pos) == QLatin1Char('.')) {
            ++pos;
            // A '.' with no digits means precision 0, so "%.f" shows no decimals.
            spec.precision = 0;
            if (pos < format.size() && (format.at(pos) == QLatin1Char('*') || format.at(pos).isDigit())) {
                std::optional<int> precision = SizeField(format, pos);
                if (!precision) return std::nullopt;
                spec.precision = *precision;
            }
        }
        if (pos >= format.size()) return std::nullopt;
        // The type letter is compared in lower case, so "%D" and "%d" behave alike and spec.type
        // is always lower case.
        const char16_t type = format.at(pos).toLower().unicode();
        ++pos;
        if (std::u16string_view(u"duxefgnms").find(type) == std::u16string_view::npos) return std::nullopt;
        spec.type = static_cast<char>(type);
        return spec;
    }

    std::optional<QString> Placeholder(const QString& format, qsizetype& pos) {
        std::optional<Spec> spec = ParseSpec(format, pos);
        if (!spec) return std::nullopt;
        // The value is taken after any "*" sizes, so "%*d" with (5, 42) uses 5 as the width and 42
        // as the value.
        const FormatArg* arg = TakeArg();
        if (!arg) return std::nullopt;
        std::optional<QString> text = Convert(*spec, arg->Value());
        if (!text) return std::nullopt;
        // Only shorter text is padded, with spaces; longer text is kept whole. "%-4d" with 7 gives
        // "7   ".
        if (spec->width > text->size()) {
            const QString padding(spec->width - text->size(), QLatin1Char(' '));
            return spec->leftJustify ? *text + padding : padding + *text;
        }
        return text;
    }

    std::optional<QString> Convert(const Spec& spec,
                                   const std::variant<qint64, double, QString>& value) const {
        switch (spec.type) {
        case 's':
            if (const QString* text = std::get_if<QString>(&value))
                return spec.precision >= 0 ? text->left(spec.precision) : *text;
            return std::nullopt;
        case 'd':
        case 'u':
        case 'x':
            if (const qint64* number = std::get_if<qint64>(&value)) return Integer(spec, *number);
            return std::nullopt;
        default:
            // e, f, g, n and m accept a double or an integer, which is widened to double.
            if (const double* number = std::get_if<double>(&value)) return Float(spec, *number);
            if (const qint64* number = std::get_if<qint64>(&value))
                return Float(spec, static_cast<double>(*number));
            return std::nullopt;
        }
    }

    static QString Integer(const Spec& spec, qint64 value) {
        QString digits;
        bool negative = false;
        if (spec.type == 'd') {
            negative = value < 0;
            // Negate in unsigned arithmetic so the smallest qint64 does not overflow.
            quint64 magnitude = negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
            digits = QString::number(magnitude);
        } else {
            // u and x show the bit pattern as unsigned, so -1 with %x gives FFFFFFFFFFFFFFFF;
            // toUpper only changes hex letters.
            digits = QString::number(static_cast<quint64>(value), spec.type == 'x' ? 16 : 10).toUpper();
        }
        // For integers the precision is a minimum count of digits, zero-filled after the sign:
        // "%.4d" with -42 gives "-0042".
        if (spec.precision > digits.size())
            digits.prepend(QString(spec.precision - digits.size(), QLatin1Char('0')));
        return negative ? QLatin1Char('-') + digits : digits;
    }

    QString Float(const Spec& spec, double value) const {
        if (!std::isfinite(value))
            return std::isnan(value) ? QStringLiteral("NAN")
                   : value > 0       ? QStringLiteral("INF")
                                     : QStringLiteral("-INF");
        switch (spec.type) {
        case 'n':
        case 'm':
            return FormatNumberN(value, spec.precision >= 0 ? spec.precision : 2, FFormats);
        case 'f':
            // Precision is never negative here, so only the upper bound of 18 decimals needs
            // applying.
            return Fixed(value, std::min(spec.precision >= 0 ? spec.precision : 2, 18));
        case 'e':
            // Clamping to 1..18 significant digits keeps the to_chars precision (digits - 1)
            // between 0 and 17.
            return Exponent(value, std::clamp(spec.precision >= 0 ? spec.precision : 15, 1, 18), false);
        default:
            return General(value, std::clamp(spec.precision >= 0 ? spec.precision : 15, 1, 18));
        }
    }

    // Swaps the C decimal point of to_chars for the user's separator.
    QString Localised(std::string_view text) const {
        QString out = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        out.replace(QLatin1Char('.'), FFormats.decimalSeparator);
        return out;
    }

    QString Fixed(double value, int decimals) const {
        // The largest double has 309 integer digits; with a sign, a point and at most 18 decimals
        // it fits in 400 bytes.
        char buffer[400];
        auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
        if (ec != std::errc()) return QString::number(value);
        std::string_view text(buffer, end - buffer);
        // A tiny negative value that rounds to zero, like -0.001 at 2 decimals giving "-0.00",
        // loses its minus sign.
        if (text.front() == '-' && text.find_first_not_of("-0.") == std::string_view::npos)
            text.remove_prefix(1);
        return Localised(text);
    }

    // Scientific notation with the given significant digits and an exponent of at least three
    // digits ("1.50E+003"); trimmed removes trailing zeros of the mantissa.
    QString Exponent(double value, int digits, bool trimmed) const {
        char buffer[64];
        auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, digits - 1);
        if (ec != std::errc()) return QString::number(value);
        std::string_view text(buffer, end - buffer);
        // Scientific to_chars output always contains 'e' followed by a sign and at least two
        // exponent digits.
        const size_t e = text.find('e');
        std::string mantissa(text.substr(0, e));
        if (trimmed && mantissa.find('.') != std::string::npos) {
            // "1.500" becomes "1.5", and "1.000" becomes "1." and then "1".
            mantissa.erase(mantissa.find_last_not_of('0') + 1);
            if (mantissa.back() == '.') mantissa.pop_back();
        }
        std::string_view exponent = text.substr(e + 1);
        const char sign = exponent.front();
        exponent.remove_prefix(1);
        std::string expDigits(exponent);
        // 1500 with 3 digits comes as "1.50e+03", and the exponent is padded to "+003", giving
        // "1.50E+003".
        if (expDigits.size() < 3) expDigits.insert(0, 3 - expDigits.size(), '0');
        return Localised(mantissa) + QLatin1Char('E') + QLatin1Char(sign) + QString::fromLatin1(expDigits);
    }

    // Fixed notation without trailing zeros when the integer part fits the precision and the
    // value is not tiny; scientific otherwise.
    QString General(double value, int digits) const {
        const double magnitude = std::fabs(value);
        if (magnitude == 0) return QStringLiteral("0");
        // The count of digits before the point: 123.4 has log10 about 2.09, floor 2, so 3.
        const int integerDigits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
        if (magnitude < 0.00001 || integerDigits > digits) return Exponent(value, digits, true);
        // The decimals fill up the significant digits: 123.456 with %.4g has 3 integer digits, so
        // 1 decimal, "123.5".
        QString text = Fixed(value, std::clamp(digits - integerDigits, 0, 18));
        // Zeros are stripped only after a separator, so "100" keeps its zeros.
        if (text.contains(FFormats.decimalSeparator)) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(FFormats.decimalSeparator)) text.chop(1);
        }
        return text;
    }
};

} // namespace

std::optional<QString> FormatDelphi(const QString& format, const FormatArgs& args,
                                    const LocaleFormats& formats) {
    // A new Formatter for each call starts the argument cursor at 0.
    return Formatter(args, formats).Run(format);
}

QString FormatChecked(const QString& translated, const QString& english, const FormatArgs& args,
                      const LocaleFormats& formats) {
    if (std::optional<QString> text = FormatDelphi(translated, args, formats)) return *text;
    if (std::optional<QString> text = FormatDelphi(english, args, formats)) return *text;
    return english;
}

} // namespace qm
