// The window programs' icon: each edition has its own, drawn when the desktop has none, and
// once given to the application every window shows it.
#include "core/ui/ProgramIcon.h"
#include "EditionScope.h"

#include <QApplication>
#include <QDialog>
#include <QStyle>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

QImage ImageOf(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class ProgramIconTest : public QObject {
    Q_OBJECT

  private slots:
    void eachEditionHasItsOwnPicture() {
        const QImage main = ImageOf(ProgramIcon(false)), viewer = ImageOf(ProgramIcon(true));
        const QImage disk = ImageOf(QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon));
        QCOMPARE(main.size(), QSize(32, 32));
        QVERIFY(main != viewer);
        QVERIFY(main != disk && viewer != disk);
        // Drawn, not blank: the corner stays clear, the middle is the disk's colour or a block's.
        QCOMPARE(qAlpha(main.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(main.pixel(16, 16)), 255);
    }

    void everyWindowShowsTheRunningEditionsIcon_data() {
        QTest::addColumn<bool>("viewer");
        QTest::newRow("main program") << false;
        QTest::newRow("viewer") << true;
    }

    void everyWindowShowsTheRunningEditionsIcon() {
        QFETCH(bool, viewer);
        EditionScope edition(viewer);
        SetProgramWindowIcon();
        QDialog dialog;
        QCOMPARE(ImageOf(dialog.windowIcon()), ImageOf(ProgramIcon(viewer)));
        QApplication::setWindowIcon(QIcon());
    }
};

QM_TEST_MAIN(ProgramIconTest)
#include "ProgramIconTest.moc"
