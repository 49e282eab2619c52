// The cell-writer interface behind the spreadsheet exports: open a file, put text, number and
// date cells at (column, row), close. Columns and rows are 16-bit and counted from 1.
// File names are QStrings that may carry bytes which are not UTF-8 (platform/LosslessText.h):
// the file system sees them through LosslessEncode, byte for byte as given.
// The file is written beside its target and takes its place only when Close has written it
// whole, so a failed or abandoned export never destroys an earlier file of that name.
#pragma once

#include "platform/CodePage.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>

namespace qm {

class TFileReplacement;

class TOutSpreadSheet {
  public:
    TOutSpreadSheet();
    virtual ~TOutSpreadSheet();
    TOutSpreadSheet(const TOutSpreadSheet&) = delete;
    TOutSpreadSheet& operator=(const TOutSpreadSheet&) = delete;

    virtual void WriteHeader() {}
    virtual void WriteFooter() {}
    // Creates the file; on failure keeps the reason in ErrorMessage and returns false.
    virtual bool Open(const QString& fileName);
    // Writes the footer and puts the whole file in place; throws EWriteError when it can't.
    virtual void Close();
    virtual void SetColumnWidth(uint16_t column, uint8_t width);
    // Alignment code: 0 default, 1 centre, 2 right, 3 as the format defines it.
    virtual void WriteText(uint16_t column, uint16_t row, const QString& text, uint8_t alignment);
    virtual void WriteInteger(uint16_t column, uint16_t row, int16_t value);
    virtual void WriteNumber(uint16_t column, uint16_t row, double value);
    // A date-time as days since 30 December 1899, the fraction being the time of day.
    virtual void WriteDate(uint16_t column, uint16_t row, double dateTime);
    virtual void WriteNumberFormatted(uint16_t column, uint16_t row, double value, char formatLetter,
                                      uint8_t decimals);

    // The last row the format's readers keep; cells below it are not written.
    virtual uint16_t LastRow() const { return 65535; }

    bool IsOpen() const { return FOpen; }
    // The code page of 8-bit texts (Windows-1252 unless replaced before writing).
    void SetCodePage(std::unique_ptr<CodePage> codePage) { FAnsi = std::move(codePage); }

    QString ErrorMessage;

  protected:
    // Byte helpers: little-endian, nothing while the file is closed; EWriteError on failure.
    void PutByte(uint8_t value);
    void PutWord(uint16_t value);
    void PutDouble(double value);
    void PutAnsi(const QString& text);
    void PutBytes(const std::string& bytes);
    std::string ToAnsi(const QString& text, size_t limit = std::string::npos) const {
        return FAnsi->Encode(text, limit);
    }

    // A cell address the 8-bit-era formats can hold: column 1 to 256, row 1 to LastRow.
    bool IsCellInRange(uint16_t column, uint16_t row) const {
        return column >= 1 && column <= 256 && row >= 1 && row <= LastRow();
    }

  private:
    void Flush();

    std::unique_ptr<TFileReplacement> FStream;
    std::unique_ptr<CodePage> FAnsi;
    std::string FBuffer;
    bool FOpen = false;
};

} // namespace qm
