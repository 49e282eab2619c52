/*
 * Writes and reads the length-prefixed string form, converting QString through UTF-8, and turns
 * the packed date into a fractional day number.
 */
#include "core/streams/StreamUtils.h"

namespace qm {

namespace {
constexpr uint8_t LongLengthMark = 127;
}

void TStreamUtils::WriteWideString(TStream& stream, const QString& text) {
    WriteString(stream, text.toUtf8());
}

void TStreamUtils::WriteUTF8String(TStream& stream, QByteArrayView utf8) {
    WriteString(stream, utf8);
}

void TStreamUtils::WriteString(TStream& stream, QByteArrayView bytes) {
    const qsizetype length = bytes.size();
    // Checked before any byte is written, so a refused string leaves the stream unchanged.
    if (length > MaxStringLength) throw EStreamError("String too long to be stored (more than 65535 bytes)");
    // Lengths 0 to 126 take one byte; 127 and up take the mark and then 16 bits, e.g. 300 is
    // written as 127, 2C, 01.
    if (length < LongLengthMark) {
        stream.WriteU8(static_cast<uint8_t>(length));
    } else {
        stream.WriteU8(LongLengthMark);
        stream.WriteU16(static_cast<uint16_t>(length));
    }
    stream.WriteBuffer(bytes.data(), length);
}

QString TStreamUtils::ReadWideString(TStream& stream) {
    return QString::fromUtf8(ReadString(stream));
}

QByteArray TStreamUtils::ReadString(TStream& stream) {
    qsizetype length = stream.ReadU8();
    if (length == LongLengthMark) length = stream.ReadU16();
    QByteArray bytes(length, Qt::Uninitialized);
    stream.ReadBuffer(bytes.data(), length);
    return bytes;
}

double TStreamUtils::DecodePackedDate(uint32_t value) {
    // E.g. (1 << 17) + 43200 gives 29001.5: one day after 29000, plus half a day.
    return 29000.0 + static_cast<double>(value >> 17) + static_cast<double>(value & 0x1FFFFu) / 86400.0;
}

} // namespace qm
