// The spreadsheet exports: BIFF2 and WK1 through the cell-writer interface, and the Excel 97
// workbook that spreads long lists over several sheets.
#include "output/export/ExportData.h"

#include "core/scanning/ProgressManager.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnGroup.h"
#include "output/spreadsheets/OutExcel.h"
#include "output/spreadsheets/OutExcel2.h"
#include "output/spreadsheets/OutLotus.h"
#include "output/export/WriteError.h"

namespace qm {
namespace {

// Rows of an Excel 97 sheet.
constexpr int kLastSheetRow = 65535;

} // namespace

void TExportData::WriteSheetRow(TOutSpreadSheet& sheet, const std::vector<ExportColumn>& columns,
                                TColumnObject row, int counter, bool excel97) {
    // counter is cut to 16 bits, so callers keep it in range; ExportExcel97 moves to a new sheet
    // once it passes 65535.
    const auto r = static_cast<uint16_t>(counter);
    // Excel 97 text goes in without alignment because WriteExcel97Header already set it per
    // column; the other writers take it with each cell.
    auto putText = [&](uint16_t column, const QString& text, uint8_t alignment) {
        if (excel97)
            static_cast<TOutExcel2&>(sheet).WriteTextPlain(column, r, text);
        else
            sheet.WriteText(column, r, text, static_cast<uint8_t>(AlignmentCode(alignment)));
    };
    // Sheet columns are 1-based, and the c < 0xFFFF bound keeps c + 1 within 16 bits.
    for (size_t c = 0; c < columns.size() && c < 0xFFFF; ++c) {
        const ExportColumn& column = columns[c];
        const auto sheetColumn = static_cast<uint16_t>(c + 1);
        // The first column is always text from FirstText, whatever its kind.
        if (c == 0) {
            putText(sheetColumn, FirstText(column, row), column.Alignment);
            continue;
        }
        // Without a column list only the first column is filled.
        if (!ColumnList) continue;
        switch (column.Kind) {
        // Numbers, percents and dates are written only when the list has one for the row;
        // otherwise the cell stays blank instead of showing zero.
        case kKindSize:
            if (ColumnList->HasNumber(column.Id, row))
                sheet.WriteNumber(sheetColumn, r,
                                  ScaledSize(ColumnList->GetNumber(column.Id, row, ColumnContext)));
            break;
        case kKindCount:
            if (ColumnList->HasNumber(column.Id, row))
                sheet.WriteNumber(sheetColumn, r,
                                  static_cast<double>(ColumnList->GetNumber(column.Id, row, ColumnContext)));
            break;
        case kKindPercent:
            if (ColumnList->HasPercent(column.Id, row))
                sheet.WriteNumber(sheetColumn, r, ColumnList->GetPercent(column.Id, row));
            break;
        case kKindDate:
            if (ColumnList->HasDate(column.Id, row))
                sheet.WriteDate(sheetColumn, r, ColumnList->GetDate(column.Id, row));
            break;
        default:
            // Other kinds go in as text with the column's alignment.
            putText(sheetColumn, ColumnList->GetText(column.Id, row, ColumnContext), column.Alignment);
            break;
        }
    }
}

void TExportData::ExportSpreadSheet() {
    if (ProgressManager) ProgressManager->SetModalResult(2);
    if (FileName.isEmpty()) return;
    std::unique_ptr<TOutSpreadSheet> sheet;
    // Format X selects the Excel writer; any other code selects the Lotus one.
    if (FormatCode == QLatin1String("X"))
        sheet = std::make_unique<TOutExcel>();
    else
        sheet = std::make_unique<TOutLotus>();
    if (!sheet->Open(FileName)) {
        SetCreateFailed(sheet->ErrorMessage);
        return;
    }
    const std::vector<ExportColumn> columns = VisibleColumns();
    // counter is the next sheet row to write, 1-based.
    int counter = 1;
    auto body = [&] {
        // Titles fill rows 1 to 3 (date, title, subtitle) and the next row is 5, leaving row 4
        // blank.
        if (IncludeTitles) {
            sheet->WriteDate(1, 1, Now());
            sheet->WriteText(1, 2, TitleLine(), 0);
            sheet->WriteText(1, 3, Subtitle, 0);
            counter = 5;
        }
        if (IncludeHeaders) {
            // Headers take one row and the row after stays blank.
            for (size_t c = 0; c < columns.size() && c < 0xFFFF; ++c)
                sheet->WriteText(static_cast<uint16_t>(c + 1), static_cast<uint16_t>(counter),
                                 HeaderCaption(columns[c], true),
                                 static_cast<uint8_t>(AlignmentCode(columns[c].Alignment)));
            counter += 2;
        }
        if (ProgressManager) ProgressManager->SetMax(std::max(0, RowCount() - 1));
        // Data rows end one row above the format's last row, which keeps the footer; a list
        // cut off there says so in the result.
        const int lastRow = sheet->LastRow();
        // The stop check runs before each row: the walk ends once counter passes lastRow - 1, so
        // no data row reaches lastRow.
        const bool walked = WalkRows([&] { return counter > lastRow - 1; },
                                     [&](TColumnObject row, RowKind kind) {
                                         if (kind != RowKind::Separator)
                                             WriteSheetRow(*sheet, columns, row, counter, false);
                                         // Separator rows are left blank but still take a sheet
                                         // row.
                                         ++counter;
                                     });
        if (!walked) return false;
        // One blank row separates the list from the footer, which is skipped if it would fall past
        // the format's last row.
        ++counter;
        if (counter <= lastRow) sheet->WriteText(1, static_cast<uint16_t>(counter), Footer(), 0);
        return true;
    };
    // A writer freed without Close leaves no file and any earlier file untouched.
    WriteAndFinish(
        body, [&] { sheet->Close(); }, [&] { sheet.reset(); });
}

void TExportData::WriteExcel97Header(int& counter, TOutExcel2& sheet,
                                     const std::vector<ExportColumn>& columns, bool withTitles) {
    for (size_t c = 0; c < columns.size() && c < 0xFFFF; ++c) {
        const ExportColumn& column = columns[c];
        const auto sheetColumn = static_cast<uint16_t>(c + 1);
        // Alignment, width and number format are set per column for each sheet before any cell is
        // written.
        sheet.SetColumnAlignment(sheetColumn, static_cast<uint8_t>(AlignmentCode(column.Alignment)));
        // Pixels to characters; widths a byte cannot hold are beyond the writer's limit anyway.
        const int width = Columns ? Columns->WidthAt(static_cast<int>(c)) / 8 : 0;
        sheet.SetColumnWidth(sheetColumn, static_cast<uint8_t>(std::clamp(width, 0, 255)));
        switch (column.Kind) {
        case kKindSize:
            // Size columns show whole numbers when NumberUnit is B and two decimals for scaled
            // units; percents get four decimals, counts none.
            sheet.SetColumnFormat(sheetColumn,
                                  NumberUnit == u'B' ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00"));
            break;
        case kKindPercent:
            sheet.SetColumnFormat(sheetColumn, QStringLiteral("#,##0.0000"));
            break;
        case kKindCount:
            sheet.SetColumnFormat(sheetColumn, QStringLiteral("#,##0"));
            break;
        default:
            break;
        }
    }
    if (withTitles) {
        // Titles take rows counter to counter + 2 and counter ends two past the subtitle, e.g.
        // from 1: rows 1, 2 and 3, then 5.
        sheet.WriteDate(1, static_cast<uint16_t>(counter++), Now());
        sheet.WriteText(1, static_cast<uint16_t>(counter++), TitleLine(), 0);
        sheet.WriteText(1, static_cast<uint16_t>(counter), Subtitle, 0);
        counter += 2;
    }
    if (IncludeHeaders) {
        for (size_t c = 0; c < columns.size() && c < 0xFFFF; ++c)
            sheet.WriteTextPlain(static_cast<uint16_t>(c + 1), static_cast<uint16_t>(counter),
                                 HeaderCaption(columns[c], true));
        counter += 2;
    }
}

void TExportData::ExportExcel97() {
    if (ProgressManager) ProgressManager->SetModalResult(2);
    if (FileName.isEmpty()) return;
    auto sheet = std::make_unique<TOutExcel2>();
    // With Append the rows go into an existing workbook; otherwise a new one is opened.
    if (!(Append ? sheet->OpenAppend(FileName) : sheet->Open(FileName))) {
        SetCreateFailed(sheet->ErrorMessage);
        return;
    }
    const std::vector<ExportColumn> columns = VisibleColumns();
    int counter = 1;
    auto body = [&] {
        // Only the first sheet gets the titles.
        WriteExcel97Header(counter, *sheet, columns, IncludeTitles);
        if (ProgressManager) ProgressManager->SetMax(std::max(0, (RowCount() - 1) * 110 / 100));
        // Used as the walk's stop check, it never stops the walk: once counter passes row 65535 it
        // opens the next sheet, resets counter to 1 and repeats the column setup and headers
        // without titles.
        auto nextSheet = [&] {
            if (counter <= kLastSheetRow) return false;
            // A sheet the workbook cannot take would lose the rest of the list.
            if (!sheet->NewSheet())
                throw EWriteError(QStringLiteral("The workbook cannot take the sheet \"Data%1\".")
                                      .arg(sheet->SheetNumber()));
            counter = 1;
            WriteExcel97Header(counter, *sheet, columns, false);
            return false;
        };
        // Separator rows take a blank row here as well.
        const bool walked = WalkRows(nextSheet, [&](TColumnObject row, RowKind kind) {
            if (kind != RowKind::Separator) WriteSheetRow(*sheet, columns, row, counter, true);
            ++counter;
        });
        if (!walked) return false;
        // A list that ends on a sheet's last row leaves no row for the footer there.
        ++counter;
        if (counter <= kLastSheetRow) sheet->WriteText(1, static_cast<uint16_t>(counter), Footer(), 0);
        return true;
    };
    // Nothing reaches the disk before Close: dropping the writer leaves a new file unmade and
    // an appended workbook as it was.
    WriteAndFinish(
        body, [&] { sheet->Close(); }, [&] { sheet.reset(); });
}

} // namespace qm
