/*
 * Ties a QPaintDevice to TMetafilePaintEngine: the device reports size and resolution to QPainter,
 * the engine receives the drawing, and the bytes come out of the engine once painting has ended.
 */
#include "output/chart/MetafileDevice.h"

#include "output/chart/Chart.h"
#include "output/chart/MetafilePaintEngine.h"

#include <QPainter>

namespace qm {

// The recorder for the chosen format goes to the engine, which owns it until end().
TMetafileDevice::TMetafileDevice(TMetafileFormat format, QSize size, int dpi)
    : FSize(size), FDpi(dpi),
      FEngine(std::make_unique<TMetafilePaintEngine>(
          format == TMetafileFormat::Emf ? MakeEmfRecorder(size, dpi) : MakeWmfRecorder(size, dpi))) {}

TMetafileDevice::~TMetafileDevice() = default;

QPaintEngine* TMetafileDevice::paintEngine() const {
    return FEngine.get();
}

QByteArray TMetafileDevice::Data() const {
    return FEngine->Data();
}

int TMetafileDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return FSize.width();
    case PdmHeight:
        return FSize.height();
    case PdmWidthMM:
        // Millimetres are truncated: 960 pixels at 96 dpi give 960 × 254 / 960 = 254.
        return FSize.width() * 254 / (FDpi * 10);
    case PdmHeightMM:
        return FSize.height() * 254 / (FDpi * 10);
    case PdmNumColors:
        return 0xFFFFFF;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return FDpi;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    }
    return 0;
}

QByteArray ChartMetafile(const TChart& chart, QSize size, TMetafileFormat format) {
    TMetafileDevice device(format, size);
    {
        // The painter lives only in this block, so its destructor ends painting and the engine
        // finishes the file before Data is read. An inactive painter means begin failed.
        QPainter painter(&device);
        if (!painter.isActive()) return {};
        chart.Draw(painter, QRectF(QPointF(0, 0), size));
    }
    return device.Data();
}

} // namespace qm
