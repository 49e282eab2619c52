// The chart as files and clipboard data: a bitmap (BMP), an enhanced metafile (EMF) or a
// Windows metafile (WMF) of the chart drawn at a size in pixels. Every clipboard copy also
// carries a PNG so that programs that know none of the Windows formats can paste it.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class QMimeData;

namespace qm {

class TChart;

enum class TChartFormat : uint8_t { Bitmap, Emf, Wmf };

// The chart at size, drawn scale times finer (a printer's picture).
QImage ChartImage(const TChart& chart, QSize size, int scale = 1);
// The file's bytes; empty when the chart cannot be drawn.
QByteArray ChartFileData(const TChart& chart, QSize size, TChartFormat format);
// Writes the file (an existing one is replaced); false with the reason in error.
bool SaveChartFile(const TChart& chart, QSize size, TChartFormat format, const QString& path, QString& error);
// image/bmp, image/x-emf or image/x-wmf by the format, plus image/png.
std::unique_ptr<QMimeData> ChartMimeData(const TChart& chart, QSize size, TChartFormat format);

} // namespace qm
