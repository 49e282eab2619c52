/*
 * Keeps the current pen, brush, font and text colour of a metafile and emits records only when one
 * changes. Each set or select call compares a description of the wanted object with the last one.
 * On a difference it asks the subclass for a create record, selects the new handle and deletes the
 * old one. Drawing calls convert coordinates to 16 bits and pass them to the subclass.
 */
#include "output/chart/MetafileObjectRecorder.h"

#include <algorithm>
#include <cstdlib>

namespace qm {

// Alpha is dropped; transparency reaches the file only as the none flag of SetPen and SetBrush.
U_COLORREF TMetafileObjectRecorder::ColorRef(const QColor& color) {
    return colorref3_set(static_cast<uint8_t>(color.red()), static_cast<uint8_t>(color.green()),
                         static_cast<uint8_t>(color.blue()));
}

namespace {

std::vector<U_POINT16> Points16(const QPolygon& points) {
    std::vector<U_POINT16> out;
    out.reserve(static_cast<size_t>(points.size()));
    for (const QPoint& p : points)
        out.push_back(point16_set(static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y())));
    return out;
}

} // namespace

void TMetafileObjectRecorder::Append(char* record) {
    // A null record is skipped; otherwise the record's own size decides how many bytes are copied.
    if (!record) return;
    const uint32_t bytes = RecordBytes(record);
    FData.append(record, static_cast<qsizetype>(bytes));
    ++FRecords;
    FLargestBytes = std::max(FLargestBytes, bytes);
    std::free(record);
}

void TMetafileObjectRecorder::Replace(uint32_t& current, uint32_t handle) {
    // The new object is selected before the old one is deleted, so the deleted object is no longer
    // selected. A current of 0 means nothing has been made yet.
    Append(SelectRecord(handle));
    if (current != 0) Append(DeleteRecord(&current));
    current = handle;
}

void TMetafileObjectRecorder::SetPen(const QColor& color, int width) {
    // Invalid and fully transparent colours both mean no outline. The colour is then fixed to
    // black, so every such pen compares equal and is made only once.
    const bool none = !color.isValid() || color.alpha() == 0;
    // Valid is true here and false in the default FPen, so the first call always makes a pen. A
    // width of 0 becomes 1.
    const Made pen{true, none, ColorRef(none ? QColor(Qt::black) : color), std::max(width, 1)};
    if (pen == FPen) return;
    uint32_t handle = 0;
    Append(PenRecord(&handle, none, pen.Color, pen.Width));
    Replace(FPenHandle, handle);
    FPen = pen;
}

void TMetafileObjectRecorder::SetBrush(const QColor& color) {
    const bool none = !color.isValid() || color.alpha() == 0;
    // As with pens, every no-fill brush is normalised, here to white, so a repeat is not made
    // again.
    const Made brush{true, none, ColorRef(none ? QColor(Qt::white) : color), 0};
    if (brush == FBrush) return;
    uint32_t handle = 0;
    Append(BrushRecord(&handle, none, brush.Color));
    Replace(FBrushHandle, handle);
    FBrush = brush;
}

void TMetafileObjectRecorder::SelectFont(const QFont& font, int pixelSize, double angle) {
    // Tenths of a degree: 90° gives 900.
    const int escapement = qRound(angle * 10);
    const QString key = font.family() + QString::number(pixelSize) + QString::number(font.weight()) +
                        QString::number(font.italic()) + QString::number(escapement);
    if (key == FFontKey) return;
    FFontKey = key;
    uint32_t handle = 0;
    Append(FontRecord(&handle, font, pixelSize, escapement));
    Replace(FFontHandle, handle);
}

// Fewer than two points make no shape, so neither format gets a record for them.
void TMetafileObjectRecorder::Polygon(const QPolygon& points) {
    if (points.size() >= 2) Append(PolygonRecord(points, Points16(points)));
}

void TMetafileObjectRecorder::Polyline(const QPolygon& points) {
    if (points.size() >= 2) Append(PolylineRecord(points, Points16(points)));
}

void TMetafileObjectRecorder::Text(const QPoint& baseline, const QString& text, const QFont& font,
                                   int pixelSize, const QColor& color, double angle) {
    // Empty text returns before any font or colour record is made.
    if (text.isEmpty()) return;
    SelectFont(font, pixelSize, angle);
    // FTextColor starts invalid, so the first text with a valid colour always sets it.
    if (color != FTextColor) {
        Append(TextColorRecord(ColorRef(color)));
        FTextColor = color;
    }
    TextRecord(baseline, text, font, pixelSize);
}

} // namespace qm
