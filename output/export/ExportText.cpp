// The comma-separated, tab-separated and fixed-column text exports.
#include "output/export/ExportData.h"

#include "core/formatting/ConvertHelp.h"
#include "core/scanning/ProgressManager.h"
#include "engine/analyzer/AnalyzerRowView.h"
#include "engine/columns/Column.h"
#include "output/export/ExportFile.h"
#include "platform/CodePage.h"

#include <stdexcept>

namespace qm {
namespace {

bool IsSeparatorRow(TColumnObject row) {
    // Only rows of the analyzer view can be separators; any other row type counts as data.
    const auto* analyzer = dynamic_cast<const TAnalyzerRowView*>(row.Row);
    return analyzer && analyzer->IsSeparatorRow();
}

} // namespace

// Widens each column to its longest cell and then to its caption, stepping progress once per row
// and setting cancelled when StepAndCheckCancel reports a cancel.
void TExportData::MeasureFixed(std::vector<ExportColumn>& columns, bool& cancelled) {
    const bool scaled = NumberUnit == u'K' || NumberUnit == u'M' || NumberUnit == u'G';
    for (int i = 0; i < RowCount(); ++i) {
        if (StepAndCheckCancel()) {
            cancelled = true;
            return;
        }
        const TColumnObject row = (*Rows)[static_cast<size_t>(i)];
        // Total rows are measured whether or not they are written.
        if (row.IsEmpty() || (AnalyzerRows && IsSeparatorRow(row))) continue;
        for (size_t c = 0; c < columns.size(); ++c) {
            ExportColumn& column = columns[c];
            qsizetype length;
            if (c == 0) {
                length = FirstText(column, row).size();
            } else if (column.Kind == kKindSize && ColumnList) {
                const int64_t value = ColumnList->GetNumber(column.Id, row, ColumnContext);
                // Size cells are measured as written: SizeText's length plus 3 when the unit is K,
                // M or G, the full FormatBytes text otherwise.
                length = scaled ? SizeText(value).size() + 3 : FormatBytes(value).size();
            } else {
                length = ColumnList ? ColumnList->GetText(column.Id, row, ColumnContext).size() : 0;
            }
            column.Width = std::max(column.Width, static_cast<int>(length));
        }
    }
    for (ExportColumn& column : columns)
        column.Width = std::max(column.Width, static_cast<int>(column.Caption.size()));
}

// One run of fill per column, joined by single spaces as in the rows, e.g. widths 3 and 5 with '='
// give "=== =====".
QString TExportData::FixedRule(const std::vector<ExportColumn>& columns, QChar fill) const {
    QString line;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) line += QLatin1Char(' ');
        line += QString(columns[c].Width, fill);
    }
    return line;
}

QString TExportData::TextCell(const QString& value) const {
    return FormatCode == QLatin1String("C") ? QuoteValue(value) : OneLineText(value);
}

// The value fills the first field and every other field is empty, e.g. three columns give Title,,
// or, with EmptyAsQuotes, Title,"","" (the title itself quoted only if QuoteValue needs it).
QString TExportData::CsvFillLine(const QString& value, int columnCount) const {
    QString line = QuoteValue(value);
    const QString empty = QLatin1Char(',') + QuoteValue(QString());
    for (int i = 1; i < columnCount; ++i)
        line += empty;
    return line;
}

void TExportData::WriteTextRow(TExportFile& file, const std::vector<ExportColumn>& columns,
                               TColumnObject row) {
    const bool fixed = FormatCode.startsWith(u'F');
    // CSV fields are separated by commas, fixed columns by one space, other formats by tabs.
    const QChar separator = FormatCode == QLatin1String("C") ? u',' : (fixed ? u' ' : u'\t');
    QString line;
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c > 0) line += separator;
        const ExportColumn& column = columns[c];
        // Fixed cells are flattened to one line and padded to the width MeasureFixed found.
        if (fixed)
            line += PadText(OneLineText(Value(column, int(c), row, ValueStyle::Fixed)), column.Width,
                            AlignmentCode(column.Alignment));
        else
            line += TextCell(Value(column, int(c), row, ValueStyle::Plain));
    }
    WriteLine(file, line);
}

void TExportData::ExportText() {
    const bool fixed = FormatCode.startsWith(u'F');
    const bool csv = FormatCode == QLatin1String("C");
    // The last letter of the format code picks the encoding: U for UTF-16, 8 for UTF-8, anything
    // else the code page.
    TextEncoding = FormatCode.endsWith(u'U') ? 1 : (FormatCode.endsWith(u'8') ? 2 : 0);
    // "ANSI" on this system is the encoding every other program reads text in: the locale's.
    if (TextEncoding == 0) {
        const std::string name = TextCodePage.empty() ? CodePage::LocaleName() : TextCodePage;
        try {
            FAnsi = std::make_unique<CodePage>(name.c_str());
        } catch (const std::runtime_error&) {
            // A code page name the converter rejects falls back to UTF-8.
            FAnsi = std::make_unique<CodePage>("UTF-8");
        }
    }
    if (ProgressManager) ProgressManager->SetModalResult(2);

    std::vector<ExportColumn> columns = VisibleColumns();
    const int columnCount = static_cast<int>(columns.size());
    const int rowCount = RowCount();
    if (fixed) {
        // MeasureFixed steps once per row before anything is written, so the range is doubled to
        // hold both passes.
        if (ProgressManager) ProgressManager->SetMax(std::max(0, 2 * rowCount - 1));
        bool cancelled = false;
        MeasureFixed(columns, cancelled);
        // A cancel while measuring ends the export before any file is opened.
        if (cancelled) {
            SetDone(true);
            return;
        }
    }

    TExportFile file;
    // Append adds to the end of an existing file instead of creating it anew.
    if (!(Append ? file.OpenAppend(FileName) : file.Create(FileName))) {
        SetCreateFailed(file.ErrorMessage);
        return;
    }
    WriteAndFinish(file, [&] {
        // UTF-16 and UTF-8 files open with their byte-order mark; code page output gets none.
        if (TextEncoding == 1)
            file.Write("\xFF\xFE");
        else if (TextEncoding == 2)
            file.Write("\xEF\xBB\xBF");

        if (IncludeTitles) {
            // Titles go in one per line, in CSV each filling a whole row of fields, and a blank
            // line follows them.
            for (const QString& text : {DateText(), TitleLine(), Subtitle})
                WriteLine(file, csv ? CsvFillLine(text, columnCount) : OneLineText(text));
            WriteLine(file, QString());
        }
        if (IncludeHeaders) {
            QString line;
            for (int c = 0; c < columnCount; ++c) {
                const ExportColumn& column = columns[size_t(c)];
                if (c > 0) line += fixed ? u' ' : (csv ? u',' : u'\t');
                line += fixed ? PadText(OneLineText(column.Caption), column.Width,
                                        AlignmentCode(column.Alignment))
                              : TextCell(HeaderCaption(column, true));
            }
            WriteLine(file, line);
            // Fixed headers are underlined with '='.
            if (fixed) WriteLine(file, FixedRule(columns, u'='));
        }

        if (!fixed && ProgressManager) ProgressManager->SetMax(std::max(0, rowCount - 1));
        const bool walked = WalkRows(nullptr, [&](TColumnObject row, RowKind kind) {
            // Separator rows become a '-' rule only in fixed format with totals on; otherwise they
            // are dropped.
            if (kind != RowKind::Separator)
                WriteTextRow(file, columns, row);
            else if (fixed && IncludeTotals)
                WriteLine(file, FixedRule(columns, u'-'));
        });
        if (!walked) return false;

        WriteLine(file, QString());
        WriteLine(file, csv ? CsvFillLine(Footer(), columnCount) : OneLineText(Footer()));
        if (TextEncoding == 1)
            file.Write(std::string_view("\0\0", 2));
        else if (TextEncoding == 2)
            file.Write(std::string_view("\0", 1));
        return true;
    });
}

} // namespace qm
