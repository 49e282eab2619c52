// Copying a text into a caller's fixed buffer, cut to fit with its terminating null and never
// in the middle of a character: a UTF-8 sequence or a UTF-16 surrogate pair is kept whole or
// left out whole.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace qm {

// `capacity` counts bytes; nothing is written when it is 0.
void CopyUtf8ToBuffer(const QByteArray& utf8, char* buffer, uint32_t capacity);
// `capacity` counts UTF-16 code units; nothing is written when it is 0. The caller's buffer
// need not be aligned for char16_t: it is written byte by byte.
void CopyUtf16ToBuffer(const QString& text, void* buffer, uint32_t capacity);

} // namespace qm
