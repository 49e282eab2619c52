// Colours as the settings store them: Windows colour values 0x00BBGGRR (red in the low byte).
// The high byte is not part of the colour and is ignored.
#pragma once

#include <QColor>

#include <cstdint>

namespace qm {

inline QColor ColorFromWindows(uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

inline uint32_t ColorToWindows(const QColor& color) {
    const QColor rgb = color.toRgb();
    return static_cast<uint32_t>(rgb.red()) | static_cast<uint32_t>(rgb.green()) << 8 |
           static_cast<uint32_t>(rgb.blue()) << 16;
}

} // namespace qm
