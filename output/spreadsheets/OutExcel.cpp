/*
 * Writes a BIFF2 worksheet. WriteHeader emits the BOF record and one FORMAT record per entry of
 * Formats. Each cell call then emits one record, turning its 1-based column and row into 0-based
 * ones, and WriteFooter ends the stream with EOF. A worksheet is therefore header, cells and
 * column widths, then footer, in that order, and a cell that IsCellInRange rejects writes nothing.
 */
#include "output/spreadsheets/OutExcel.h"

#include <array>

namespace qm {

namespace {

constexpr uint16_t Biff2RecNumber = 0x0003;
constexpr uint16_t Biff2RecLabel = 0x0004;
constexpr uint16_t Biff2RecBof = 0x0009;
constexpr uint16_t Biff2RecEof = 0x000A;
constexpr uint16_t Biff2RecFormat = 0x001E;
constexpr uint16_t Biff2RecFormatCount = 0x001F;
constexpr uint16_t Biff2RecColWidth = 0x0024;

constexpr uint16_t BuiltInFormatCount = 21;
constexpr uint8_t DateFormatIndex = 21;

// Horizontal alignment byte of a cell: 0 general, 1 left, 2 centred, 3 right.
constexpr uint8_t AlignGeneral = 0, AlignLeft = 1, AlignCentred = 2, AlignRight = 3;

// Backslashes are the formats' own escape character; every text goes in as written here.
const std::array<const char*, 29> Formats = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    "\"$\"#,##0;\\-\"$\"#,##0",
    "\"$\"#,##0;[Red]\\-\"$\"#,##0",
    "\"$\"#,##0.00;\\-\"$\"#,##0.00",
    "\"$\"#,##0.00;[Red]\\-\"$\"#,##0.00",
    "0%",
    "0.00%",
    "0.00E+00",
    "dd/mm/yyyy",
    "dd\\-mmm\\-yy",
    "dd\\-mmm",
    "mmm\\-yy",
    "h:mm\\ AM/PM",
    "h:mm:ss\\ AM/PM",
    "h:mm",
    "h:mm:ss",
    "dd/mm/yyyy\\ h:mm",
    "dd/mm/yyyy\\ h:mm\\ AM/PM",
    "#,##0;\\-#,##0",
    "#,##0;[Red]\\-#,##0",
    "#,##0.00;\\-#,##0.00",
    "#,##0.00;[Red]\\-#,##0.00",
    "##0.0E+0",
    "mm:ss",
    "@",
};

// A label holds at most this many code-page bytes (its length is one byte): a longer text
// keeps its first characters that fit.
constexpr size_t Biff2TextLimit = 255;

} // namespace

void TOutExcel::PutRecordHead(uint16_t id, uint16_t length) {
    // Each record head is two words: the id, then the length of the data in bytes.
    PutWord(id);
    PutWord(length);
}

void TOutExcel::WriteHeader() {
    PutRecordHead(Biff2RecBof, 4);
    PutWord(7);
    PutWord(0x0010);
    PutRecordHead(Biff2RecFormatCount, 2);
    PutWord(BuiltInFormatCount);
    for (const char* format : Formats) {
        const std::string text(format);
        // A FORMAT record holds a one-byte length and the text, so its data is 1 + length bytes:
        // "0.00" gives 5.
        PutRecordHead(Biff2RecFormat, static_cast<uint16_t>(1 + text.size()));
        PutByte(static_cast<uint8_t>(text.size()));
        PutBytes(text);
    }
}

void TOutExcel::WriteFooter() {
    PutRecordHead(Biff2RecEof, 0);
}

void TOutExcel::SetColumnWidth(uint16_t column, uint8_t width) {
    if (!IsCellInRange(column, 1) || width == 0 || width > 72) return;
    // The column is written twice, as the first and last of a one-column range; the width in
    // characters is stored times 256, so 72 gives 18432, within a word.
    PutRecordHead(Biff2RecColWidth, 4);
    PutByte(static_cast<uint8_t>(column - 1));
    PutByte(static_cast<uint8_t>(column - 1));
    PutWord(static_cast<uint16_t>(width * 256));
}

void TOutExcel::WriteText(uint16_t column, uint16_t row, const QString& text, uint8_t alignment) {
    if (!IsCellInRange(column, row)) return;
    const std::string bytes = ToAnsi(text, Biff2TextLimit);
    // The caller's alignment codes map 1 to centred, 2 to right and 3 to left; any other value
    // gives general.
    const uint8_t align = alignment == 1   ? AlignCentred
                          : alignment == 2 ? AlignRight
                          : alignment == 3 ? AlignLeft
                                           : AlignGeneral;
    // The row and column words, three attribute bytes and the length byte make 8 bytes, then the
    // text follows, so a 5-byte text gives 13.
    PutRecordHead(Biff2RecLabel, static_cast<uint16_t>(8 + bytes.size()));
    PutWord(row - 1);
    PutWord(column - 1);
    PutByte(0);
    PutByte(0);
    PutByte(align);
    PutByte(static_cast<uint8_t>(bytes.size()));
    PutBytes(bytes);
}

void TOutExcel::WriteInteger(uint16_t column, uint16_t row, int16_t value) {
    // Integers go out as right-aligned text labels (code 2), not as number cells.
    WriteText(column, row, QString::number(value), 2);
}

void TOutExcel::PutNumberCell(uint16_t column, uint16_t row, double value, uint8_t format,
                              uint8_t alignment) {
    if (!IsCellInRange(column, row)) return;
    // The data is 15 bytes: two words, three attribute bytes and the 8-byte double.
    PutRecordHead(Biff2RecNumber, 15);
    PutWord(row - 1);
    PutWord(column - 1);
    PutByte(0);
    PutByte(format);
    PutByte(alignment);
    PutDouble(value);
}

void TOutExcel::WriteNumber(uint16_t column, uint16_t row, double value) {
    PutNumberCell(column, row, value, 0, AlignRight);
}

void TOutExcel::WriteDate(uint16_t column, uint16_t row, double dateTime) {
    // The date-time value is stored as a number, unchanged, with DateFormatIndex as its format and
    // left alignment.
    PutNumberCell(column, row, dateTime, DateFormatIndex, AlignLeft);
}

void TOutExcel::WriteNumberFormatted(uint16_t column, uint16_t row, double value, char, uint8_t) {
    WriteNumber(column, row, value);
}

} // namespace qm
