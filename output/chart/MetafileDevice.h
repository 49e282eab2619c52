// A paint device that records what a QPainter draws as an enhanced metafile (EMF) or a Windows
// metafile (WMF): fills and outlines become polygon records, texts become text records, and
// gradients become bands of solid colour, since neither format knows gradients. Clipping and
// pictures are not recorded; the chart draws neither.
#pragma once

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>

#include <memory>

namespace qm {

class TChart;
class TMetafilePaintEngine;

enum class TMetafileFormat : uint8_t { Emf, Wmf };

class TMetafileDevice : public QPaintDevice {
  public:
    // size in pixels at dpi pixels per inch.
    TMetafileDevice(TMetafileFormat format, QSize size, int dpi = 96);
    ~TMetafileDevice() override;

    QPaintEngine* paintEngine() const override;
    // The finished file once the painter has ended; empty before.
    QByteArray Data() const;

  protected:
    int metric(PaintDeviceMetric metric) const override;

  private:
    QSize FSize;
    int FDpi;
    std::unique_ptr<TMetafilePaintEngine> FEngine;
};

// The chart drawn at size pixels as a metafile file's bytes.
QByteArray ChartMetafile(const TChart& chart, QSize size, TMetafileFormat format);

} // namespace qm
