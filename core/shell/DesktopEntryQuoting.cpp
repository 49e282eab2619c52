/*
 * Three independent escapers that work byte by byte.
 */
#include "core/shell/DesktopEntryQuoting.h"

namespace qm {

QByteArray QuoteExecArgument(const QByteArray& argument) {
    QByteArray quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        // Example: a$b%c becomes "a\$b%%c" with the quotes included.
        if (c == '%') quoted += '%';
        quoted += c;
    }
    return quoted + '"';
}

QByteArray EscapeDesktopValue(const QByteArray& value) {
    QByteArray escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\t':
            escaped += "\\t";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

QByteArray ShellSingleQuote(const QByteArray& argument) {
    QByteArray quoted = "'";
    for (const char c : argument)
        quoted += c == '\'' ? QByteArray("'\\''") : QByteArray(1, c);
    return quoted + '\'';
}

} // namespace qm
