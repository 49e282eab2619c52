// The paint engine of TMetafileDevice: turns QPainter calls into the records of a
// TMetafileRecorder (polygons in device pixels, texts from their baseline).
#pragma once

#include "output/chart/MetafileRecorder.h"

#include <QBrush>
#include <QPaintEngine>
#include <QPen>
#include <QTransform>

#include <memory>

namespace qm {

// Owns the recorder it is built with, so each engine writes one metafile whose bytes are returned
// by Data.
class TMetafilePaintEngine final : public QPaintEngine {
  public:
    explicit TMetafilePaintEngine(std::unique_ptr<TMetafileRecorder> recorder);
    ~TMetafilePaintEngine() override;

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override;
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override;
    // QPaintEngine::User is the type Qt sets aside for engines that are not its own.
    Type type() const override { return User; }

    // A reference to the engine's own byte array, valid only while the engine lives.
    const QByteArray& Data() const { return FData; }

  private:
    void Fill(const QPolygonF& logical);
    void Outline(const QPolygonF& logical, bool closed);
    void FillGradient(const QPolygonF& logical, const QGradient& gradient);

    std::unique_ptr<TMetafileRecorder> FRecorder;
    QByteArray FData;
    // The pen, brush, font and transform kept between draw calls; QPainter reports their changes
    // through updateState.
    QPen FPen;
    QBrush FBrush;
    QFont FFont;
    QTransform FTransform;
};

} // namespace qm
