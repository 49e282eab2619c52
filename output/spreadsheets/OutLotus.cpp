/*
 * Implements TOutLotus by putting each WK1 record straight into the base class buffer: a two-word
 * head of opcode and data length, then the fields. Cells carry a format byte, a zero-based column
 * word and a zero-based row word, then the value. WriteHeader and WriteFooter add the BOF and EOF
 * records, which the base Open and Close call.
 */
#include "output/spreadsheets/OutLotus.h"

#include "engine/columns/DateText.h"


#include <cmath>

namespace qm {

namespace {

constexpr uint16_t LotusRecBof = 0x0000;
constexpr uint16_t LotusRecEof = 0x0001;
constexpr uint16_t LotusRecColW1 = 0x0008;
constexpr uint16_t LotusRecInteger = 0x000D;
constexpr uint16_t LotusRecNumber = 0x000E;
constexpr uint16_t LotusRecLabel = 0x000F;

constexpr uint8_t DefaultFormat = 0xFF;
// A label's text is cut to this many code-page bytes, on a character boundary.
constexpr size_t LotusTextLimit = 255;

} // namespace

void TOutLotus::PutRecordHead(uint16_t opcode, uint16_t length) {
    PutWord(opcode);
    PutWord(length);
}

void TOutLotus::WriteHeader() {
    // The BOF data is a single word, hence length 2.
    PutRecordHead(LotusRecBof, 2);
    PutWord(0x0404);
}

void TOutLotus::WriteFooter() {
    PutRecordHead(LotusRecEof, 0);
}

void TOutLotus::SetColumnWidth(uint16_t column, uint8_t width) {
    if (!IsCellInRange(column, 1) || width == 0 || width > 72) return;
    PutRecordHead(LotusRecColW1, 3);
    PutWord(column - 1);
    PutByte(width);
}

void TOutLotus::WriteText(uint16_t column, uint16_t row, const QString& text, uint8_t alignment) {
    if (!IsCellInRange(column, row)) return;
    const std::string bytes = ToAnsi(text, LotusTextLimit);
    // Alignment 1 gives the centre prefix '^', 2 the right prefix '"', and any other code the left
    // prefix '\''.
    const char prefix = alignment == 1 ? '^' : alignment == 2 ? '"' : '\'';
    // The length counts the format byte, the column and row words and the closing zero (6), plus
    // the prefix (1) and the text, so "abc" gives 10.
    PutRecordHead(LotusRecLabel, static_cast<uint16_t>(6 + 1 + bytes.size()));
    PutByte(DefaultFormat);
    PutWord(column - 1);
    PutWord(row - 1);
    PutByte(static_cast<uint8_t>(prefix));
    PutBytes(bytes);
    PutByte(0);
}

void TOutLotus::WriteInteger(uint16_t column, uint16_t row, int16_t value) {
    if (!IsCellInRange(column, row)) return;
    PutRecordHead(LotusRecInteger, 7);
    PutByte(DefaultFormat);
    PutWord(column - 1);
    PutWord(row - 1);
    // The 16-bit value is stored as its two's complement bits, e.g. -1 as 0xFFFF.
    PutWord(static_cast<uint16_t>(value));
}

void TOutLotus::PutNumberCell(uint16_t column, uint16_t row, double value, uint8_t format) {
    if (!IsCellInRange(column, row)) return;
    PutRecordHead(LotusRecNumber, 13);
    PutByte(format);
    PutWord(column - 1);
    PutWord(row - 1);
    PutDouble(value);
}

void TOutLotus::WriteNumber(uint16_t column, uint16_t row, double value) {
    PutNumberCell(column, row, value, DefaultFormat);
}

void TOutLotus::WriteDate(uint16_t column, uint16_t row, double dateTime) {
    // Dates become left-aligned text, so readers can show them but cannot compute with them.
    WriteText(column, row, DateTimeText(dateTime, true), 0);
}

void TOutLotus::WriteNumberFormatted(uint16_t column, uint16_t row, double value, char formatLetter,
                                     uint8_t decimals) {
    int type = -1;
    switch (formatLetter) {
    case ',':
        type = 4;
        break;
    case 'C':
        type = 2;
        break;
    case 'F':
        type = 0;
        break;
    case 'P':
        type = 3;
        break;
    case 'S':
        type = 1;
        break;
    default:
        break;
    }
    // Protected bit, the type in bits 4 to 6, the decimals in bits 0 to 3.
    const uint8_t format =
        type < 0 ? DefaultFormat : static_cast<uint8_t>(0x80 + 16 * type + (decimals & 0x0F));
    PutNumberCell(column, row, value, format);
}

} // namespace qm
