// One export job: rows in display order, a column set, titles and options in; one file in one of
// twelve formats and a result code with its message out. The export dialog and the report
// generator fill and run it; the job shows nothing itself and never frees the rows, the column
// set or the context it is given. Every value is read through the column catalogue by column
// id, so any row the catalogue understands (items, analyzer rows, compare nodes) exports alike.
#pragma once

#include "core/formatting/DateTime.h"
#include "engine/columns/ColumnContext.h"
#include "engine/columns/ColumnObject.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm {

class CodePage;
class TColumnGroup;
class TExportFile;
class TItem;
class TOutExcel2;
class TOutSpreadSheet;

// Result codes of a run.
enum : int32_t {
    kExportNotRun = 0,
    kExportDone = -100, // finished or cancelled: the message and caption say which
    kExportCreateFailed = -1,
    kExportWriteFailed = -2,
};

class TExportData {
  public:
    TExportData();
    ~TExportData();
    TExportData(const TExportData&) = delete;
    TExportData& operator=(const TExportData&) = delete;

    // Runs the writer of FormatCode; an unknown code leaves the result fields as they were.
    // Never throws.
    void Run();

    // Handed unchanged to every GetText and GetNumber call (column 35 counts levels from its
    // folder, column 32 shows its groups).
    TColumnContext ColumnContext;
    // "X", "XU", "L", "C", "T", "TU", "T8", "F", "FU", "F8", "D" or "W".
    QString FormatCode = QStringLiteral("X");
    // Unit of size columns: 'B', 'K', 'M' or 'G'.
    char16_t NumberUnit = u'B';
    bool IncludeTitles = true;
    bool IncludeHeaders = true;
    // Analyzer total rows (and the dashed line of a separator row in the fixed layout).
    bool IncludeTotals = true;
    // CSV only.
    bool QuoteAll = false;
    bool EmptyAsQuotes = false;
    // Borrowed; an empty entry is skipped.
    const std::vector<TColumnObject>* Rows = nullptr;
    // Borrowed; its visible columns are exported in their current order.
    const TColumnGroup* Columns = nullptr;
    QString Title;
    QString Subtitle;
    // The rows are analyzer rows: separator and total rows get their own handling.
    bool AnalyzerRows = false;
    QString FileName;
    // Folders explored only in part get " **" after their first-column text.
    bool MarkPartialFolders = false;
    // Add to the existing file (text formats) or add a sheet to the workbook ("XU").
    bool Append = false;
    int32_t ResultCode = kExportNotRun;
    QString ResultCaption;
    QString ResultMessage;
    // The system's reason when the file could not be created or written.
    QString ResultReason;
    // 0 ANSI, 1 UTF-16LE, 2 UTF-8; set by the text and XML writers from the format code.
    int32_t TextEncoding = 0;
    // The code page of the ANSI text files (C, T, F): the locale's (CodePage::LocaleName)
    // unless set. HTML and the spreadsheets keep Windows-1252, which their readers expect.
    std::string TextCodePage;
    // The clock of the title block and the XML time stamp; tests pin it.
    TDateTime (*Now)() = DateTimeNow;

    // Rows a sheet format could not hold, left out of a finished run (0 when none were).
    int LeftOutRows() const { return FLeftOut; }
    // What a finished run that left rows out says about them.
    QString SheetFullMessage() const;

    // The writers Run dispatches to.
    void ExportText();
    void ExportXml();
    void ExportHtml();
    void ExportSpreadSheet();
    void ExportExcel97();

    // The text in TextEncoding, without terminator.
    void WriteText(TExportFile& stream, const QString& text);
    // The text and CR LF.
    void WriteLine(TExportFile& stream, const QString& text);
    // A line of markup whose texts went through XmlText, and CR LF, in UTF-8.
    void WriteXmlLine(TExportFile& stream, const QString& text);
    // A line of markup whose texts went through HtmlText, and CR LF, in the ANSI code page.
    void WriteHtmlLine(TExportFile& stream, const QString& text);
    // The CSV quoting rule ("C" only; other formats get the value unchanged). A value holding
    // a line feed or carriage return is enclosed like one holding a comma.
    QString QuoteValue(const QString& value) const;
    // The tab-separated and fixed-column files have no quoting: a line feed, carriage return
    // or tab inside a text becomes a blank, so each row stays one line with its columns in place.
    static QString OneLineText(const QString& text);
    // Pads with blanks to the width (alignment 1 centre, 2 right, else left); never cuts.
    static QString PadText(const QString& text, int width, int alignment);
    // A column caption as an XML element name: blanks as "_x0020_", '%' as "_x0025_", and
    // every other character a name cannot hold as "_x" and its code point in hex and "_".
    static QString XmlElementName(const QString& caption);
    // Keeps '0'-'9', '-', '.' and the locale's decimal separator.
    static QString NumericChars(const QString& text);
    // A text as XML character data: '&', '<', '>' and '"' as entities; characters XML cannot
    // carry (controls but TAB, CR, LF; unpaired surrogates; U+FFFE, U+FFFF) as U+FFFD.
    static QString XmlText(const QString& text);
    // A text for an HTML line: the XML escapes, and every character from U+0100 on as a
    // decimal reference to its code point.
    static QString HtmlText(const QString& text);

  private:
    // What a run needs of one visible column; one entry per column of the set.
    struct ExportColumn {
        int32_t Id = -1;
        QString Caption;
        int32_t Kind = 0;
        uint8_t Alignment = 0;
        int Width = 0; // the fixed layout's measured width
    };
    enum class RowKind { Skip, Separator, Total, Data };
    // Plain: CSV, tab and XML numbers; Fixed and Html: formatted sizes with their unit.
    enum class ValueStyle { Plain, Fixed, Html, Xml };

    std::vector<ExportColumn> VisibleColumns() const;
    int RowCount() const;
    RowKind KindOf(TColumnObject row) const;
    bool StepAndCheckCancel() const;
    int RowsLeftOut(int from) const;

    QString FirstText(const ExportColumn& column, TColumnObject row) const;
    QString Value(const ExportColumn& column, int position, TColumnObject row, ValueStyle style) const;
    QString HeaderCaption(const ExportColumn& column, bool withUnit) const;
    QString UnitName() const;
    QString DateText() const;
    QString TitleLine() const;
    QString Footer() const;
    QString SizeText(int64_t value) const;
    double ScaledSize(int64_t value) const;

    void MeasureFixed(std::vector<ExportColumn>& columns, bool& cancelled);
    void WriteTextRow(TExportFile& file, const std::vector<ExportColumn>& columns, TColumnObject row);
    QString FixedRule(const std::vector<ExportColumn>& columns, QChar fill) const;
    // A value or caption of a comma or tab line: quoted for "C", on one line for tab.
    QString TextCell(const QString& value) const;
    QString CsvFillLine(const QString& value, int columnCount) const;

    void WriteSheetRow(TOutSpreadSheet& sheet, const std::vector<ExportColumn>& columns, TColumnObject row,
                       int counter, bool excel97);
    void WriteExcel97Header(int& counter, TOutExcel2& sheet, const std::vector<ExportColumn>& columns,
                            bool withTitles);

    // Runs the body on the open output (false from it means cancelled), then commits it, or
    // on cancel or failure abandons it so the disk stays as it was, and sets the result.
    void WriteAndFinish(const std::function<bool()>& body, const std::function<void()>& commit,
                        const std::function<void()>& abandon);
    void WriteAndFinish(TExportFile& file, const std::function<bool()>& body);
    // The row walk: before each row the stop test (when given), a progress step and the cancel
    // test, then visit for every row that is not skipped. False when cancelled; a stop sets
    // FLeftOut to the rows not written.
    bool WalkRows(const std::function<bool()>& stop,
                  const std::function<void(TColumnObject, RowKind)>& visit);
    void SetDone(bool cancelled);
    void SetCreateFailed(const QString& error);
    void SetWriteFailed(const QString& error);

    std::unique_ptr<CodePage> FAnsi;
    int FLeftOut = 0;
};

// The padding and cell alignment code of a column alignment: left 0, right 2, centre 1.
int AlignmentCode(uint8_t alignment);

} // namespace qm
