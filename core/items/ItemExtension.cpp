/*
 * Formats stored hashes as upper-case hex strings for display, and returns an empty string for a
 * hash that has not been computed.
 */
#include "core/items/ItemExtension.h"

#include <algorithm>

namespace qm {

QString CRCString(std::optional<uint32_t> crc) {
    if (!crc) return {};
    // Zero-padded to eight digits, so a CRC of 0x1A2B prints as "00001A2B".
    return QStringLiteral("%1").arg(*crc, 8, 16, QLatin1Char('0')).toUpper();
}

QString MD5String(const std::array<uint8_t, 16>& digest) {
    if (std::all_of(digest.begin(), digest.end(), [](uint8_t b) { return b == 0; })) return {};
    QByteArray bytes(reinterpret_cast<const char*>(digest.data()), static_cast<int>(digest.size()));
    return QString::fromLatin1(bytes.toHex()).toUpper();
}

} // namespace qm
