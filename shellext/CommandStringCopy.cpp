/*
 * Copies text into a caller's buffer of fixed size. It first cuts the text to capacity minus one
 * unit, leaving room for the terminator, and then backs off further so no character is split.
 */
#include "shellext/CommandStringCopy.h"

#include <algorithm>
#include <cstring>

namespace qm {

void CopyUtf8ToBuffer(const QByteArray& utf8, char* buffer, uint32_t capacity) {
    if (buffer == nullptr || capacity == 0) return;
    // Example: "aé…" in bytes 61 C3 A9 with capacity 3 gives length 2. Byte 2 (A9) is a
    // continuation byte, so length drops to 1 and only "a" is copied.
    size_t length = std::min(static_cast<size_t>(utf8.size()), static_cast<size_t>(capacity) - 1);
    // A continuation byte right after the cut means the cut is inside a sequence: drop the
    // sequence's leading bytes too.
    if (length < static_cast<size_t>(utf8.size()))
        while (length > 0 && (static_cast<unsigned char>(utf8[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(buffer, utf8.constData(), length);
    buffer[length] = '\0';
}

void CopyUtf16ToBuffer(const QString& text, void* buffer, uint32_t capacity) {
    if (buffer == nullptr || capacity == 0) return;
    size_t length = std::min(static_cast<size_t>(text.size()), static_cast<size_t>(capacity) - 1);
    // Example: capacity 3 keeps 2 units. If unit 1 is a high surrogate, its low half would fall
    // past the cut, so only 1 unit is kept.
    if (length > 0 && length < static_cast<size_t>(text.size()) && text.at(length - 1).isHighSurrogate())
        --length;
    constexpr char16_t terminator = u'\0';
    auto* bytes = static_cast<char*>(buffer);
    std::memcpy(bytes, text.utf16(), length * sizeof(char16_t));
    // The terminator goes right after the kept units, at byte offset length times two, which the
    // capacity-minus-one cut always leaves room for.
    std::memcpy(bytes + length * sizeof(char16_t), &terminator, sizeof terminator);
}

} // namespace qm
