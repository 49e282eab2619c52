// Where qmreport talks to the user: lines to standard output in the locale's character set,
// and the reply to "Press ENTER for next page..." from standard input. Tests put their own
// console in its place to see the exact text.
#pragma once

#include <QString>

namespace qm {

class TConsole {
  public:
    virtual ~TConsole() = default;
    // The text and a line end; an empty text writes an empty line.
    virtual void WriteConsoleLine(const QString& text) = 0;
    // The text without a line end, flushed, so a prompt shows before the program waits.
    virtual void WriteConsoleText(const QString& text) = 0;
    // Waits for one line of input; returns at once at the end of the input.
    virtual void ReadConsoleLine() = 0;
};

// Standard output and input, text converted to the locale's character set.
class TStdConsole : public TConsole {
  public:
    TStdConsole();
    void WriteConsoleLine(const QString& text) override;
    void WriteConsoleText(const QString& text) override;
    void ReadConsoleLine() override;

  private:
    QByteArray FCodeset;
};

} // namespace qm
