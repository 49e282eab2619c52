/*
 * Implements TOutExcel2, which builds the whole workbook in memory through XlsWorkbook and
 * XlsSheet and only at Close saves it into a TFileReplacement and commits that over the target.
 * Start opens the replacement, loads the existing file into the workbook when appending, and adds
 * the next "Data<n>" sheet. NewSheet adds further sheets and records a failure that Close later
 * throws. Each column keeps a width and a base style in FColumns, reset on every new sheet. Cell
 * writers derive a style from it, intern it through StyleId and cache the plain, right and date
 * ids until ApplyColumn changes the column. Cells outside the sheet, or written while no workbook
 * is open, are dropped without a word.
 */
#include "output/spreadsheets/OutExcel2.h"

#include "output/export/WriteError.h"
#include "platform/writes/FileReplacement.h"
#include "platform/LosslessText.h"

namespace qm {

namespace {

const QString DateFormat = QStringLiteral("yyyy-mm-dd h:mm");

// Maps the shared alignment codes: 0 and any value above 3 give left, so a WriteText call with
// code 0 comes out left-aligned.
XlsAlign AlignOf(uint8_t code) {
    switch (code) {
    case 1:
        return XlsAlign::Centre;
    case 2:
        return XlsAlign::Right;
    case 3:
        return XlsAlign::Justify;
    default:
        return XlsAlign::Left;
    }
}

} // namespace

TOutExcel2::TOutExcel2() = default;
TOutExcel2::~TOutExcel2() = default;

bool TOutExcel2::Open(const QString& fileName) {
    return Start(fileName, false);
}

bool TOutExcel2::OpenAppend(const QString& fileName) {
    return Start(fileName, true);
}

bool TOutExcel2::Start(const QString& fileName, bool append) {
    // Both are released first so that a failed Start leaves no workbook, and Close and NewSheet
    // then do nothing.
    FWorkbook.reset();
    FTarget.reset();
    // The file is a replacement of its target, put in its place by Close. It is opened first,
    // so a target that is not a regular file (a FIFO would block the read) is never read.
    auto target = std::make_unique<TFileReplacement>(LosslessEncode(fileName).toStdString());
    if (!target->Open()) {
        ErrorMessage = target->Reason();
        return false;
    }
    auto workbook = std::make_unique<XlsWorkbook>();
    // Only an existing file is loaded; when the replacement creates a new file, append falls back
    // to a fresh workbook. Load errors arrive as exceptions and become ErrorMessage.
    if (append && target->ReplacesAFile()) {
        try {
            workbook->Load(LosslessDecode(QByteArray::fromStdString(target->ResolvedPath())));
        } catch (const std::exception& e) {
            ErrorMessage = QString::fromUtf8(e.what());
            return false;
        }
    }
    FWorkbook = std::move(workbook);
    FTarget = std::move(target);
    // Numbering goes on from the sheets already there: a workbook of 2 sheets gets "Data3",
    // because AddNamedSheet increments first.
    FSheetNumber = FWorkbook->SheetCount();
    FSheetFailed = false;
    if (!AddNamedSheet()) {
        ErrorMessage =
            QStringLiteral("The workbook already holds a sheet named \"Data%1\".").arg(FSheetNumber);
        // When AddSheet refuses the name, everything is released so the object is left as after a
        // failed open.
        FWorkbook.reset();
        FTarget.reset();
        return false;
    }
    return true;
}

bool TOutExcel2::AddNamedSheet() {
    ++FSheetNumber;
    XlsSheet* sheet = FWorkbook->AddSheet(QStringLiteral("Data%1").arg(FSheetNumber));
    if (!sheet) return false;
    FSheet = sheet;
    // Widths, formats and cached style ids belong to one sheet, so a new sheet starts from
    // defaults.
    FColumns.fill(ColumnState());
    return true;
}

bool TOutExcel2::NewSheet() {
    if (!FWorkbook) return false;
    if (AddNamedSheet()) return true;
    // The failure is kept rather than thrown so the caller can go on; Close turns it into
    // EWriteError and the workbook is not saved.
    FSheetFailed = true;
    return false;
}

void TOutExcel2::Close() {
    if (!FWorkbook) return;
    // Members are moved out first so the object counts as closed even when a throw follows.
    std::unique_ptr<XlsWorkbook> workbook = std::move(FWorkbook);
    std::unique_ptr<TFileReplacement> target = std::move(FTarget);
    FSheet = nullptr;
    if (FSheetFailed)
        throw EWriteError(QStringLiteral("The workbook cannot take the sheet \"Data%1\".").arg(FSheetNumber));
    try {
        workbook->Save(target->Descriptor());
    } catch (const EWriteError& error) {
        // The save error is thrown again with the text that WriterFailure builds from its message.
        throw EWriteError(target->WriterFailure(error.Message()));
    }
    if (!target->Commit()) throw EWriteError(target->Reason());
}

bool TOutExcel2::InRange(uint16_t column, uint16_t row) const {
    // No upper row bound is checked here, so any 16-bit row up to 65535 passes; columns are
    // limited by XlsSheet::ColumnCount.
    return FSheet && column >= 1 && column <= XlsSheet::ColumnCount && row >= 1;
}

void TOutExcel2::ApplyColumn(uint16_t column) {
    ColumnState& state = FColumns[column - 1];
    // Clearing the cached ids makes the next cell of each kind derive its style again from the
    // changed column style.
    state.Plain = state.Right = state.Date = -1;
    // Widths are given in characters and passed on in 1/256 of a character, e.g. 12 becomes 3072.
    FSheet->SetColumn(static_cast<uint8_t>(column - 1), static_cast<uint16_t>(state.Width * 256),
                      FWorkbook->StyleId(state.Style));
}

void TOutExcel2::SetColumnWidth(uint16_t column, uint8_t width) {
    if (!InRange(column, 1) || width == 0 || width > 72) return;
    FColumns[column - 1].Width = width;
    ApplyColumn(column);
}

void TOutExcel2::SetColumnFormat(uint16_t column, const QString& format) {
    if (!InRange(column, 1)) return;
    FColumns[column - 1].Style.NumberFormat = format;
    ApplyColumn(column);
}

void TOutExcel2::SetColumnAlignment(uint16_t column, uint8_t code) {
    if (!InRange(column, 1)) return;
    FColumns[column - 1].Style.Align = AlignOf(code);
    ApplyColumn(column);
}

uint16_t TOutExcel2::CellStyle(uint16_t column, int ColumnState::*cache, const XlsStyle& style) {
    ColumnState& state = FColumns[column - 1];
    // Negative means not yet derived: the first cell of that kind interns the style, and later
    // cells reuse the id without looking at the style passed in, which relies on ApplyColumn
    // clearing the cache.
    if (state.*cache < 0) state.*cache = FWorkbook->StyleId(style);
    return static_cast<uint16_t>(state.*cache);
}

void TOutExcel2::PutText(uint16_t column, uint16_t row, const QString& text, uint16_t style) {
    // A text longer than the workbook can hold is skipped entirely, not cut.
    if (static_cast<size_t>(text.size()) > TextLimit) return;
    FSheet->SetString(row - 1, static_cast<uint8_t>(column - 1), FWorkbook->StringIndex(text), style);
}

void TOutExcel2::WriteText(uint16_t column, uint16_t row, const QString& text, uint8_t alignment) {
    if (!InRange(column, row)) return;
    // The style depends on the alignment of each call, so it is not cached and StyleId is asked
    // every time.
    XlsStyle style = FColumns[column - 1].Style;
    style.Align = AlignOf(alignment);
    PutText(column, row, text, FWorkbook->StyleId(style));
}

void TOutExcel2::WriteTextPlain(uint16_t column, uint16_t row, const QString& text) {
    if (!InRange(column, row)) return;
    PutText(column, row, text, CellStyle(column, &ColumnState::Plain, FColumns[column - 1].Style));
}

void TOutExcel2::WriteInteger(uint16_t column, uint16_t row, int16_t value) {
    // Integers become right-aligned text cells, not numbers.
    WriteText(column, row, QString::number(value), 2);
}

void TOutExcel2::WriteNumber(uint16_t column, uint16_t row, double value) {
    if (!InRange(column, row)) return;
    XlsStyle style = FColumns[column - 1].Style;
    style.Align = XlsAlign::Right;
    FSheet->SetNumber(row - 1, static_cast<uint8_t>(column - 1), value,
                      CellStyle(column, &ColumnState::Right, style));
}

void TOutExcel2::WriteDate(uint16_t column, uint16_t row, double dateTime) {
    if (!InRange(column, row)) return;
    XlsStyle style = FColumns[column - 1].Style;
    // The column's number format is replaced by the fixed date-time pattern; the other style
    // fields are kept.
    style.NumberFormat = DateFormat;
    FSheet->SetNumber(row - 1, static_cast<uint8_t>(column - 1), dateTime,
                      CellStyle(column, &ColumnState::Date, style));
}

// The format letter and decimals are ignored, and the value is written as WriteNumber writes it.
void TOutExcel2::WriteNumberFormatted(uint16_t column, uint16_t row, double value, char, uint8_t) {
    WriteNumber(column, row, value);
}

} // namespace qm
