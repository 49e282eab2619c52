/*
 * Turns a chart into image bytes. ChartImage paints it on a white raster image. ChartFileData
 * encodes that image as BMP, or asks ChartMetafile for EMF or WMF bytes. SaveChartFile and
 * ChartMimeData carry those bytes to a file or to clipboard data, treating an empty byte array as
 * failure throughout.
 */
#include "output/chart/ChartExport.h"

#include "output/chart/Chart.h"
#include "output/chart/MetafileDevice.h"
#include "platform/writes/FileReplacement.h"

#include <QBuffer>
#include <QFile>
#include <QMimeData>
#include <QPainter>

namespace qm {

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding gives an empty array, which callers take as failure.
    if (!image.save(&buffer, format)) return {};
    return bytes;
}

} // namespace

QImage ChartImage(const TChart& chart, QSize size, int scale) {
    QImage image(size * scale, QImage::Format_RGB32);
    // A size that cannot be allocated gives a null image, returned as is.
    if (image.isNull()) return image;
    image.fill(Qt::white);
    QPainter painter(&image);
    // Laid out in size's coordinates but drawn scale times larger, e.g. 400 x 300 at scale 3 gives
    // a 1200 x 900 image.
    painter.scale(scale, scale);
    chart.Draw(painter, QRectF(QPointF(0, 0), size));
    return image;
}

QByteArray ChartFileData(const TChart& chart, QSize size, TChartFormat format) {
    switch (format) {
    case TChartFormat::Bitmap:
        return Encoded(ChartImage(chart, size), "BMP");
    case TChartFormat::Emf:
        return ChartMetafile(chart, size, TMetafileFormat::Emf);
    case TChartFormat::Wmf:
        // Wmf, and any value outside the three, falls through to WMF below.
        break;
    }
    return ChartMetafile(chart, size, TMetafileFormat::Wmf);
}

bool SaveChartFile(const TChart& chart, QSize size, TChartFormat format, const QString& path,
                   QString& error) {
    const QByteArray data = ChartFileData(chart, size, format);
    if (data.isEmpty()) {
        error = QStringLiteral("The chart could not be drawn.");
        return false;
    }
    TFileReplacement file(QFile::encodeName(path).toStdString());
    // The steps stop at the first that fails, whose reason file.Reason gives.
    if (file.Open() && file.Write(data.constData(), static_cast<size_t>(data.size())) && file.Commit())
        return true;
    error = file.Reason();
    return false;
}

std::unique_ptr<QMimeData> ChartMimeData(const TChart& chart, QSize size, TChartFormat format) {
    // Indexed by the enum's value, so this order must follow Bitmap, Emf, Wmf.
    static const char* const types[] = {"image/bmp", "image/x-emf", "image/x-wmf"};
    auto data = std::make_unique<QMimeData>();
    const QByteArray bytes = ChartFileData(chart, size, format);
    const QByteArray png = Encoded(ChartImage(chart, size), "PNG");
    // Nothing is returned unless both the chosen format and the PNG could be made.
    if (bytes.isEmpty() || png.isEmpty()) return nullptr;
    data->setData(QString::fromLatin1(types[static_cast<int>(format)]), bytes);
    data->setData(QStringLiteral("image/png"), png);
    return data;
}

} // namespace qm
