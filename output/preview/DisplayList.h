// The form of a recorded page: a header (magic, version, page size and resolution in page
// units) followed by drawing operations, each an operation code and its operands in
// QDataStream form. The recorder writes it; the replay reads it and stops at the first thing
// it does not understand, so a damaged page draws what came before the damage.
#pragma once

#include <QDataStream>

#include <cstdint>

namespace qm {

inline constexpr uint32_t PageMagic = 0x514D5047; // "QMPG"
inline constexpr uint8_t PageVersion = 1;
inline constexpr QDataStream::Version PageStreamVersion = QDataStream::Qt_6_4;

enum class TPageOp : uint8_t {
    Pen = 1,
    Brush,
    BrushOrigin,
    Font, // the font, and its size in page units as a real number
    Background,
    BackgroundMode,
    Transform,
    ClipEnabled,
    ClipRegion, // operation, region
    ClipPath,   // operation, path
    Hints,
    Composition,
    Opacity,
    Rects,   // count, rectangles
    Lines,   // count, lines
    Points,  // count, points
    Polygon, // polygon mode, polygon
    Ellipse, // rectangle
    Path,    // path
    Text,    // baseline start, text
    Image,   // target, image, source, conversion flags
    Tiled,   // target, image, offset
    End = 0xFF
};

} // namespace qm
