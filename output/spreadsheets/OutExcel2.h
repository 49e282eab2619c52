// Writes an Excel 97 workbook whose texts keep every Unicode character, over our own BIFF8
// workbook. Sheets are named "Data1", "Data2"...; a new export can also be added as a sheet
// to an existing workbook. Nothing reaches the disk before Close, which puts the whole
// workbook in place at once: an export that fails leaves any earlier file as it was.
#pragma once

#include "output/spreadsheets/OutSpreadSheet.h"
#include "output/spreadsheets/XlsWorkbook.h"

#include <array>
#include <memory>

namespace qm {

class TOutExcel2 : public TOutSpreadSheet {
  public:
    static constexpr size_t TextLimit = XlsWorkbook::MaxTextLength;

    TOutExcel2();
    ~TOutExcel2() override;

    // A new workbook with the sheet "Data1".
    bool Open(const QString& fileName) override;
    // Adds a sheet "Data<n + 1>" to the n-sheet workbook in the file, or opens a new workbook
    // when the file does not exist. Refuses older formats and password-protected workbooks.
    bool OpenAppend(const QString& fileName);
    // The next sheet, made current; false when it cannot be added (Close then reports it).
    bool NewSheet();
    // Saves the workbook; throws EWriteError (also when a sheet could not be added).
    void Close() override;

    void SetColumnWidth(uint16_t column, uint8_t width) override;
    void SetColumnFormat(uint16_t column, const QString& format);
    // Alignment code: 1 centre, 2 right, 3 justify, anything else left.
    void SetColumnAlignment(uint16_t column, uint8_t code);
    void WriteText(uint16_t column, uint16_t row, const QString& text, uint8_t alignment) override;
    // A text cell that keeps its column's alignment.
    void WriteTextPlain(uint16_t column, uint16_t row, const QString& text);
    void WriteInteger(uint16_t column, uint16_t row, int16_t value) override;
    void WriteNumber(uint16_t column, uint16_t row, double value) override;
    void WriteDate(uint16_t column, uint16_t row, double dateTime) override;
    void WriteNumberFormatted(uint16_t column, uint16_t row, double value, char formatLetter,
                              uint8_t decimals) override;

    int SheetNumber() const { return FSheetNumber; }

  private:
    struct ColumnState {
        uint8_t Width = 0;
        XlsStyle Style;
        // Cached style ids of the column's cells: plain, right-aligned, date.
        int Plain = -1, Right = -1, Date = -1;
    };

    bool Start(const QString& fileName, bool append);
    bool AddNamedSheet();
    bool InRange(uint16_t column, uint16_t row) const;
    void ApplyColumn(uint16_t column);
    void PutText(uint16_t column, uint16_t row, const QString& text, uint16_t style);
    uint16_t CellStyle(uint16_t column, int ColumnState::*cache, const XlsStyle& style);

    std::unique_ptr<XlsWorkbook> FWorkbook;
    std::unique_ptr<class TFileReplacement> FTarget;
    XlsSheet* FSheet = nullptr;
    int FSheetNumber = 0;
    bool FSheetFailed = false;
    std::array<ColumnState, XlsSheet::ColumnCount> FColumns;
};

} // namespace qm
