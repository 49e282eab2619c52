#include "platform/LosslessText.h"

namespace qm {

namespace {

constexpr char16_t kByteBase = 0xDC00; // carried bytes 0x80-0xFF are U+DC80-U+DCFF

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at the start of the bytes (no overlong forms, no
// encoded surrogates, nothing above U+10FFFF), its code point in code; 0 when there is none.
int ValidSequence(const unsigned char* p, qsizetype left, char32_t& code) {
    const unsigned char lead = p[0];
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (left < length || p[1] < low || p[1] > high) return 0;
    for (int i = 1; i < length; ++i) {
        if (!IsContinuation(p[i])) return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    return length;
}

// A lone low surrogate in U+DC80-U+DCFF; after a high surrogate it is half of a pair.
bool IsCarriedByte(QStringView text, qsizetype i) {
    const char16_t unit = text[i].unicode();
    return unit >= kByteBase + 0x80 && unit <= kByteBase + 0xFF && (i == 0 || !text[i - 1].isHighSurrogate());
}

} // namespace

QString LosslessDecode(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype i = 0;
    while (i < bytes.size()) {
        char32_t code = 0;
        const int length = ValidSequence(p + i, bytes.size() - i, code);
        if (length == 0) {
            text.append(QChar(static_cast<char16_t>(kByteBase + p[i])));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            text.append(QChar(QChar::highSurrogate(code)));
            text.append(QChar(QChar::lowSurrogate(code)));
        } else {
            text.append(QChar(static_cast<char16_t>(code)));
        }
        i += length;
    }
    return text;
}

QByteArray LosslessEncode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype start = 0; // the start of the run of ordinary text not yet encoded
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsCarriedByte(text, i)) continue;
        const char16_t unit = text.at(i).unicode();
        // A carried byte is a lone low surrogate: the run before it encodes on its own.
        bytes += QStringView(text).mid(start, i - start).toUtf8();
        bytes += static_cast<char>(unit - kByteBase);
        start = i + 1;
    }
    bytes += QStringView(text).mid(start).toUtf8();
    return bytes;
}

QString DisplayText(const QString& text) {
    QString shown = text;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (IsCarriedByte(text, i)) shown[i] = QChar::ReplacementCharacter;
    return shown;
}

} // namespace qm
