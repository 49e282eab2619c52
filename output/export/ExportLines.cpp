// The line and character helpers of the export job: encodings, CSV quoting, padding and the
// escaping of texts for XML and HTML.
#include "output/export/ExportData.h"

#include "output/export/ExportFile.h"
#include "platform/CodePage.h"

#include <bit>
#include <cstring>

namespace qm {
namespace {

// A UTF-16 leading surrogate; together with a following low surrogate it forms one code point
// above U+FFFF.
bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

constexpr char32_t kReplacement = 0xFFFD;

// Calls visit(code point) for each character of the text; an unpaired surrogate comes out as
// U+FFFD, so no half of a pair ever reaches a file on its own.
template <class Visit> void ForEachCodePoint(const QString& text, Visit visit) {
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype count = text.size();
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = units[i];
        // A high surrogate followed by a low one joins into one code point, e.g. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the low unit is consumed with it.
        if (IsHighSurrogate(c) && i + 1 < count && IsLowSurrogate(units[i + 1])) {
            visit(0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            visit(kReplacement);
        } else {
            visit(char32_t(c));
        }
    }
}

// Characters XML 1.0 cannot carry at all, even as references.
bool IsXmlForbidden(char32_t c) {
    // Tab, line feed and carriage return are the only C0 controls kept.
    return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || c == 0xFFFE || c == 0xFFFF;
}

// Code points above U+FFFF are split back into a surrogate pair, the reverse of ForEachCodePoint.
void AppendCodePoint(QString& out, char32_t c) {
    if (c < 0x10000) {
        out.append(QChar(char16_t(c)));
    } else {
        out.append(QChar(QChar::highSurrogate(c)));
        out.append(QChar(QChar::lowSurrogate(c)));
    }
}

bool IsMarkup(char16_t c) {
    // These four are the characters MarkupEntity turns into entities; the apostrophe is not among
    // them.
    return c == u'&' || c == u'<' || c == u'>' || c == u'"';
}

// Texts that need no escaping at all (most names and numbers) are passed on as they are.
template <class Plain> bool AllPlain(const QString& text, Plain plain) {
    // Checks UTF-16 units, not code points, so the predicate must reject surrogates itself, as the
    // upper bounds in XmlText and HtmlText do.
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!plain(units[i])) return false;
    return true;
}

// The entity of a markup character, or null.
const char* MarkupEntity(char32_t c) {
    switch (c) {
    case U'&':
        return "&amp;";
    case U'<':
        return "&lt;";
    case U'>':
        return "&gt;";
    case U'"':
        return "&quot;";
    default:
        return nullptr;
    }
}

bool IsNameStartChar(char32_t c) {
    // Ranges of the XML 1.0 NameStartChar production without the colon, so a generated name never
    // carries a prefix.
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(char32_t c) {
    // Adds what XML allows after the first character: hyphen, period, digits, middle dot and
    // combining marks.
    return IsNameStartChar(c) || c == U'-' || c == U'.' || (c >= U'0' && c <= U'9') || c == 0xB7 ||
           (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

} // namespace

void TExportData::WriteText(TExportFile& stream, const QString& text) {
    // Encoded bytes are appended to the stream's buffer in whatever encoding TextEncoding holds at
    // the call, so callers set it first.
    std::string& out = stream.Buffer();
    switch (TextEncoding) {
    case 1: {
        // UTF-16 little-endian at two bytes per unit, surrogates passed through; big-endian hosts
        // place the bytes by hand so the file is little-endian either way.
        const size_t bytes = static_cast<size_t>(text.size()) * 2;
        const size_t at = out.size();
        out.resize(at + bytes);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out.data() + at, text.utf16(), bytes);
        } else {
            const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
            for (qsizetype i = 0; i < text.size(); ++i) {
                out[at + 2 * size_t(i)] = static_cast<char>(units[i] & 0xFF);
                out[at + 2 * size_t(i) + 1] = static_cast<char>(units[i] >> 8);
            }
        }
        break;
    }
    case 2: {
        const QByteArray utf8 = text.toUtf8();
        out.append(utf8.constData(), static_cast<size_t>(utf8.size()));
        break;
    }
    default:
        // The code page converter is made on first use if no export has set one.
        if (!FAnsi) FAnsi = std::make_unique<CodePage>();
        out.append(FAnsi->Encode(text));
        break;
    }
    stream.Written();
}

void TExportData::WriteLine(TExportFile& stream, const QString& text) {
    // Lines end in CR LF in every encoding.
    WriteText(stream, text + QLatin1String("\r\n"));
}

void TExportData::WriteXmlLine(TExportFile& stream, const QString& text) {
    // XML lines always go out as UTF-8, matching the declaration, whatever an earlier export left
    // in TextEncoding.
    TextEncoding = 2;
    WriteLine(stream, text);
}

void TExportData::WriteHtmlLine(TExportFile& stream, const QString& text) {
    TextEncoding = 0;
    WriteLine(stream, text);
}

QString TExportData::XmlText(const QString& text) {
    // Fast path: units from space up to just below the surrogate range with no markup need
    // nothing; anything else, including characters from U+E000 up, takes the full walk.
    if (AllPlain(text, [](char16_t c) { return c >= 0x20 && c < 0xD800 && !IsMarkup(c); })) return text;
    QString out;
    out.reserve(text.size() + 8);
    // Markup becomes entities, characters XML forbids become U+FFFD, and everything else is copied
    // with pairs intact.
    ForEachCodePoint(text, [&](char32_t c) {
        if (const char* entity = MarkupEntity(c))
            out.append(QLatin1String(entity));
        else
            AppendCodePoint(out, IsXmlForbidden(c) ? kReplacement : c);
    });
    return out;
}

QString TExportData::HtmlText(const QString& text) {
    // Only printable ASCII without markup skips the walk, since anything beyond it needs checking
    // for the page's code page.
    if (AllPlain(text, [](char16_t c) { return c >= 0x20 && c < 0x7F && !IsMarkup(c); })) return text;
    QString out;
    out.reserve(text.size() + 8);
    ForEachCodePoint(text, [&](char32_t c) {
        // C1 controls have no place in an HTML page, and Windows-1252 would show them as
        // other characters.
        if (IsXmlForbidden(c) || (c >= 0x7F && c <= 0x9F)) c = kReplacement;
        // Characters from 256 up become decimal references, e.g. U+20AC gives &#8364; and a
        // replaced control gives &#65533;; 160 to 255 stay as characters.
        if (const char* entity = MarkupEntity(c))
            out.append(QLatin1String(entity));
        else if (c >= 256)
            out.append(QLatin1String("&#") + QString::number(uint32_t(c)) + QLatin1Char(';'));
        else
            out.append(QChar(char16_t(c)));
    });
    return out;
}

QString TExportData::XmlElementName(const QString& caption) {
    QString name;
    name.reserve(caption.size() + 8);
    ForEachCodePoint(caption, [&](char32_t c) {
        // The first character meets the stricter start rule; any misfit becomes _xHHHH_ in
        // upper-case hex, e.g. "1 %" gives _x0031__x0020__x0025_, with eight digits above U+FFFF.
        const bool fits = name.isEmpty() ? IsNameStartChar(c) : IsNameChar(c);
        if (fits && c != U'%') {
            AppendCodePoint(name, c);
        } else {
            const int digits = c > 0xFFFF ? 8 : 4;
            name.append(QLatin1String("_x") +
                        QString::number(uint32_t(c), 16).toUpper().rightJustified(digits, u'0') +
                        QLatin1Char('_'));
        }
    });
    // An empty caption still yields a valid element name.
    if (name.isEmpty()) name = QStringLiteral("_");
    return name;
}

QString TExportData::QuoteValue(const QString& value) const {
    // Only the CSV format quotes; every other format gets the value back unchanged.
    if (FormatCode != QLatin1String("C")) return value;
    const QChar quote = u'"';
    if (value.isEmpty()) return EmptyAsQuotes ? QStringLiteral("\"\"") : QString();
    // Embedded quotes are doubled and the value is always enclosed, e.g. say "hi" becomes "say
    // ""hi""", even without QuoteAll.
    if (value.contains(quote)) {
        QString doubled = value;
        doubled.replace(quote, QStringLiteral("\"\""));
        return quote + doubled + quote;
    }
    // A line break inside a value is kept by enclosing the value, so the row stays one record.
    if (QuoteAll || value.contains(u',') || value.contains(u'\n') || value.contains(u'\r'))
        return quote + value + quote;
    return value;
}

QString TExportData::OneLineText(const QString& text) {
    // Tabs count as breaks too, since they would shift tab-separated and fixed columns.
    const auto breaksLine = [](char16_t c) { return c == u'\n' || c == u'\r' || c == u'\t'; };
    if (AllPlain(text, [&](char16_t c) { return !breaksLine(c); })) return text;
    QString out = text;
    for (QChar& c : out)
        if (breaksLine(c.unicode())) c = u' ';
    return out;
}

// Longer texts come back whole, never cut. Alignment 1 centres with the odd space on the right,
// e.g. "abc" at width 8: d = 5, two spaces before and three after; 2 right-aligns; anything else
// left-aligns.
QString TExportData::PadText(const QString& text, int width, int alignment) {
    const int d = width - static_cast<int>(text.size());
    if (d <= 0) return text;
    switch (alignment) {
    case 1:
        return QString(d / 2, u' ') + text + QString(d - d / 2, u' ');
    case 2:
        return QString(d, u' ') + text;
    default:
        return text + QString(d, u' ');
    }
}

} // namespace qm
