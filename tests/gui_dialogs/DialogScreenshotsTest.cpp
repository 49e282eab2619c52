/*
 * Builds each dialog through its screenshot factory, checks its window title, shows it and grabs
 * it into a pixmap that must not be null. Each data row names its factory by that factory's index
 * in the Makers table.
 */
#include "gui/screenshots/DialogScreenshots.h"

#include <QPixmap>
#include <QTest>

using namespace qm;

// Each dialog builds with its sample content and draws a picture (`make screenshots` writes
// them from the program itself).
class DialogScreenshotsTest : public QObject {
    Q_OBJECT

    using MakeWindow = std::unique_ptr<QWidget> (*)();
    // The rows of drawsEveryDialog_data refer to these entries by position, so the order here and
    // the indices there must change together. The unary plus turns each capture-less lambda into a
    // plain function pointer so that it fits the array.
    static constexpr MakeWindow Makers[] = {
        &MakeSaveFormForScreenshot,
        &MakeTipsFormForScreenshot,
        &MakeAboutFormForScreenshot,
        &MakeCustomLevelFormForScreenshot,
        &MakeCalculateHashFormForScreenshot,
        +[] { return MakeDuplicatesSelectFormForScreenshot(false); },
        +[] { return MakeDuplicatesSelectFormForScreenshot(true); },
    };

  private slots:
    void drawsEveryDialog_data() {
        QTest::addColumn<int>("maker");
        QTest::addColumn<QString>("title");
        QTest::addRow("SaveForm") << 0 << "Save Exploration";
        QTest::addRow("TipsForm") << 1 << "Quarrymapper Tip of the Day";
        QTest::addRow("InitForm") << 2 << "About";
        QTest::addRow("CustomLevelForm") << 3 << "Custom Level";
        QTest::addRow("CalculateHashForm") << 4 << "Calculate Hash/Checksum";
        QTest::addRow("DuplicatesSelectForm") << 5 << "Find Duplicates";
        QTest::addRow("DuplicatesSelectFormNoContent") << 6 << "Find Duplicates";
    }

    void drawsEveryDialog() {
        QFETCH(int, maker);
        QFETCH(QString, title);
        const std::unique_ptr<QWidget> window = Makers[maker]();
        QCOMPARE(window->windowTitle(), title);
        // The window is shown first, as a user would see it, before its picture is taken.
        window->show();
        const QPixmap picture = window->grab();
        QVERIFY(!picture.isNull());
    }
};

QM_TEST_MAIN(DialogScreenshotsTest)
#include "DialogScreenshotsTest.moc"
