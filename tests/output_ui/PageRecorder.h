// A page canvas for layout tests: a paint device of A4 in tenths of a millimetre whose engine
// records the texts (with where they stand and the clip in force), the filled rectangles
// (with their brush and clip) and the lines drawn on it, in page coordinates.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <vector>

namespace qm::test {

struct DrawnText {
    QString Text;
    QPoint At; // the baseline's start
    bool Clipped = false;
    QRect Clip; // the clip's bounding box while clipped (empty: nothing of the text shows)
};

struct DrawnFill {
    QRect Box;
    QColor Color;
    bool Clipped = false;
    QRect Clip; // as for a text
};

class RecordingEngine : public QPaintEngine {
  public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        QPainter* canvas = painter();
        Texts.push_back({item.text(), p.toPoint(), canvas->hasClipping(),
                         canvas->hasClipping() ? canvas->clipBoundingRect().toAlignedRect() : QRect()});
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i)
            AddFill(rects[i]);
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i)
            AddFill(rects[i].toRect());
    }
    void drawLines(const QLine* lines, int count) override {
        for (int i = 0; i < count; ++i)
            Lines.push_back(lines[i]);
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            Lines.push_back(lines[i].toLine());
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    std::vector<DrawnText> Texts;
    std::vector<DrawnFill> Fills;
    std::vector<QLine> Lines;

  private:
    void AddFill(const QRect& box) {
        QPainter* canvas = painter();
        Fills.push_back({box, canvas->brush().color(), canvas->hasClipping(),
                         canvas->hasClipping() ? canvas->clipBoundingRect().toAlignedRect() : QRect()});
    }
};

class RecordingPage : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &Engine; }
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return 2100;
        case PdmHeight:
            return 2970;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 254;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    void Reset() {
        Engine.Texts.clear();
        Engine.Fills.clear();
        Engine.Lines.clear();
    }
    mutable RecordingEngine Engine;
};

} // namespace qm::test
