// Test helper: language files (klf) built in memory, valid or damaged on purpose.
#pragma once

#include "core/language/Language.h"
#include "core/streams/CRC32.h"
#include "core/streams/MemoryStream.h"
#include "core/streams/StreamUtils.h"

#include <QByteArray>
#include <QString>

#include <zlib.h>

namespace qm::test {

// Deflates the data followed by zeroBytes zero bytes, a megabyte at a time, so even a huge
// body costs little memory.
inline QByteArray Deflate(const QByteArray& head, qint64 zeroBytes = 0) {
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray out;
    const QByteArray zeros(1 << 20, '\0');
    auto feed = [&](const QByteArray& data, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        z.avail_in = static_cast<uInt>(data.size());
        char buffer[65536];
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    };
    feed(head, Z_NO_FLUSH);
    for (qint64 left = zeroBytes; left > 0; left -= zeros.size())
        feed(zeros, Z_NO_FLUSH);
    feed(QByteArray(), Z_FINISH);
    deflateEnd(&z);
    return out;
}

inline QByteArray HeaderStrings(const TLangHeader& header) {
    TMemoryStream strings;
    for (const QString& text : header)
        TStreamUtils::WriteWideString(strings, text);
    return strings.Data();
}

// A language file around a body stream, sealed with the checksum the reader expects.
inline QByteArray Klf(const QByteArray& body, uint32_t magic2 = TLanguage::Magic2) {
    TMemoryStream file;
    file.WriteU32(TLanguage::Magic1);
    file.WriteU32(magic2);
    file.WriteU32(1);
    file.WriteU32(0);
    file.WriteU32(CRC32Of(body.constData(), static_cast<size_t>(body.size())));
    file.WriteBuffer(body.constData(), body.size());
    return file.Data();
}

inline QByteArray Klf(const TLangHeader& header, const QString& text) {
    return Klf(Deflate(HeaderStrings(header) + text.toUtf8()));
}

} // namespace qm::test
