// Walks the records of an EMF or a WMF file for the tests: every record's type and bytes,
// after checking that the sizes chain up to the end of the file.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <vector>

namespace qm::test {

struct TMetaRecord {
    uint32_t Type = 0;
    QByteArray Bytes;
};

inline uint32_t U32(const QByteArray& data, qsizetype at) {
    uint32_t v = 0;
    if (at >= 0 && at + 4 <= data.size()) std::memcpy(&v, data.constData() + at, 4);
    return v;
}

inline uint16_t U16(const QByteArray& data, qsizetype at) {
    uint16_t v = 0;
    if (at >= 0 && at + 2 <= data.size()) std::memcpy(&v, data.constData() + at, 2);
    return v;
}

// EMF records: type and size in bytes at the start of each; false when a size is broken.
inline bool ReadEmfRecords(const QByteArray& data, std::vector<TMetaRecord>& records) {
    qsizetype at = 0;
    while (at < data.size()) {
        const uint32_t size = U32(data, at + 4);
        if (size < 8 || size % 4 != 0 || at + size > data.size()) return false;
        records.push_back({U32(data, at), data.mid(at, size)});
        at += size;
    }
    return at == data.size();
}

// WMF records after the 22-byte placeable and the 18-byte standard header: size in words,
// then the function number.
inline bool ReadWmfRecords(const QByteArray& data, std::vector<TMetaRecord>& records) {
    qsizetype at = 22 + 18;
    while (at < data.size()) {
        const qsizetype size = qsizetype(U32(data, at)) * 2;
        if (size < 6 || at + size > data.size()) return false;
        records.push_back({U16(data, at + 4), data.mid(at, size)});
        at += size;
    }
    return at == data.size();
}

// The UTF-16 text of every EMR_EXTTEXTOUTW record, joined by new lines.
inline QString EmfTexts(const std::vector<TMetaRecord>& records) {
    QString all;
    for (const TMetaRecord& r : records) {
        if (r.Type != 84) continue;
        // EMRTEXT follows bounds (16), graphics mode (4), scales (8): reference point (8),
        // character count (4), offset of the string from the record start (4).
        const uint32_t count = U32(r.Bytes, 36 + 8);
        const uint32_t offset = U32(r.Bytes, 36 + 12);
        if (offset + count * 2 > uint32_t(r.Bytes.size())) continue;
        all += QString::fromUtf16(reinterpret_cast<const char16_t*>(r.Bytes.constData() + offset), count);
        all += QLatin1Char('\n');
    }
    return all;
}

// The 8-bit text of every META_TEXTOUT record, joined by new lines.
inline QString WmfTexts(const std::vector<TMetaRecord>& records) {
    QString all;
    for (const TMetaRecord& r : records) {
        if (r.Type != 0x0521) continue;
        const uint16_t length = U16(r.Bytes, 6);
        all += QString::fromLatin1(r.Bytes.mid(8, length));
        all += QLatin1Char('\n');
    }
    return all;
}

} // namespace qm::test
