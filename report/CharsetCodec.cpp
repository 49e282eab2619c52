#include "report/CharsetCodec.h"

#include "platform/LosslessText.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <langinfo.h>

namespace qm {

namespace {

bool IsUtf8(const QByteArray& codeset) {
    return codeset.compare("UTF-8", Qt::CaseInsensitive) == 0 ||
           codeset.compare("UTF8", Qt::CaseInsensitive) == 0;
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
int Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Runs iconv over the whole input; an input sequence it cannot convert is replaced by
// the replacement bytes and skipped by skipLength(first byte).
template <typename SkipLength>
QByteArray Convert(const QByteArray& input, const char* to, const char* from, const QByteArray& replacement,
                   SkipLength skipLength, bool* ok) {
    *ok = false;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    QByteArray out;
    out.reserve(input.size() + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t result = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
        if (result != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // EILSEQ or EINVAL: replace one input character and go on.
        out.append(replacement);
        const size_t skip =
            std::min(inLeft, static_cast<size_t>(skipLength(static_cast<unsigned char>(*in))));
        in += skip;
        inLeft -= skip;
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
    iconv_close(cd);
    *ok = true;
    return out;
}

} // namespace

QByteArray LocaleCodeset() {
    const char* codeset = nl_langinfo(CODESET);
    return QByteArray(codeset && *codeset ? codeset : "ANSI_X3.4-1968");
}

QByteArray EncodeText(const QString& text, const QByteArray& codeset) {
    const QByteArray utf8 = text.toUtf8();
    if (IsUtf8(codeset)) return utf8;
    bool ok = false;
    QByteArray out = Convert(utf8, codeset.constData(), "UTF-8", QByteArray("?"), Utf8SequenceLength, &ok);
    if (ok) return out;
    // An encoding iconv does not know: keep ASCII, mark everything else.
    out.clear();
    for (QChar c : text) {
        if (c.isLowSurrogate()) continue;
        out.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '?');
    }
    return out;
}

QString DecodeText(const QByteArray& bytes, const QByteArray& codeset) {
    if (IsUtf8(codeset)) return LosslessDecode(bytes);
    bool ok = false;
    const QByteArray utf8 = Convert(
        bytes, "UTF-8", codeset.constData(), QByteArray("\xEF\xBF\xBD"), [](unsigned char) { return 1; },
        &ok);
    return ok ? QString::fromUtf8(utf8) : QString::fromLatin1(bytes);
}

} // namespace qm
