// Type-checked formatting of printf-like format strings with optional argument indices
// ("%s", "%d", "%.1n", "%0:s"...).
// Format strings may come from language files, so they are data: they are parsed here and
// never reach printf. A format that does not fit its arguments yields no text, and
// FormatChecked then falls back to the program's own English format.
#pragma once

#include <QList>
#include <QString>

#include <concepts>
#include <optional>
#include <variant>

#include "platform/LocaleFormats.h"

namespace qm {

// One argument: an integer (every integer type widens to qint64), a floating-point value or a
// text. A quint64 above the qint64 range keeps its bit pattern, as %u and %x show it.
class FormatArg {
  public:
    template <std::integral T>
    requires(!std::same_as<T, bool>) FormatArg(T value) : FValue(static_cast<qint64>(value)) {}
    FormatArg(double value) : FValue(value) {}
    FormatArg(const QString& text) : FValue(text) {}
    FormatArg(const char* utf8) : FValue(QString::fromUtf8(utf8)) {}

    const std::variant<qint64, double, QString>& Value() const { return FValue; }

  private:
    std::variant<qint64, double, QString> FValue;
};

using FormatArgs = QList<FormatArg>;

// Formats by the syntax "%" [index ":"] ["-"] [width] ["." precision] type, where
// width and precision may be "*" (taken from the next integer argument), "%%" is a percent
// sign and the type is one of d u x (integers), e f g n m (numbers; integers are accepted),
// s (text), in either case. %n and %m give FormatNumberN's text (2 decimals unless told; %m
// adds no currency symbol, since the program formats no money); %e has an exponent of at
// least three digits ("1.5E+003"); %g is fixed without trailing zeros while the integer part
// fits the precision, else like %e. Unused arguments are allowed. Returns nothing when
// the syntax is bad, a placeholder has no argument or the argument has the wrong type, or a
// width or precision exceeds 1000.
std::optional<QString> FormatDelphi(const QString& format, const FormatArgs& args,
                                    const LocaleFormats& formats = GetLocaleFormats());

// The translated format applied to the arguments; when it does not fit them, the English
// format; when neither fits, the English format text unformatted (a program bug, never a
// crash).
QString FormatChecked(const QString& translated, const QString& english, const FormatArgs& args,
                      const LocaleFormats& formats = GetLocaleFormats());

} // namespace qm
