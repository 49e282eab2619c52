// The record writers behind the metafile paint engine: one for enhanced metafiles (EMF) and
// one for Windows metafiles (WMF, with its placeable header), both emitting their records
// through libUEMF. Coordinates are device pixels; the recorder selects pens, brushes and fonts
// only when they change and keeps the object table small by deleting what it replaces.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QPolygon>
#include <QSize>
#include <QString>

#include <memory>

namespace qm {

class TMetafileRecorder {
  public:
    virtual ~TMetafileRecorder() = default;

    // Pens: width 0 draws one pixel wide; an invalid colour draws no outline.
    virtual void SetPen(const QColor& color, int width) = 0;
    // Brushes: an invalid colour fills nothing.
    virtual void SetBrush(const QColor& color) = 0;
    virtual void Polygon(const QPolygon& points) = 0;
    virtual void Polyline(const QPolygon& points) = 0;
    // Text written from its baseline start, turned counter-clockwise by angle degrees.
    virtual void Text(const QPoint& baseline, const QString& text, const QFont& font, int pixelSize,
                      const QColor& color, double angle) = 0;
    // The finished file; no more records after it.
    virtual QByteArray Finish() = 0;
};

// width and height in pixels at dpi pixels per inch.
std::unique_ptr<TMetafileRecorder> MakeEmfRecorder(QSize size, int dpi);
std::unique_ptr<TMetafileRecorder> MakeWmfRecorder(QSize size, int dpi);

} // namespace qm
