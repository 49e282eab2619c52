/*
 * Converts a column set's integer array to and from its stored bytes, four little-endian bytes per
 * value, in the same order both ways.
 */
#include "engine/columns/ColumnArrayBytes.h"

#include <QtEndian>

namespace qm {

std::vector<int32_t> ColumnArrayFromBytes(const QByteArray& bytes) {
    // Fewer than 8 bytes give an empty array; 10 bytes give 2 integers, and the last 2 bytes are
    // dropped.
    if (bytes.size() <= 7) return {};
    std::vector<int32_t> values(static_cast<size_t>(bytes.size() / 4));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = qFromLittleEndian<int32_t>(bytes.constData() + 4 * i);
    return values;
}

QByteArray ColumnArrayToBytes(const std::vector<int32_t>& values) {
    QByteArray bytes(static_cast<qsizetype>(values.size() * 4), '\0');
    for (size_t i = 0; i < values.size(); ++i)
        qToLittleEndian<int32_t>(values[i], bytes.data() + 4 * i);
    return bytes;
}

} // namespace qm
