// The percentage cells of the lists: a bar that reads at a glance (saturated, no heavy frame,
// never thinner than a few pixels when not zero) with its number still legible over it.
#include "gui/list/ListCellDelegate.h"
#include "gui/list/ItemListRoles.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

using namespace qm;

namespace {

constexpr int kWidth = 104;
constexpr int kHeight = 18;

// The cell painted alone, in the default skin's colours.
QImage PaintCell(double percent, const QString& text) {
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), percent, kPercentRole);
    model.setData(model.index(0, 0), text, Qt::DisplayRole);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, kWidth, kHeight);
    option.palette.setColor(QPalette::Base, Qt::white);
    option.palette.setColor(QPalette::Midlight, QColor(0xDD, 0xE3, 0xEA));
    option.palette.setColor(QPalette::Highlight, QColor(0x2F, 0x6F, 0xB0));
    option.palette.setColor(QPalette::HighlightedText, Qt::white);
    option.palette.setColor(QPalette::Text, Qt::black);
    QPainter painter(&image);
    TListCellDelegate().paint(&painter, option, model.index(0, 0));
    return image;
}

// Columns on the middle line whose colour is saturated: the bar's width.
int SaturatedColumns(const QImage& image) {
    int columns = 0;
    for (int x = 0; x < image.width(); ++x)
        if (QColor(image.pixel(x, 3)).hsvSaturationF() > 0.5) ++columns;
    return columns;
}

} // namespace

class ListCellDelegateTest : public QObject {
    Q_OBJECT

  private slots:
    void barsReadAtAGlance_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("nothing") << 0.0 << 0 << 0;
        QTest::newRow("a tenth of a percent")
            << 0.1 << TListCellDelegate::kMinimumBar << TListCellDelegate::kMinimumBar;
        QTest::newRow("4.7 percent") << 4.7 << 4 << 6;
        QTest::newRow("half") << 50.0 << 49 << 51;
        QTest::newRow("all") << 100.0 << 100 << 100;
        QTest::newRow("more than all") << 250.0 << 100 << 100;
    }
    void barsReadAtAGlance() {
        QFETCH(double, percent);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        const QImage cell = PaintCell(percent, QString());
        const int bar = SaturatedColumns(cell);
        QVERIFY2(bar >= minimum && bar <= maximum, qPrintable(QString::number(bar)));
        // No frame: the cell's edges are as light as the cell.
        for (const QPoint edge : {QPoint(0, kHeight / 2), QPoint(kWidth - 1, kHeight / 2),
                                  QPoint(kWidth / 2, 0), QPoint(kWidth / 2, kHeight - 1)})
            QVERIFY2(QColor(cell.pixel(edge)).lightnessF() > 0.8,
                     qPrintable(QString("%1,%2").arg(edge.x()).arg(edge.y())));
    }

    // The number shows light on the bar and dark beside it.
    void numberIsLegibleOnAndBesideTheBar() {
        const QImage cell = PaintCell(50.0, QStringLiteral("50.0 %"));
        bool lightOnBar = false;
        bool darkBeside = false;
        for (int y = 3; y < kHeight - 3; ++y) // inside the track
            for (int x = 3; x < kWidth - 3; ++x) {
                const QColor colour(cell.pixel(x, y));
                if (x < kWidth / 2 - 2 && colour.lightnessF() > 0.9) lightOnBar = true;
                if (x > kWidth / 2 + 2 && colour.lightnessF() < 0.3) darkBeside = true;
            }
        QVERIFY(lightOnBar);
        QVERIFY(darkBeside);
    }
};

QM_TEST_MAIN(ListCellDelegateTest)
#include "ListCellDelegateTest.moc"
