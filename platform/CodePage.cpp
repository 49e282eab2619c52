#include "platform/CodePage.h"

#include <cerrno>
#include <iconv.h>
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
    if (h == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("Unknown code page: " + FName);
    FHandle = h;
}

CodePage::~CodePage() {
    iconv_close(Handle(FHandle));
}

std::string CodePage::Encode(const QString& text) const {
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype count = text.size();
    std::string out;
    out.reserve(count);

    // Every code page we write is a superset of ASCII: plain texts need no conversion.
    qsizetype i = 0;
    while (i < count && units[i] < 0x80)
        out.push_back(static_cast<char>(units[i++]));
    if (i == count) return out;

    iconv(Handle(FHandle), nullptr, nullptr, nullptr, nullptr);
    while (i < count) {
        // One character at a time, so an unmappable one is replaced and the rest goes on.
        const qsizetype width =
            (IsHighSurrogate(units[i]) && i + 1 < count && IsLowSurrogate(units[i + 1])) ? 2 : 1;
        char buffer[8];
        char* in = const_cast<char*>(reinterpret_cast<const char*>(units + i));
        size_t inLeft = width * 2;
        char* dst = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(Handle(FHandle), &in, &inLeft, &dst, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) {
            iconv(Handle(FHandle), nullptr, nullptr, nullptr, nullptr);
            out.push_back('?');
        } else {
            out.append(buffer, dst - buffer);
        }
        i += width;
    }
    return out;
}

} // namespace qm
