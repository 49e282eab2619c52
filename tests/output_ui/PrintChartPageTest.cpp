// The printed chart page: where the picture, the date, the page number and the footer go,
// and the dialog's stored choices.

#include "output/ui/ChartPage.h"
#include "output/ui/PrintChartForm.h"

#include "TempConfigDir.h"

#include "output/chart/Chart.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace qm;
using namespace qm::test;

class PrintChartPageTest : public QObject {
    Q_OBJECT
  private slots:
    // A wide chart on a portrait page fills the width and leaves the rest of the area empty,
    // or sits in its middle when centred; the page number takes the top right corner.
    void pictureKeepsTheChartsProportions() {
        const QRect page(100, 100, 1800, 2600);
        const QSize chart(800, 400);
        const struct {
            TChartPageOptions options;
            QRect picture;
        } cases[] = {
            {{false, false, false}, QRect(100, 100, 1800, 900)},
            {{true, false, false}, QRect(100, 100 + (2600 - 2 * 40 - 900) / 2, 1800, 900)},
            {{false, true, false}, QRect(100, 100 + 30 + 3 + 30 + 3, 1800, 900)},
        };
        for (const auto& c : cases) {
            const TChartPageLayout layout = LayOutChartPage(page, chart, c.options, 30, 200, 150, 20);
            QCOMPARE(layout.Picture, c.picture);
            QCOMPARE(layout.Footer.bottom(), page.bottom() + 1);
            QCOMPARE(layout.PageNumberBox.isEmpty(), !c.options.PageNumber);
            if (c.options.PageNumber) QCOMPARE(layout.PageNumberBox.right(), page.left() + page.width());
        }
        // A tall chart is bounded by the height instead.
        const TChartPageLayout tall =
            LayOutChartPage(QRect(0, 0, 2000, 1000), QSize(300, 600), {}, 30, 0, 0, 20);
        QCOMPARE(tall.Picture.size(), QSize((1000 - 80) * 300 / 600, 1000 - 80));
    }

    // The drawn page shows the picture where the layout puts it and nothing right of it.
    void pageIsDrawnWhereLaidOut() {
        TChart chart;
        chart.GradientVisible = false;
        chart.BackColor = QColor(0x20, 0x40, 0x60);
        QImage image(1000, 1400, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QRect page(50, 50, 900, 1300);
        {
            QPainter painter(&image);
            DrawChartPage(painter, page, chart, QSize(600, 300), {}, QString());
        }
        // The picture fills the width: its middle is the chart's background colour.
        QCOMPARE(image.pixel(500, 50 + 225) & 0xFFFFFF, 0x204060u);
        QCOMPARE(image.pixel(500, 900) & 0xFFFFFF, 0xFFFFFFu);
    }

    // The choices are kept under the program's "Print" key and read back in order.
    void settingsAreKeptAndReadBack() {
        TempConfigDir config;
        QCOMPARE(TPrintChartSettings::Load().Top, 50);
        TPrintChartSettings settings;
        settings.Top = 120;
        settings.Right = 300;
        settings.Options.Center = true;
        settings.Options.Date = true;
        settings.Save();
        const TPrintChartSettings read = TPrintChartSettings::Load();
        QCOMPARE(read.Top, 120);
        QCOMPARE(read.Right, 300);
        QVERIFY(read.Options.Center);
        QVERIFY(read.Options.Date);
        QVERIFY(!read.Options.PageNumber);
        QVERIFY(TempConfigDir::FileBytes(RegistryRoot::CurrentUser).contains("MarginChartTop"));
    }
};

QM_TEST_MAIN(PrintChartPageTest)
#include "PrintChartPageTest.moc"
