/*
 * Builds the search form once for each of its five pages and checks that the shown window stays on
 * the requested tab and can be grabbed.
 */
#include "gui/screenshots/SearchScreenshot.h"

#include <QApplication>
#include <QPixmap>
#include <QTabWidget>
#include <QTest>

using namespace qm;

// Each picture shows its own page, although showing the dialog opens the Name page.
class SearchScreenshotTest : public QObject {
    Q_OBJECT

  private slots:
    void eachPageHasItsPicture() {
        for (int page = 0; page < 5; ++page) {
            const std::unique_ptr<QWidget> window = MakeSearchFormForScreenshot(page);
            window->show();
            // Pending events are processed a few times so that anything queued by show() runs
            // before the tab index is checked.
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            QCOMPARE(window->findChild<QTabWidget*>("PageControl1")->currentIndex(), page);
            QVERIFY(!window->grab().isNull());
        }
    }
};

QM_TEST_MAIN(SearchScreenshotTest)
#include "SearchScreenshotTest.moc"
