// The command line of qmreport as one text and its parameters. Blanks and control
// characters separate parameters, a double quote starts or ends a stretch in which they do
// not, the quotes themselves are dropped, and an empty "" before a parameter is skipped.
// A parameter file is read into the same form, so its parameters follow the same rules.
#pragma once

#include <QString>
#include <QStringList>

namespace qm {

class TCommandLine {
  public:
    explicit TCommandLine(const QString& text = QString());
    // The command line of an argument vector (program path first), each argument quoted so
    // that the parameters are the arguments again. An empty argument is skipped, as an empty
    // "" is; a double quote cannot be part of a parameter.
    static TCommandLine FromArguments(const QStringList& arguments);

    const QString& CommandLine() const { return FText; }
    // Parameters after the program path, up to the first empty one (the end of the line).
    int CommandLineParamCount() const;
    // Parameter n (0: the program path); empty beyond the last one.
    QString CommandLineParam(int index) const;
    // The integer formed by characters 3 to 255 of parameter n ("/r12" gives 12), else 0.
    int ReportNumberOfSwitch(int index) const;

  private:
    QString FText;
    QStringList FParams;
};

// The integer of a text of digits (an optional sign), else 0.
int IntegerOrZero(const QString& text);

} // namespace qm
