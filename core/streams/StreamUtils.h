// The string and date forms shared by saved scans and language files. A string is a length
// byte (below 127) or the byte 127 and a 16-bit length, then the bytes; texts are UTF-8.
#pragma once

#include "core/streams/Stream.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace qm {

class TStreamUtils {
  public:
    static constexpr qsizetype MaxStringLength = 65535;

    // A string longer than MaxStringLength bytes cannot be stored: these throw EStreamError
    // and write nothing, so a record is never cut short into garbage.
    static void WriteWideString(TStream& stream, const QString& text);
    static void WriteUTF8String(TStream& stream, QByteArrayView utf8);
    static void WriteString(TStream& stream, QByteArrayView bytes);

    // Throw EReadError when the data ends inside the string.
    static QString ReadWideString(TStream& stream);
    static QByteArray ReadString(TStream& stream);

    // A four-byte packed date of the oldest saved scans: the top 15 bits are days after day
    // 29000 (1979-05-25), the low 17 bits seconds of the day.
    static double DecodePackedDate(uint32_t value);
};

} // namespace qm
