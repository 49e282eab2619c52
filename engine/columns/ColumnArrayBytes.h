// The stored form of a column set's array: 4 bytes per little-endian 32-bit integer, as the
// settings keep it in a binary value.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace qm {

// (size div 4) integers; a value of fewer than 8 bytes holds no array and gives none.
std::vector<int32_t> ColumnArrayFromBytes(const QByteArray& bytes);
QByteArray ColumnArrayToBytes(const std::vector<int32_t>& values);

} // namespace qm
