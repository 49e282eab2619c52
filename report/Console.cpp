#include "report/Console.h"

#include "report/CharsetCodec.h"

#include "platform/LosslessText.h"

#include <cstdio>

namespace qm {

TStdConsole::TStdConsole() : FCodeset(LocaleCodeset()) {}

// Paths in messages may carry bytes that are not text: they show as U+FFFD.
void TStdConsole::WriteConsoleLine(const QString& text) {
    const QByteArray bytes = EncodeText(DisplayText(text), FCodeset);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

void TStdConsole::WriteConsoleText(const QString& text) {
    const QByteArray bytes = EncodeText(DisplayText(text), FCodeset);
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void TStdConsole::ReadConsoleLine() {
    int c;
    do {
        c = std::fgetc(stdin);
    } while (c != EOF && c != '\n');
}

} // namespace qm
