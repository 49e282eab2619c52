/*
 * Converts UTF-16 text into the bytes of a named code page through iconv. A leading run of ASCII
 * is copied straight across, and the rest goes to iconv one character at a time, with '?' for each
 * character it cannot convert. The constructor opens one iconv handle from UTF-16LE that Encode
 * reuses and resets, and the destructor closes it. Copying is deleted, so the handle has a single
 * owner.
 */
#include "platform/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <string_view>
#include <stdexcept>

namespace qm {

namespace {

iconv_t Handle(void* h) {
    return static_cast<iconv_t>(h);
}

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

CodePage::CodePage(const char* name) : FName(name) {
    iconv_t h = iconv_open(name, "UTF-16LE");
    // iconv_open signals failure with (iconv_t)-1, not with a null handle.
    if (h == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("Unknown code page: " + FName);
    FHandle = h;
}

CodePage::~CodePage() {
    iconv_close(Handle(FHandle));
}

std::string CodePage::LocaleName() {
    const char* codeset = nl_langinfo(CODESET);
    // The plain C locale reports its character set as "ANSI_X3.4-1968"; that is mapped to UTF-8,
    // the same as an empty or missing answer.
    if (!codeset || !*codeset || std::strcmp(codeset, "ANSI_X3.4-1968") == 0) return "UTF-8";
    return codeset;
}

std::string CodePage::Encode(const QString& text, size_t limit) const {
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype count = text.size();
    std::string out;
    out.reserve(std::min(static_cast<size_t>(count), limit));

    // Every code page we write is a superset of ASCII: plain texts need no conversion.
    qsizetype i = 0;
    while (i < count && units[i] < 0x80 && out.size() < limit)
        out.push_back(static_cast<char>(units[i++]));
    if (i == count || out.size() >= limit) return out;

    // The conversion state is reset before the first non-ASCII character, so nothing left over
    // from an earlier Encode call affects this text.
    iconv(Handle(FHandle), nullptr, nullptr, nullptr, nullptr);
    while (i < count) {
        // One character at a time, so an unmappable one is replaced and the rest goes on.
        const qsizetype width =
            (IsHighSurrogate(units[i]) && i + 1 < count && IsLowSurrogate(units[i + 1])) ? 2 : 1;
        char buffer[8];
        char* in = const_cast<char*>(reinterpret_cast<const char*>(units + i));
        // A high surrogate followed by a low one is converted as a pair (width 2, so 4 input
        // bytes); any other unit is passed alone (2 bytes).
        size_t inLeft = width * 2;
        char* dst = buffer;
        size_t outLeft = sizeof buffer;
        std::string_view bytes("?", 1);
        // On a failed call, or input left unconverted, the state is reset and bytes keeps its "?".
        if (iconv(Handle(FHandle), &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1) || inLeft != 0)
            iconv(Handle(FHandle), nullptr, nullptr, nullptr, nullptr);
        else
            bytes = std::string_view(buffer, static_cast<size_t>(dst - buffer));
        // The loop stops rather than skips, so the output stays a prefix of the text. For example,
        // with limit 5 and 4 bytes already out, a 2-byte character ends the loop even if later
        // ASCII would fit.
        if (bytes.size() > limit - out.size()) break;
        out.append(bytes);
        i += width;
    }
    return out;
}

} // namespace qm
