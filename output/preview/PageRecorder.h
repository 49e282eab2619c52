// A paint device that records what a QPainter draws on it as one page of our display list
// (DisplayList.h). Its coordinates are page units with (0, 0) at the paper's top-left corner,
// and its resolution is the units per inch, so that a painter's font metrics on it measure in
// page units and a point-sized font takes the size it has on paper.
#pragma once

#include <QByteArray>
#include <QPaintDevice>

#include <memory>

namespace qm {

class TPageRecorder : public QPaintDevice {
  public:
    // width and height in page units; unitsPerInch at least 1.
    TPageRecorder(int width, int height, int unitsPerInch);
    ~TPageRecorder() override;

    QPaintEngine* paintEngine() const override;
    // The page recorded so far (complete once the painter on it has ended).
    QByteArray Page() const;

  protected:
    int metric(PaintDeviceMetric metric) const override;

  private:
    class Engine;
    int FWidth;
    int FHeight;
    int FUnitsPerInch;
    std::unique_ptr<Engine> FEngine;
};

} // namespace qm
