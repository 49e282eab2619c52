/*
 * Prints the report generator's help through the console: five usage pages with a pause after each
 * of the first four, and per-report column lists. The first, second, third and fifth pages are
 * fixed texts. The fourth page and the column lists are built from the ReportType lookups, so they
 * follow that table. Each text is split at line breaks and written as one console line per piece.
 */
#include "report/Usage.h"

#include "core/language/KZRWLang.h"
#include "report/ReportType.h"

#include <QStringList>

namespace qm {

namespace {

// Page texts, one console line per text line; printed as they stand.
const char* const kUsagePage1 = R"(
  Usage:

    qmreport Input Outputs
      or
    qmreport /f param.txt  (all parameters are in file param.txt)


  Input: Select ONE option only. (/s OR /i)

    /s mount point     : scan a specific drive (e.g. /media/usb)
    /s local path      : scan a specific local path (e.g. /home/alice)
    /s network path    : scan a mounted network share (e.g. /mnt/Server1)
    /i filename.qmf    : use filename.qmf as input data
)";

// %1 is replaced by kReportCount in ShowUsage.
const char* const kUsagePage2 = R"(  Outputs: 

    /r? filename       : generate Report ? (1 to %1)
                         (continue help display for Report list)

    /o? Options        : define options for Report ?
                         (continue help display for Options details)

    /c? ColumnsList    : define columns for Report ? (format X-X-X-X)
                         (run qmreport /HC? for available columns list)

    /s? [A][D]ColumnNo : sort Report ? by a specific column
                         [A] = ascending   [D] = descending

    /e filename.qmf    : generate QMF file (Input must be /s)

    /p path            : restrict processing to path (Input must be /i)


  Option for scan (valid only if /s selected): 

    /w OFF            : turn off owner information in scan (faster)
    /b OFF            : turn off bypass of access denied errors
)";

const char* const kUsagePage3 = R"(  Report Options: [FileFormat][NumberFormat][I][E][O][Q][Y][A][1..7]

    FileFormat:
      X  : (Default) Microsoft Excel File (.xls)
      XU : Microsoft Excel97 File (Unicode) (.xls)
      L  : Lotus 123 File (.wk1)
      C  : Comma separated value (.csv)
      T  : Tab separated value (.txt)
      TU : Tab separated value (Unicode) (.txt)
      T8 : Tab separated value (UTF-8) (.txt)
      F  : Fixed column size (.txt)
      FU : Fixed column size (Unicode) (.txt)
      F8 : Fixed column size (UTF-8) (.txt)
      D  : XML Data (.xml)
      W  : Web Page (.htm)

    NumberFormat:
      B : (Default) bytes (B)
      K : kilobytes (KB)
      M : megabytes (MB)
      G : gigabytes (GB)

    I   : Hide title lines
    E   : Hide column headers
    O   : Hide totals (if available)
    Q   : (CSV only) Quote all data (i.e. "data")
    Y   : (CSV only) Export empty value as ""
    A   : Append data if file already exists (if supported)
    1..7: Report 19 only. Duplicates option: 
          1 = Same Name, 2 = Same Size, 3 = Same Name and Size
          4 = Same Date, 5 = Same Name and Date,
          6 = Same Size and Date, 7 = Same Name, Size and Date
)";

const char* const kUsagePage5 = R"(
  Examples:

    qmreport /s /home/alice /r1 test.xls

      This example will scan the home folder /home/alice and will generate
      report 1 in test.xls with all default options (Excel, bytes, show all).


    qmreport /i test.qmf /p /home/alice/projects /r1 "test 1.txt" /o1 FK

      This example will analyze path /home/alice/projects from test.qmf and
      will generate report 1 in test 1.txt in fixed column size format
      with number in kilobytes.


    qmreport /s "/mnt/Server1/My Shared" /r4 test.xls /c4 1-5-4 /s4 A1

      This example will scan the network share "My Shared" of Server1,
      mounted at /mnt/Server1/My Shared, and will generate report 4 in
      test.xls with default options.
      Columns 1, 5 and 4 will be displayed and data will be sorted
      by column 1 in ascending order.
)";

// Splitting keeps empty pieces, so the leading line break of a raw text prints a blank line first
// and a trailing one prints a blank line last.
void WriteLines(TConsole& console, const QString& text) {
    for (const QString& line : text.split(QLatin1Char('\n')))
        console.WriteConsoleLine(line);
}

QStringList ReportListPage() {
    // A heading and a blank line, then "    /r1: Folders report" and so on for all nineteen, then
    // a blank line; joined with '\n' before printing.
    QStringList lines = {QStringLiteral("  Reports List:"), QString()};
    for (int report = 1; report <= kReportCount; ++report)
        lines << QStringLiteral("    /r%1: %2").arg(report).arg(ReportNames(report));
    lines << QString();
    return lines;
}

// Report must be 1 to kReportCount; ShowColumnHelp checks that before calling.
void WriteColumnHelp(TConsole& console, int report) {
    console.WriteConsoleLine(QString());
    console.WriteConsoleLine(
        QStringLiteral("  Available columns for report %1 - %2:").arg(report).arg(ReportNames(report)));
    console.WriteConsoleLine(QString());
    for (int index = 1; index <= ReportColumnCount(report); ++index) {
        // Columns within the default count get '*': report 2 marks indexes 1 to 6 of its sixteen.
        const QChar mark = index <= ReportDefaultColumnCount(report) ? QLatin1Char('*') : QLatin1Char(' ');
        // arg(index, 2) right-aligns the index in two characters, so 9 and 10 line up.
        console.WriteConsoleLine(QStringLiteral("    %1 %2 : %3")
                                     .arg(mark)
                                     .arg(index, 2)
                                     .arg(ReportColumnLongName(ReportColumnIds(report, index))));
    }
    console.WriteConsoleLine(QString());
    console.WriteConsoleLine(QStringLiteral("  * = default columns"));
}

} // namespace

// The prompt is written without a line end, and the entered line is discarded.
void PauseForNextPage(TConsole& console) {
    console.WriteConsoleText(Translate(QStringLiteral("Press ENTER for next page...")));
    console.ReadConsoleLine();
}

void ShowUsage(TConsole& console) {
    WriteLines(console, QString::fromLatin1(kUsagePage1));
    PauseForNextPage(console);
    WriteLines(console, QString::fromLatin1(kUsagePage2).arg(kReportCount));
    PauseForNextPage(console);
    WriteLines(console, QString::fromLatin1(kUsagePage3));
    PauseForNextPage(console);
    WriteLines(console, ReportListPage().join(QLatin1Char('\n')));
    PauseForNextPage(console);
    WriteLines(console, QString::fromLatin1(kUsagePage5));
}

// Any number outside 1 to kReportCount, including 0 and negative numbers, prints all nineteen
// reports.
void ShowColumnHelp(TConsole& console, int report) {
    if (report >= 1 && report <= kReportCount) {
        WriteColumnHelp(console, report);
        return;
    }
    for (int each = 1; each <= kReportCount; ++each) {
        // The pause comes before each report after the first, so no pause follows the last one.
        if (each > 1) {
            console.WriteConsoleLine(QString());
            PauseForNextPage(console);
        }
        WriteColumnHelp(console, each);
    }
}

} // namespace qm
