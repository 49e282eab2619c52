/*
 * Splits a command line into parameters once, at construction, and answers questions about them by
 * index; FromArguments builds such a line by quoting each argument, so both ways of building one
 * share NextParam's rules.
 */
#include "report/CommandLine.h"

namespace qm {

namespace {

constexpr char16_t kQuote = u'"';

bool IsSeparator(QChar c) {
    return c.unicode() <= u' ';
}

// Reads the parameter that starts at or after position; position moves past it. The text
// ends at its end or at a NUL character.
QString NextParam(const QString& text, qsizetype& position) {
    // Everything from the first NUL on is ignored, and at() reads past end as NUL, so the
    // lookahead at position + 1 needs no bounds check.
    const qsizetype end = text.indexOf(QChar(u'\0')) >= 0 ? text.indexOf(QChar(u'\0')) : text.size();
    auto at = [&](qsizetype i) { return i < end ? text.at(i) : QChar(u'\0'); };
    for (;;) {
        while (position < end && IsSeparator(at(position)))
            ++position;
        // An empty "" pair before a parameter is skipped as a separator would be, and the loop
        // repeats for runs of them.
        if (at(position) == kQuote && at(position + 1) == kQuote)
            position += 2;
        else
            break;
    }
    QString param;
    while (position < end && !IsSeparator(at(position))) {
        // A quote opens a stretch kept whole, separators included: a"b c"d reads as ab cd; an
        // unclosed quote runs to the end.
        if (at(position) == kQuote) {
            ++position;
            while (position < end && at(position) != kQuote)
                param += at(position++);
            if (position < end) ++position;
        } else {
            param += at(position++);
        }
    }
    return param;
}

} // namespace

TCommandLine::TCommandLine(const QString& text) : FText(text) {
    qsizetype position = 0;
    const qsizetype end = text.size();
    while (position < end) {
        const QString param = NextParam(text, position);
        // An empty parameter after parameter 0 stops the loop, so a NUL, which leaves position
        // short of end, cannot make it run forever; parameter 0 itself may stay empty.
        if (param.isEmpty() && FParams.size() > 0) break;
        FParams << param;
    }
}

TCommandLine TCommandLine::FromArguments(const QStringList& arguments) {
    QStringList quoted;
    for (const QString& argument : arguments) {
        if (argument.isEmpty() && !quoted.isEmpty()) continue;
        QString plain = argument;
        plain.remove(kQuote);
        // The program path must stay parameter 0 even when a caller passes none.
        if (quoted.isEmpty() && plain.isEmpty()) plain = QStringLiteral("qmreport");
        quoted << QLatin1Char('"') + plain + QLatin1Char('"');
    }
    return TCommandLine(quoted.join(QLatin1Char(' ')));
}

int TCommandLine::CommandLineParamCount() const {
    int count = 0;
    while (count + 1 < FParams.size() && !FParams.at(count + 1).isEmpty())
        ++count;
    return count;
}

QString TCommandLine::CommandLineParam(int index) const {
    return index >= 0 && index < FParams.size() ? FParams.at(index) : QString();
}

int TCommandLine::ReportNumberOfSwitch(int index) const {
    return IntegerOrZero(CommandLineParam(index).mid(2, 253));
}

int IntegerOrZero(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace qm
