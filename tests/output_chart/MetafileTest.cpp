/*
 * Exports charts as EMF and WMF files and reads the bytes back through MetafileReader. The tests
 * check header fields, record sizes, handle counts and embedded text. One test paints a gradient
 * straight onto a TMetafileDevice and checks that it is written as solid-colour brushes. The last
 * test, when soffice is installed, converts both formats to PNG and looks for the points' colours.
 */
#include "MetafileReader.h"

#include "Patience.h"
#include "output/chart/Chart.h"
#include "output/chart/MetafileDevice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace qm;
using namespace qm::test;

namespace {

const QSize kSize(500, 340);

// The accented title checks that non-ASCII text reaches both text record kinds. The huge value
// checks that labels survive a value a double cannot hold.
void SampleChart(TChart& chart, TChartSeriesKind kind) {
    chart.Title = QStringList{QStringLiteral("File Size Distribution of"), QStringLiteral("/data/caf\u00e9")};
    chart.BottomAxisTitle = QStringLiteral("Number of files");
    chart.LeftAxisTitle = QStringLiteral("Left title");
    chart.View3D = true;
    TChartSeries& series = chart.AddSeries(kind);
    series.BarStyle = TBarStyle::Gradient;
    series.MarkStyle = TMarkStyle::Label;
    series.Add(9007199254740993, QStringLiteral("huge"), QColor(0xFF, 0x80, 0x80));
    series.Add(5, QStringLiteral("tiny"), QColor(0x80, 0x80, 0xFF));
}

size_t CountType(const std::vector<TMetaRecord>& records, uint32_t type) {
    size_t n = 0;
    for (const TMetaRecord& r : records)
        n += r.Type == type;
    return n;
}

} // namespace

TEST(Metafile, EmfHasHeaderFirstEofLastAndConsistentCounts) {
    for (auto kind :
         {TChartSeriesKind::HorizontalBar, TChartSeriesKind::VerticalBar, TChartSeriesKind::Pie}) {
        TChart chart;
        SampleChart(chart, kind);
        const QByteArray emf = ChartMetafile(chart, kSize, TMetafileFormat::Emf);
        std::vector<TMetaRecord> records;
        // Fails if any record size breaks the chain to the end of the file, so later checks walk
        // whole records.
        ASSERT_TRUE(ReadEmfRecords(emf, records));
        ASSERT_GE(records.size(), 3u);
        EXPECT_EQ(records.front().Type, 1u);  // EMR_HEADER
        EXPECT_EQ(records.back().Type, 14u);  // EMR_EOF
        EXPECT_EQ(U32(emf, 40), 0x464D4520u); // " EMF"
        // The header's size and record count must match the bytes written and the records read
        // back.
        EXPECT_EQ(U32(emf, 48), uint32_t(emf.size()));
        EXPECT_EQ(U32(emf, 52), uint32_t(records.size()));
        // Bounds are the picture in pixels.
        EXPECT_EQ(U32(emf, 16), uint32_t(kSize.width() - 1));
        EXPECT_EQ(U32(emf, 20), uint32_t(kSize.height() - 1));
        EXPECT_GT(CountType(records, 86), 10u); // EMR_POLYGON16
        // Every selected object was created, and the header has room for every handle.
        const uint16_t handles = U16(emf, 56);
        for (const TMetaRecord& r : records) {
            // Handles with the top bit set are skipped; every other selected handle must be below
            // the count in the header.
            if (r.Type == 37 && !(U32(r.Bytes, 8) & 0x80000000u)) {
                EXPECT_LT(U32(r.Bytes, 8), handles);
            }
        }
        const QString texts = EmfTexts(records);
        EXPECT_TRUE(texts.contains(QStringLiteral("File Size Distribution of"))) << texts.toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("/data/caf\u00e9")));
        EXPECT_TRUE(texts.contains(QStringLiteral("huge")));
    }
}

TEST(Metafile, WmfHasAPlaceableHeaderAndConsistentSizes) {
    TChart chart;
    SampleChart(chart, TChartSeriesKind::HorizontalBar);
    const QByteArray wmf = ChartMetafile(chart, kSize, TMetafileFormat::Wmf);
    ASSERT_GT(wmf.size(), 40);
    EXPECT_EQ(U32(wmf, 0), 0x9AC6CDD7u);
    // The placeable header's checksum is the XOR of its first ten words.
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= U16(wmf, i * 2);
    EXPECT_EQ(U16(wmf, 20), sum);
    const uint16_t unitsPerInch = U16(wmf, 14);
    // Pixels are taken as 1/96 inch; at 1440 units per inch, 500 pixels would span 500 × 1440 / 96
    // = 7500 units.
    EXPECT_EQ(int(U16(wmf, 10)) - int(U16(wmf, 6)), kSize.width() * unitsPerInch / 96);
    std::vector<TMetaRecord> records;
    ASSERT_TRUE(ReadWmfRecords(wmf, records));
    EXPECT_EQ(records.back().Type, 0u); // EOF
    // The standard header's size field counts words and leaves out the 22-byte placeable header.
    EXPECT_EQ(U32(wmf, 22 + 6) * 2, uint32_t(wmf.size() - 22));
    uint32_t largest = 0;
    for (const TMetaRecord& r : records)
        largest = std::max(largest, uint32_t(r.Bytes.size() / 2));
    // Each record's byte count halved gives words, and the header must hold the largest.
    EXPECT_EQ(U32(wmf, 22 + 12), largest);
    EXPECT_GT(CountType(records, 0x0324), 10u); // META_POLYGON
    const QString texts = WmfTexts(records);
    EXPECT_TRUE(texts.contains(QStringLiteral("File Size Distribution of"))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("/data/caf\u00e9")));
}

TEST(Metafile, GradientsBecomeBandsOfSolidColour) {
    TMetafileDevice device(TMetafileFormat::Emf, QSize(100, 100));
    {
        // The painter is scoped so that it ends, and the device finishes its data, before Data is
        // read.
        QPainter painter(&device);
        QLinearGradient gradient(0, 0, 0, 100);
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, Qt::black);
        painter.fillRect(QRectF(0, 0, 100, 100), gradient);
    }
    std::vector<TMetaRecord> records;
    ASSERT_TRUE(ReadEmfRecords(device.Data(), records));
    // One brush per band, from white to black.
    std::vector<uint32_t> colours;
    for (const TMetaRecord& r : records)
        if (r.Type == 39 && U32(r.Bytes, 12) == 0)
            colours.push_back(U32(r.Bytes, 16)); // EMR_CREATEBRUSHINDIRECT
    ASSERT_GE(colours.size(), 10u);
    EXPECT_GT(colours.front() & 0xFF, 0xE0u);
    EXPECT_LT(colours.back() & 0xFF, 0x20u);
}

// The files must be pictures other programs draw: LibreOffice turns each into a PNG that is
// not blank and holds the chart's colours.
TEST(Metafile, LibreOfficeDrawsBothFormats) {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The test depends on an external converter, so it skips rather than fails when soffice is
    // missing.
    if (office.isEmpty()) GTEST_SKIP() << "soffice is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TChart chart;
    SampleChart(chart, TChartSeriesKind::HorizontalBar);
    // Plain rectangles give solid bars, so exact colours can be found in the PNG.
    chart.Series(0).BarStyle = TBarStyle::Rectangle;
    for (auto [format, name] :
         {std::pair{TMetafileFormat::Emf, "chart-emf.emf"}, {TMetafileFormat::Wmf, "chart-wmf.wmf"}}) {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ChartMetafile(chart, kSize, format));
        file.close();
        QProcess process;
        // A profile inside the temporary directory keeps the conversion apart from any user's own
        // setup.
        process.start(
            office,
            {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
             QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("png"),
             QStringLiteral("--outdir"), dir.path(), file.fileName()});
        ASSERT_TRUE(process.waitForFinished(PatientMs(5 * 60 * 1000)))
            << "soffice did not finish converting " << name;
        // The converter names its output after the input's base name, with a .png ending.
        const QImage png(dir.filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".png")));
        ASSERT_FALSE(png.isNull()) << "no PNG from " << name << ": "
                                   << process.readAllStandardError().toStdString();
        int pink = 0, blue = 0;
        // Only every other pixel in each direction is sampled, so the counts cover about a quarter
        // of the image.
        for (int y = 0; y < png.height(); y += 2)
            for (int x = 0; x < png.width(); x += 2) {
                const QRgb p = png.pixel(x, y) & 0xFFFFFF;
                // Only exact matches count, so anti-aliased edges of the pink and blue points are
                // left out.
                pink += p == 0xFF8080;
                blue += p == 0x8080FF;
            }
        EXPECT_GT(pink, 100) << name;
        EXPECT_GT(blue, 4) << name; // the tiny bar and its legend box
    }
}
