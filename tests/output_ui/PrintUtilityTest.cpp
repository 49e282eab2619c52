// The printouts' text-in-box routine at the edge of fitting: a text exactly as wide as its box
// prints whole in every alignment, and one a unit wider loses the side where it would be cut
// (the start of a right-aligned text, the end of the others).
#include "output/ui/PrintUtility.h"
#include "PageRecorder.h"

#include <QFontDatabase>
#include <QtTest>

using namespace qm;

namespace {

// Which part of the text a box shows.
enum class ShownPart { Whole, Start, End };

} // namespace

Q_DECLARE_METATYPE(qm::TBoxAlign)
Q_DECLARE_METATYPE(ShownPart)

class PrintUtilityTest : public QObject {
    Q_OBJECT
  private slots:
    void textAtTheEdgeOfItsBox_data();
    void textAtTheEdgeOfItsBox();
};

void PrintUtilityTest::textAtTheEdgeOfItsBox_data() {
    QTest::addColumn<TBoxAlign>("align");
    QTest::addColumn<int>("spare"); // the box's width less the text's
    QTest::addColumn<ShownPart>("shown");
    QTest::newRow("right, exactly as wide") << TBoxAlign::Right << 0 << ShownPart::Whole;
    QTest::newRow("left, exactly as wide") << TBoxAlign::Left << 0 << ShownPart::Whole;
    QTest::newRow("centred, exactly as wide") << TBoxAlign::Center << 0 << ShownPart::Whole;
    QTest::newRow("right, a unit narrower") << TBoxAlign::Right << -1 << ShownPart::End;
    QTest::newRow("left, a unit narrower") << TBoxAlign::Left << -1 << ShownPart::Start;
    QTest::newRow("centred, a unit narrower") << TBoxAlign::Center << -1 << ShownPart::Start;
}

void PrintUtilityTest::textAtTheEdgeOfItsBox() {
    QFETCH(TBoxAlign, align);
    QFETCH(int, spare);
    QFETCH(ShownPart, shown);
    const QString whole = QStringLiteral("1,234,567,890");
    test::RecordingPage device;
    QPainter canvas(&device);
    QFont font(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    font.setPixelSize(21); // the list's 8-point data font in tenths of a millimetre
    canvas.setFont(font);
    const QFontMetrics metrics = canvas.fontMetrics();
    const QRect box(100, 100, metrics.horizontalAdvance(whole) + spare, metrics.height() + 1);
    PrintTextInBox(canvas, box, whole, align, false);
    canvas.end();

    QCOMPARE(device.Engine.Texts.size(), size_t(1));
    const QString drawn = device.Engine.Texts.front().Text;
    const QString ellipsis(QChar(0x2026));
    switch (shown) {
    case ShownPart::Whole:
        QCOMPARE(drawn, whole);
        break;
    case ShownPart::Start:
        QVERIFY2(drawn.endsWith(ellipsis) && drawn.size() > 1 && whole.startsWith(drawn.chopped(1)),
                 qPrintable(drawn));
        break;
    case ShownPart::End:
        QVERIFY2(drawn.startsWith(ellipsis) && drawn.size() > 1 && whole.endsWith(drawn.mid(1)),
                 qPrintable(drawn));
        break;
    }
    QVERIFY(metrics.horizontalAdvance(drawn) <= box.width());
}

QM_TEST_MAIN(PrintUtilityTest)
#include "PrintUtilityTest.moc"
