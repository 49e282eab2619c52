/*
 * Runs one export job. Run picks a writer by format code, and the writers share the helpers here.
 * Those helpers list the visible columns, sort rows into data, total, separator or skipped rows,
 * step progress and test for cancel, and format values by column kind, size unit and output style.
 * WriteAndFinish wraps a writer's body. It resets FLeftOut, runs the body (which walks rows
 * through WalkRows and may set FLeftOut when a sheet fills), then commits or abandons the output
 * and fills the result fields. SetDone reads FLeftOut, so it has to follow the walk.
 */
#include "output/export/ExportData.h"

#include "engine/columns/DateText.h"
#include "core/formatting/ConvertHelp.h"
#include "core/settings/Edition.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressManager.h"
#include "engine/analyzer/AnalyzerRowView.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnGroup.h"
#include "engine/columns/ItemFacts.h"
#include "output/export/ExportFile.h"
#include "output/spreadsheets/OutLotus.h"
#include "output/export/WriteError.h"
#include "platform/CodePage.h"
#include "platform/LocaleFormats.h"

namespace qm {

// Defined here and not in the header because the std::unique_ptr<CodePage> member needs the
// complete type to be destroyed.
TExportData::TExportData() = default;
TExportData::~TExportData() = default;

void TExportData::Run() {
    try {
        // "XU" is tested first. "X" and "L" share the spreadsheet writer, and a code matching no
        // branch leaves every result field unchanged.
        if (FormatCode == QLatin1String("XU"))
            ExportExcel97();
        else if (FormatCode == QLatin1String("X") || FormatCode == QLatin1String("L"))
            ExportSpreadSheet();
        else if (FormatCode == QLatin1String("C") || FormatCode == QLatin1String("T") ||
                 FormatCode == QLatin1String("F") || FormatCode == QLatin1String("TU") ||
                 FormatCode == QLatin1String("T8") || FormatCode == QLatin1String("FU") ||
                 FormatCode == QLatin1String("F8"))
            ExportText();
        else if (FormatCode == QLatin1String("D"))
            ExportXml();
        else if (FormatCode == QLatin1String("W"))
            ExportHtml();
    } catch (const std::exception& error) {
        // The writers catch their own failures; this keeps anything else (out of memory)
        // from leaving the job, which runs inside a window's callback.
        SetWriteFailed(QString::fromLocal8Bit(error.what()));
    }
}

// Rows and columns ---------------------------------------------------------------------------

std::vector<TExportData::ExportColumn> TExportData::VisibleColumns() const {
    std::vector<ExportColumn> columns;
    if (!Columns) return columns;
    const int count = Columns->VisibleCount();
    columns.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A column without a definition keeps the defaults: empty caption, kind 0 and alignment 0.
        // Width stays 0 until the fixed layout measures it.
        ExportColumn column;
        column.Id = Columns->ColumnIdAt(i);
        if (const TColumnItem* definition = Columns->ColumnAt(i)) {
            column.Caption = definition->Caption;
            column.Kind = definition->Kind;
            column.Alignment = definition->Alignment;
        }
        columns.push_back(column);
    }
    return columns;
}

int TExportData::RowCount() const {
    // Without a row list there are zero rows, so every walk ends at once.
    return Rows ? static_cast<int>(Rows->size()) : 0;
}

TExportData::RowKind TExportData::KindOf(TColumnObject row) const {
    // Empty rows are skipped before anything else. Unless AnalyzerRows is set, every other row is
    // data, and so is any row that does not cast to an analyzer row.
    if (row.IsEmpty()) return RowKind::Skip;
    if (!AnalyzerRows) return RowKind::Data;
    const auto* analyzer = dynamic_cast<const TAnalyzerRowView*>(row.Row);
    if (!analyzer) return RowKind::Data;
    if (analyzer->IsSeparatorRow()) return RowKind::Separator;
    // A total row is dropped, not turned into data, when IncludeTotals is off.
    if (analyzer->IsTotalRow()) return IncludeTotals ? RowKind::Total : RowKind::Skip;
    return RowKind::Data;
}

// Without a progress manager the job never cancels. With one, the step comes before the test, so
// the row being started is counted in the progress.
bool TExportData::StepAndCheckCancel() const {
    if (!ProgressManager) return false;
    ProgressManager->StepIt();
    return ProgressManager->IsCancelled();
}

// Counts only the rows that would have been written from index from on. For data, separator,
// total, the count is 2, because separators and skipped rows are not counted.
int TExportData::RowsLeftOut(int from) const {
    int count = 0;
    for (int i = from; i < RowCount(); ++i) {
        const RowKind kind = KindOf((*Rows)[static_cast<size_t>(i)]);
        if (kind == RowKind::Data || kind == RowKind::Total) ++count;
    }
    return count;
}

int AlignmentCode(uint8_t alignment) {
    switch (alignment) {
    case kAlignRight:
        return 2;
    case kAlignCenter:
        return 1;
    default:
        return 0;
    }
}

// Values -------------------------------------------------------------------------------------

QString TExportData::FirstText(const ExportColumn& column, TColumnObject row) const {
    if (!ColumnList) return QString();
    QString text = ColumnList->GetText(column.Id, row, ColumnContext);
    if (MarkPartialFolders && IsPartial(row.Item)) text += QLatin1String(" **");
    return text;
}

// Any unit other than 'K', 'M' or 'G' falls back to bytes, the same as in ScaledSize and UnitName.
QString TExportData::SizeText(int64_t value) const {
    switch (NumberUnit) {
    case u'K':
        return FormatKB(value);
    case u'M':
        return FormatMB(value);
    case u'G':
        return FormatGB(value);
    default:
        return FormatBytes(value);
    }
}

// Divides by powers of 1024: 3145728 with unit 'M' gives 3.0.
double TExportData::ScaledSize(int64_t value) const {
    switch (NumberUnit) {
    case u'K':
        return static_cast<double>(value) / 1024.0;
    case u'M':
        return static_cast<double>(value) / 1048576.0;
    case u'G':
        return static_cast<double>(value) / 1073741824.0;
    default:
        return static_cast<double>(value);
    }
}

QString TExportData::UnitName() const {
    switch (NumberUnit) {
    case u'K':
        return Translate(QStringLiteral("KB"));
    case u'M':
        return Translate(QStringLiteral("MB"));
    case u'G':
        return Translate(QStringLiteral("GB"));
    default:
        return Translate(QStringLiteral("B"));
    }
}

QString TExportData::Value(const ExportColumn& column, int position, TColumnObject row,
                           ValueStyle style) const {
    // The first exported column always shows its text, whatever its kind, and may carry the
    // partial-folder mark.
    if (position == 0) return FirstText(column, row);
    if (!ColumnList) return QString();
    switch (column.Kind) {
    case kKindSize:
    case kKindCount: {
        // A size or count with no number is "0" in XML and empty in every other style.
        if (!ColumnList->HasNumber(column.Id, row))
            return style == ValueStyle::Xml ? QStringLiteral("0") : QString();
        const int64_t value = ColumnList->GetNumber(column.Id, row, ColumnContext);
        // Counts stay plain integers except in the fixed layout. Html therefore gets the plain
        // number for a count but the formatted size for a size.
        if (column.Kind == kKindCount)
            return style == ValueStyle::Fixed ? FormatBytes(value) : QString::number(value);
        const bool formatted = style == ValueStyle::Fixed || style == ValueStyle::Html;
        // With a unit chosen, the fixed and HTML styles show the scaled text and its unit name.
        // Plain and XML keep only the numeric characters of that same text, so the unit appears
        // only in the header caption.
        if (NumberUnit == u'K' || NumberUnit == u'M' || NumberUnit == u'G')
            return formatted ? SizeText(value) + QLatin1Char(' ') + UnitName()
                             : NumericChars(SizeText(value));
        return formatted ? FormatBytes(value) : QString::number(value);
    }
    case kKindPercent:
        // Percent texts lose everything but digits, sign and separators, so "12.5%" becomes "12.5"
        // under a '.' locale.
        return NumericChars(ColumnList->GetText(column.Id, row, ColumnContext));
    default:
        return ColumnList->GetText(column.Id, row, ColumnContext);
    }
}

QString TExportData::HeaderCaption(const ExportColumn& column, bool withUnit) const {
    if (withUnit && column.Kind == kKindSize)
        return column.Caption + QLatin1String(" (") + UnitName() + QLatin1Char(')');
    return column.Caption;
}

QString TExportData::NumericChars(const QString& text) {
    const QChar decimal = GetLocaleFormats().decimalSeparator;
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        // The decimal separator is kept only when it is a Latin-1 character. Other punctuation
        // such as group separators is dropped unless it is '.' or the decimal separator.
        if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.' || (c == decimal && c.unicode() < 256))
            result.append(c);
    }
    return result;
}

// Titles and results -------------------------------------------------------------------------

QString TExportData::DateText() const {
    return DateTimeText(Now(), true);
}

QString TExportData::TitleLine() const {
    return Title + QLatin1Char(' ') + Translate(QStringLiteral("of"));
}

QString TExportData::Footer() const {
    return Translate(QStringLiteral("Generated by")) + QLatin1Char(' ') + ProductName();
}

void TExportData::WriteAndFinish(const std::function<bool()>& body, const std::function<void()>& commit,
                                 const std::function<void()>& abandon) {
    // Reset first so that a count from an earlier run cannot reach SetDone.
    FLeftOut = 0;
    try {
        // A body returning false means cancelled: the output is abandoned and the result still
        // reads kExportDone, with the cancel wording.
        if (!body()) {
            abandon();
            SetDone(true);
            return;
        }
        // Commit runs inside the try, so a commit that throws EWriteError also abandons the output
        // and reports a write failure.
        commit();
        SetDone(false);
    } catch (const EWriteError& error) {
        abandon();
        SetWriteFailed(error.Message());
    } catch (const std::exception& error) {
        abandon();
        SetWriteFailed(QString::fromLocal8Bit(error.what()));
    }
}

void TExportData::WriteAndFinish(TExportFile& file, const std::function<bool()>& body) {
    // Both lambdas hold the file by reference; this is sound only because they run before this
    // call returns.
    WriteAndFinish(
        body, [&] { file.Commit(); }, [&] { file.Abandon(); });
}

bool TExportData::WalkRows(const std::function<bool()>& stop,
                           const std::function<void(TColumnObject, RowKind)>& visit) {
    for (int i = 0; i < RowCount(); ++i) {
        // The stop test comes before the progress step, and FLeftOut counts every remaining row
        // from i, including this one. A cancel returns false without touching FLeftOut.
        if (stop && stop()) {
            FLeftOut = RowsLeftOut(i);
            return true;
        }
        if (StepAndCheckCancel()) return false;
        const TColumnObject row = (*Rows)[static_cast<size_t>(i)];
        const RowKind kind = KindOf(row);
        if (kind != RowKind::Skip) visit(row, kind);
    }
    return true;
}

void TExportData::SetDone(bool cancelled) {
    // Cancel and success share this code, and only the message and caption tell them apart. Only
    // success sets modal result 1 and can add the sheet-full line.
    ResultCode = kExportDone;
    if (cancelled) {
        ResultMessage = Translate(QStringLiteral("Operation Cancelled."));
        ResultCaption = Translate(QStringLiteral("Cancel"));
        return;
    }
    ResultMessage = Translate(QStringLiteral("File generated successfully!"));
    if (FLeftOut > 0) ResultMessage += QLatin1String("\r\n") + SheetFullMessage();
    ResultCaption = Translate(QStringLiteral("Success"));
    if (ProgressManager) ProgressManager->SetModalResult(1);
}

QString TExportData::SheetFullMessage() const {
    // FLeftOut fills the %d; the message is meaningful only after a walk has set it.
    return TranslateFormat(QStringLiteral("The sheet is full: the last %d rows were left out."), {FLeftOut});
}

void TExportData::SetCreateFailed(const QString& error) {
    ResultCode = kExportCreateFailed;
    // ResultReason keeps the system's text alone, while ResultMessage wraps it with the file name.
    ResultReason = error;
    ResultMessage =
        TranslateFormat(QStringLiteral("Unable to create the file!\\nFilename: \"%s\"\\nError message: %s"),
                        {FileName, error});
    ResultCaption = Translate(QStringLiteral("Error"));
}

void TExportData::SetWriteFailed(const QString& error) {
    ResultCode = kExportWriteFailed;
    ResultReason = error;
    ResultMessage = TranslateFormat(
        QStringLiteral("Unable to generate file due to a file error!\\nFilename: \"%s\"\\nError message: %s"),
        {FileName, error});
    ResultCaption = Translate(QStringLiteral("Error"));
}

} // namespace qm
