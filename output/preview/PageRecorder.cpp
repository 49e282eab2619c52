/*
 * Records a QPainter's drawing as one page of the display list. TPageRecorder is the paint device:
 * it reports its size and resolution in page units through metric and hands QPainter an Engine.
 * Engine writes the header when it is made, then one operation code with its operands for each
 * state change and primitive into an in-memory buffer, and the End code when the painter ends.
 * Page returns the bytes written so far, so the page is complete only after end has run.
 */
#include "output/preview/PageRecorder.h"

#include "output/preview/DisplayList.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QTextItem>

namespace qm {

// Records every operation as it comes. It claims every feature, so that QPainter hands it the
// primitives themselves (text as text, transforms as transforms) instead of emulating them.
class TPageRecorder::Engine : public QPaintEngine {
  public:
    // The header's order (magic, version, width, height, units per inch) is the order in which
    // ReplayPage reads it back.
    Engine(int width, int height, int unitsPerInch)
        : QPaintEngine(QPaintEngine::AllFeatures), FUnitsPerInch(unitsPerInch) {
        FBuffer.open(QIODevice::WriteOnly);
        FOut.setDevice(&FBuffer);
        FOut.setVersion(PageStreamVersion);
        FOut << PageMagic << PageVersion << qint32(width) << qint32(height) << qint32(unitsPerInch);
    }

    QByteArray Page() const { return FBuffer.data(); }

    bool begin(QPaintDevice*) override { return true; }
    // End is the last code of a page; replay stops on it.
    bool end() override {
        Op(TPageOp::End);
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    // Each dirty part of the state becomes its own operation, written in the order below. The font
    // is not written here; it goes out with the text that uses it.
    void updateState(const QPaintEngineState& state) override {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen) Op(TPageOp::Pen) << state.pen();
        if (flags & DirtyBrush) Op(TPageOp::Brush) << state.brush();
        if (flags & DirtyBrushOrigin) Op(TPageOp::BrushOrigin) << state.brushOrigin();
        if (flags & DirtyBackground) Op(TPageOp::Background) << state.backgroundBrush();
        if (flags & DirtyBackgroundMode) Op(TPageOp::BackgroundMode) << qint32(state.backgroundMode());
        // The transform comes before the clip: a clip is set under the transform of its moment.
        if (flags & DirtyTransform) Op(TPageOp::Transform) << state.transform();
        if (flags & DirtyClipEnabled) Op(TPageOp::ClipEnabled) << state.isClipEnabled();
        if (flags & DirtyClipRegion)
            Op(TPageOp::ClipRegion) << qint32(state.clipOperation()) << state.clipRegion();
        if (flags & DirtyClipPath) Op(TPageOp::ClipPath) << qint32(state.clipOperation()) << state.clipPath();
        if (flags & DirtyHints) Op(TPageOp::Hints) << qint32(state.renderHints());
        if (flags & DirtyCompositionMode) Op(TPageOp::Composition) << qint32(state.compositionMode());
        if (flags & DirtyOpacity) Op(TPageOp::Opacity) << state.opacity();
    }

    void drawRects(const QRectF* rects, int count) override { Many(TPageOp::Rects, rects, count); }
    void drawLines(const QLineF* lines, int count) override { Many(TPageOp::Lines, lines, count); }
    void drawPoints(const QPointF* points, int count) override { Many(TPageOp::Points, points, count); }
    void drawEllipse(const QRectF& rect) override { Op(TPageOp::Ellipse) << rect; }
    void drawPath(const QPainterPath& path) override { Op(TPageOp::Path) << path; }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        // The points are copied into a QPolygonF so that the polygon streams as one value, read
        // back in one piece by the replay.
        Op(TPageOp::Polygon) << qint32(mode) << QPolygonF(QList<QPointF>(points, points + count));
    }

    void drawTextItem(const QPointF& position, const QTextItem& item) override {
        // The font goes out before the text, so the replay has set it by the time it draws this
        // text.
        RecordFont(item.font());
        Op(TPageOp::Text) << position << item.text();
    }

    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override {
        // Pixmaps are stored as images, since the replay reads back an image for both Image and
        // Tiled.
        drawImage(target, pixmap.toImage(), source, Qt::AutoColor);
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        Op(TPageOp::Image) << target << image << source << qint32(flags);
    }
    void drawTiledPixmap(const QRectF& target, const QPixmap& pixmap, const QPointF& offset) override {
        Op(TPageOp::Tiled) << target << pixmap.toImage() << offset;
    }

  private:
    // Writes only the code and returns the stream, so the caller's operands follow straight after
    // it.
    QDataStream& Op(TPageOp op) {
        FOut << quint8(op);
        return FOut;
    }

    // The count goes first so that the replay knows how many items to read.
    template <typename T> void Many(TPageOp op, const T* items, int count) {
        Op(op) << qint32(count);
        for (int i = 0; i < count; ++i)
            FOut << items[i];
    }

    // A font is written when it changes, with its size in page units, since a replay device
    // converts point sizes at its own resolution.
    void RecordFont(const QFont& font) {
        if (FHasFont && font == FFont) return;
        FFont = font;
        FHasFont = true;
        // A pixel size is already in page units; a point size is converted at the page's units per
        // inch. Example: 12 pt at 254 units per inch gives 12 × 254 / 72 ≈ 42.33 units.
        const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * FUnitsPerInch / 72.0;
        Op(TPageOp::Font) << font << double(size);
    }

    int FUnitsPerInch;
    QBuffer FBuffer;
    QDataStream FOut;
    QFont FFont;
    bool FHasFont = false;
};

// FWidth, FHeight and FUnitsPerInch are declared before FEngine, so the engine is built from the
// values already clamped to at least 1.
TPageRecorder::TPageRecorder(int width, int height, int unitsPerInch)
    : FWidth(qMax(1, width)), FHeight(qMax(1, height)), FUnitsPerInch(qMax(1, unitsPerInch)),
      FEngine(std::make_unique<Engine>(FWidth, FHeight, FUnitsPerInch)) {}

TPageRecorder::~TPageRecorder() = default;

QPaintEngine* TPageRecorder::paintEngine() const {
    return FEngine.get();
}

QByteArray TPageRecorder::Page() const {
    return FEngine->Page();
}

// Dots per inch equal the units per inch, so QPainter converts point sizes into page units.
int TPageRecorder::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return FWidth;
    case PdmHeight:
        return FHeight;
    case PdmWidthMM:
        // The physical size in millimetres: units ÷ units per inch × 25.4, in integers. Example:
        // 2100 units at 254 per inch give 2100 × 254 / 2540 = 210 mm.
        return FWidth * 254 / (FUnitsPerInch * 10);
    case PdmHeightMM:
        return FHeight * 254 / (FUnitsPerInch * 10);
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return FUnitsPerInch;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        // The ratio 1 in the scaled integer form that QPaintDevice defines.
        return int(devicePixelRatioFScale());
    }
    return 0;
}

} // namespace qm
