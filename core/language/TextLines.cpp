/*
 * Turns a text file's bytes into a string and the string into lines. A leading byte-order mark
 * picks UTF-8 or UTF-16 and is dropped. Otherwise strict UTF-8 is tried, and Windows-1252 decoding
 * is used when UTF-8 fails.
 */
#include "core/language/TextLines.h"

#include <QStringDecoder>

namespace qm {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80-0x9F; unassigned bytes keep their value.
constexpr char16_t Windows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte becomes exactly one UTF-16 unit, so the string is as long as the input. Bytes
// 0x80-0x9F are looked up at b - 0x80 and the rest keep their value, e.g. 0xE9 becomes U+00E9.
QString DecodeWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? Windows1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

QString Decode(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    // A UTF-16 text cut inside its last character loses that half character.
    if (encoding != QStringConverter::Utf8 && bytes.size() % 2 != 0) bytes.chop(1);
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

QString DecodeText(const QByteArray& bytes) {
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF")) return Decode(QStringConverter::Utf8, view.sliced(3));
    if (view.startsWith("\xFF\xFE")) return Decode(QStringConverter::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF")) return Decode(QStringConverter::Utf16BE, view.sliced(2));
    // Without a mark, the whole text is decoded as UTF-8 first. Any invalid sequence sets
    // hasError, and then the same bytes are decoded as Windows-1252 instead.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError()) return text;
    return DecodeWindows1252(view);
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    // Cuts at each CR or LF, and a CR followed by LF counts as one break. Example: "a\r\nb\n\nc"
    // gives "a", "b", "", "c".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // Only text after the last break makes a line, so an empty text gives an empty list.
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

} // namespace qm
