// A console for running qmreport's command line inside a test: it keeps every line written
// and answers every prompt at once.
#pragma once

#include "report/Console.h"

#include <QStringList>

namespace qm {

class TCapturingConsole : public TConsole {
  public:
    void WriteConsoleLine(const QString& text) override { Lines << text; }
    void WriteConsoleText(const QString& text) override { Lines << text; }
    void ReadConsoleLine() override {}
    QStringList Lines;
};

} // namespace qm
