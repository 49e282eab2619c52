// Writes an Excel workbook of BIFF2 records (one worksheet, 8-bit texts in the code page).
#pragma once

#include "output/spreadsheets/OutSpreadSheet.h"

namespace qm {

// It inherits the base Open and Close, which call WriteHeader and WriteFooter, so the cells
// written between them fall inside the records those two hooks put around them.
class TOutExcel : public TOutSpreadSheet {
  public:
    void WriteHeader() override;
    void WriteFooter() override;
    void SetColumnWidth(uint16_t column, uint8_t width) override;
    void WriteText(uint16_t column, uint16_t row, const QString& text, uint8_t alignment) override;
    void WriteInteger(uint16_t column, uint16_t row, int16_t value) override;
    void WriteNumber(uint16_t column, uint16_t row, double value) override;
    void WriteDate(uint16_t column, uint16_t row, double dateTime) override;
    void WriteNumberFormatted(uint16_t column, uint16_t row, double value, char formatLetter,
                              uint8_t decimals) override;

  private:
    void PutRecordHead(uint16_t id, uint16_t length);
    // Unlike the Lotus helper of that name, this one takes an alignment as well as a format byte.
    void PutNumberCell(uint16_t column, uint16_t row, double value, uint8_t format, uint8_t alignment);
};

} // namespace qm
