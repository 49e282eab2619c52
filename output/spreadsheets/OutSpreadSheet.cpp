#include "output/spreadsheets/OutSpreadSheet.h"

#include "output/export/ReplacementFile.h"
#include "output/export/WriteError.h"
#include "platform/WriteAll.h"

#include <QSaveFile>

#include <bit>
#include <cstring>

namespace qm {

namespace {
constexpr size_t BufferSize = 64 * 1024;
}

TOutSpreadSheet::TOutSpreadSheet() : FAnsi(std::make_unique<CodePage>()) {}

TOutSpreadSheet::~TOutSpreadSheet() = default; // an unclosed file is discarded, the old one kept

bool TOutSpreadSheet::Open(const QString& fileName) {
    // Unbuffered: our own buffer goes to the file in large pieces, each write checked.
    FStream = OpenReplacementFile(fileName, QIODevice::WriteOnly | QIODevice::Unbuffered, ErrorMessage);
    if (!FStream) return false;
    FBuffer.clear();
    FBuffer.reserve(BufferSize);
    FOpen = true;
    WriteHeader();
    return true;
}

void TOutSpreadSheet::Close() {
    if (!FOpen) return;
    WriteFooter();
    Flush();
    FOpen = false;
    auto stream = std::move(FStream);
    if (!stream->commit()) throw EWriteError(stream->errorString());
}

void TOutSpreadSheet::Flush() {
    if (FBuffer.empty()) return;
    // Straight to the descriptor, so a refused write reports the system's reason.
    if (const int error = WriteAll(FStream->handle(), FBuffer.data(), FBuffer.size())) {
        const QString message = QString::fromLocal8Bit(std::strerror(error));
        FOpen = false;
        FStream.reset(); // drop the partial file; an earlier file of that name stays
        throw EWriteError(message);
    }
    FBuffer.clear();
}

void TOutSpreadSheet::PutBytes(const std::string& bytes) {
    if (!FOpen) return;
    FBuffer.append(bytes);
    if (FBuffer.size() >= BufferSize) Flush();
}

void TOutSpreadSheet::PutByte(uint8_t value) {
    if (!FOpen) return;
    FBuffer.push_back(static_cast<char>(value));
    if (FBuffer.size() >= BufferSize) Flush();
}

void TOutSpreadSheet::PutWord(uint16_t value) {
    PutByte(static_cast<uint8_t>(value & 0xFF));
    PutByte(static_cast<uint8_t>(value >> 8));
}

void TOutSpreadSheet::PutDouble(double value) {
    uint64_t bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i, bits >>= 8)
        PutByte(static_cast<uint8_t>(bits & 0xFF));
}

void TOutSpreadSheet::PutAnsi(const QString& text) {
    PutBytes(ToAnsi(text));
}

void TOutSpreadSheet::SetColumnWidth(uint16_t, uint8_t) {}
void TOutSpreadSheet::WriteText(uint16_t, uint16_t, const QString&, uint8_t) {}
void TOutSpreadSheet::WriteInteger(uint16_t, uint16_t, int16_t) {}
void TOutSpreadSheet::WriteNumber(uint16_t, uint16_t, double) {}
void TOutSpreadSheet::WriteDate(uint16_t, uint16_t, double) {}
void TOutSpreadSheet::WriteNumberFormatted(uint16_t, uint16_t, double, char, uint8_t) {}

} // namespace qm
