/*
 * Implements the base writer. Open creates a TFileReplacement and writes the subclass header. The
 * Put helpers gather bytes in a 64 KiB buffer that is flushed to the replacement whenever it
 * fills. Close writes the footer, flushes, and commits the file over its target. FOpen gates every
 * Put, so after Close or a failed write further cells are dropped quietly.
 */
#include "output/spreadsheets/OutSpreadSheet.h"

#include "output/export/WriteError.h"
#include "platform/writes/FileReplacement.h"
#include "platform/LosslessText.h"

#include <bit>
#include <cstring>

namespace qm {

namespace {
constexpr size_t BufferSize = 64 * 1024;
}

TOutSpreadSheet::TOutSpreadSheet() : FAnsi(std::make_unique<CodePage>()) {}

TOutSpreadSheet::~TOutSpreadSheet() = default; // an unclosed file is discarded, the old one kept

bool TOutSpreadSheet::Open(const QString& fileName) {
    // A failed open releases the stream, so FOpen stays false and no header is written.
    FStream = std::make_unique<TFileReplacement>(LosslessEncode(fileName).toStdString());
    if (!FStream->Open()) {
        ErrorMessage = FStream->Reason();
        FStream.reset();
        return false;
    }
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
    // FOpen is cleared before Commit, so a throwing Commit still leaves the writer closed and a
    // second Close does nothing.
    FOpen = false;
    auto stream = std::move(FStream);
    if (!stream->Commit()) throw EWriteError(stream->Reason());
}

void TOutSpreadSheet::Flush() {
    if (FBuffer.empty()) return;
    // A failing write closes the writer and throws; a later Close then finds FOpen false and
    // returns.
    if (!FStream->Write(FBuffer.data(), FBuffer.size())) {
        const QString message = FStream->Reason();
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
    // The double's bits go out low byte first, the same little-endian order as PutWord.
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
