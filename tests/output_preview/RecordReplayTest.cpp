/*
 * Records drawing made with a QPainter on a TPageRecorder page measured in hundredths of a
 * millimetre, plays the bytes back with ReplayPage into a target rectangle of an image, and checks
 * the pixels. Record and Replayed wrap this round trip. Blank gives a white image with A4's
 * proportions, and Scaled maps page coordinates to that image's pixels, so expected positions can
 * be worked out. The tests cover where drawing lands at two resolutions, fonts measured in page
 * units, a scene with clips, transforms and saved states compared against drawing directly,
 * staying inside the target and the caller's clip, and cut, damaged, empty or zero-sized input.
 */
#include "output/preview/PageRecorder.h"
#include "output/preview/PageReplay.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

#include <gtest/gtest.h>

namespace qm {
namespace {

// An A4 page in hundredths of a millimetre.
constexpr int PageWidth = 21000;
constexpr int PageHeight = 29700;
// The recorder is given 2540 page units per inch, so 72-point type is 2540 units tall.
constexpr int HiMetricPerInch = 2540;

QByteArray Record(const std::function<void(QPainter&)>& draw) {
    TPageRecorder recorder(PageWidth, PageHeight, HiMetricPerInch);
    QPainter painter(&recorder);
    draw(painter);
    // The painter is ended before Page is read, while it is still alive, so all drawing has
    // reached the recorder.
    painter.end();
    return recorder.Page();
}

QImage Blank(int width) {
    // The height follows A4's ratio: a width of 210 gives 210 × 29700 / 21000 = 297 pixels, with
    // integer division.
    QImage image(width, width * PageHeight / PageWidth, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QImage Replayed(const QByteArray& page, int width) {
    QImage image = Blank(width);
    QPainter painter(&image);
    // The image's whole rect is the target, so the page from (0,0) to (21000,29700) covers the
    // whole image.
    ReplayPage(painter, page, image.rect());
    return image;
}

// The bounding box of the pixels that are not white.
QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QRect Scaled(const QRectF& pageRect, int imageWidth) {
    // The width alone sets the scale: at 210 pixels, 2000 units are 20 pixels. toAlignedRect
    // rounds outward to whole pixels.
    const qreal scale = qreal(imageWidth) / PageWidth;
    return QRectF(pageRect.topLeft() * scale, pageRect.size() * scale).toAlignedRect();
}

TEST(RecordReplay, RectAndTextLandWhereDrawnAtEveryResolution) {
    const QRect box(2000, 3000, 5000, 4000);
    const QPoint baseline(2000, 15000);
    const QString text = QStringLiteral("Mark");
    QRect textBox;
    const QByteArray page = Record([&](QPainter& painter) {
        painter.fillRect(box, Qt::red);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(1000);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(baseline, text);
        textBox = painter.fontMetrics().boundingRect(text).translated(baseline);
    });
    // A pixel size of 1000 is 1000 page units, so "Mark" must measure wider than 1000 if the
    // metrics come from the recorder.
    ASSERT_GT(textBox.width(), 1000) << "font metrics are not in page units";
    for (const int width : {210, 840}) {
        SCOPED_TRACE(width);
        const QImage image = Replayed(page, width);
        const QRect rect = Scaled(box, width);
        // At 210 pixels the box at 2000,3000 sized 5000×4000 maps to 20,30 sized 50×40. The centre
        // is red, 3 pixels outside is white, and 3 pixels inside is still red.
        EXPECT_EQ(image.pixel(rect.center()), qRgb(255, 0, 0));
        EXPECT_EQ(image.pixel(rect.adjusted(-3, -3, 3, 3).topLeft()), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(rect.adjusted(3, 3, -3, -3).bottomRight()), qRgb(255, 0, 0));
        // The text's ink lies in its measured box (a pixel of rounding aside) and fills most of it.
        QImage textOnly = image.copy();
        // The red box is whited out with a 2-pixel margin, so only the text's ink remains.
        QPainter(&textOnly).fillRect(rect.adjusted(-2, -2, 2, 2), Qt::white);
        const QRect ink = InkBounds(textOnly);
        const QRect expected = Scaled(textBox, width).adjusted(-2, -2, 2, 2);
        EXPECT_TRUE(expected.contains(ink))
            << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
        // The ink must span at least 60 % of the expected width, so a stray speck does not pass as
        // the text.
        EXPECT_GT(ink.width(), expected.width() * 6 / 10);
    }
}

TEST(RecordReplay, PointSizedFontsMeasureInPageUnits) {
    TPageRecorder recorder(PageWidth, PageHeight, HiMetricPerInch);
    QPainter painter(&recorder);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(72);
    painter.setFont(font);
    // 72 points are an inch: 2540 hundredths of a millimetre of font size.
    EXPECT_NEAR(QFontInfo(painter.font()).pixelSize(), 2540, 2);
    EXPECT_GT(painter.fontMetrics().height(), 2540);
}

void DrawScene(QPainter& painter) {
    painter.fillRect(QRect(0, 0, PageWidth, PageHeight), QColor(230, 230, 230));
    painter.setClipRect(QRect(1000, 1000, 10000, 10000));
    painter.fillRect(QRect(0, 0, 15000, 4000), Qt::blue); // cut at the clip
    painter.save();
    painter.translate(6000, 6000);
    painter.rotate(30);
    painter.setClipRect(QRect(-2000, -2000, 4000, 4000), Qt::IntersectClip);
    painter.fillRect(QRect(-3000, -3000, 6000, 6000), Qt::green);
    painter.restore();
    painter.setPen(QPen(Qt::red, 200));
    painter.drawLine(0, 0, 20000, 20000); // still clipped after the restore
    // setClipRect with no operation replaces the saved-and-restored clip instead of narrowing it.
    painter.setClipRect(QRect(12000, 12000, 6000, 6000));
    painter.setBrush(Qt::yellow);
    painter.drawEllipse(QRect(11000, 11000, 5000, 5000));
    painter.setClipping(false);
    painter.drawPolygon(QPolygon({QPoint(2000, 20000), QPoint(8000, 20000), QPoint(5000, 26000)}));
    QPainterPath path;
    path.addRect(14000, 22000, 4000, 4000);
    painter.setBrush(Qt::magenta);
    painter.drawPath(path);
    QImage tile(4, 4, QImage::Format_RGB32);
    tile.fill(Qt::darkCyan);
    painter.drawImage(QRect(9000, 22000, 3000, 3000), tile);
}

// The page replayed looks as the scene drawn straight onto the image: clips, transforms, saved
// states and switching the clip off all come back as they were.
TEST(RecordReplay, ReplayMatchesDrawingStraightOntoTheDevice) {
    const int width = 420;
    QImage direct = Blank(width);
    {
        QPainter painter(&direct);
        // The direct image gets the same page-to-pixel scale that replay uses, so the two images
        // should match.
        painter.scale(qreal(width) / PageWidth, qreal(direct.height()) / PageHeight);
        DrawScene(painter);
    }
    const QImage replayed = Replayed(Record(DrawScene), width);
    int differing = 0;
    for (int y = 0; y < direct.height(); ++y)
        for (int x = 0; x < width; ++x)
            differing += direct.pixel(x, y) != replayed.pixel(x, y);
    // Fewer than 0.5 % of the pixels may differ, which leaves room for antialiased edges.
    EXPECT_LT(differing, direct.width() * direct.height() / 200) << differing << " pixels differ";
}

TEST(RecordReplay, NothingLandsOutsideTheTarget) {
    const QByteArray page = Record([](QPainter& painter) {
        painter.fillRect(QRect(-50000, -50000, 200000, 200000), Qt::black);
        painter.setClipRect(QRect(-50000, -50000, 200000, 200000));
        // The first fill is unclipped and the second follows a clip far larger than the page. Both
        // must still stop at the target.
        painter.fillRect(QRect(-50000, -50000, 200000, 200000), Qt::black);
    });
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    ReplayPage(painter, page, QRectF(100, 100, 100, 141));
    painter.end();
    // Both fills reach far beyond the page, yet the ink is exactly the 100×141 target.
    EXPECT_EQ(InkBounds(image), QRect(100, 100, 100, 141));
    // A clip of the caller's own holds too, also against the page's replacing clips.
    image.fill(Qt::white);
    painter.begin(&image);
    // The caller's clip from 250 to 290 must survive, even though the page sets clips of its own
    // that replace one another.
    painter.setClipRect(QRect(250, 250, 40, 40));
    ReplayPage(painter, page, QRectF(200, 200, 200, 200));
    painter.end();
    EXPECT_EQ(InkBounds(image), QRect(250, 250, 40, 40));
}

TEST(RecordReplay, EmptyDamagedOrZeroSizedPagesDrawSafely) {
    const QByteArray page = Record([](QPainter& painter) {
        painter.fillRect(QRect(0, 0, 10000, 10000), Qt::black);
        painter.drawText(QPoint(1000, 20000), QStringLiteral("after"));
        painter.fillRect(QRect(10000, 10000, 10000, 10000), Qt::black);
    });
    const QImage whole = Replayed(page, 210);
    // Cut anywhere, the page draws a part of itself and never more.
    for (int cut = 0; cut < page.size(); cut += 7) {
        const QImage part = Replayed(page.left(cut), 210);
        ASSERT_TRUE(whole.rect().contains(InkBounds(part)) || InkBounds(part).isNull()) << cut;
    }
    QByteArray garbage = page;
    // Every third byte from byte 20 on is inverted. The replay that follows is only required to
    // return.
    for (int i = 20; i < garbage.size(); i += 3)
        garbage[i] = char(0xFF - garbage[i]);
    Replayed(garbage, 210);
    EXPECT_TRUE(InkBounds(Replayed(QByteArray(), 210)).isNull());
    QImage image = Blank(210);
    QPainter painter(&image);
    // Targets with zero width or zero height must draw nothing at all.
    ReplayPage(painter, page, QRectF(10, 10, 0, 100));
    ReplayPage(painter, page, QRectF(10, 10, 100, 0));
    painter.end();
    EXPECT_TRUE(InkBounds(image).isNull());
}

} // namespace
} // namespace qm
