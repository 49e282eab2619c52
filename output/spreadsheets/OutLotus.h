// Writes a Lotus 1-2-3 worksheet of WK1 records (8-bit texts in the code page). Dates are
// written as labels in the user's short date and long time format. Rows stop at 32,768: the
// office suites that still read WK1 drop every row after it, so writing more would lose
// rows without a word.
#pragma once

#include "output/spreadsheets/OutSpreadSheet.h"

namespace qm {

class TOutLotus : public TOutSpreadSheet {
  public:
    static constexpr uint16_t kLastRow = 32768;

    uint16_t LastRow() const override { return kLastRow; }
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
    void PutRecordHead(uint16_t opcode, uint16_t length);
    void PutNumberCell(uint16_t column, uint16_t row, double value, uint8_t format);
};

} // namespace qm
