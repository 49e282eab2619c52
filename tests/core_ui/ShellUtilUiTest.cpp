#include "core/ui/ShellUtilUi.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace qm;

class ShellUtilUiTest : public QObject {
    Q_OBJECT

    static QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

  private slots:
    void centresOverTheOwner() {
        const QRect area = Area();
        QWidget owner;
        owner.setGeometry(area.x() + 100, area.y() + 50, 500, 400);
        QWidget child(&owner); // any widget of the owner's window will do
        QDialog form;
        form.resize(300, 201);
        TShellUtilUi::CenterForm(&form, &child);
        QCOMPARE(form.pos(), QPoint(area.x() + 100 + 100, area.y() + 50 + 99));
    }

    void keepsTheFormOnTheScreen_data() {
        QTest::addColumn<QRect>("owner"); // relative to the available area
        QTest::addColumn<QPoint>("expected");
        const QRect area = Area();
        const int right = area.width() - 400, bottom = area.height() - 200;
        // A 400 x 200 dialog: against the right edge, the bottom edge, the left and top edges.
        QTest::newRow("near the right edge")
            << QRect(area.width() - 300, 100, 600, 300) << QPoint(right, 150);
        QTest::newRow("near the bottom edge")
            << QRect(100, area.height() - 100, 600, 300) << QPoint(200, bottom);
        QTest::newRow("off the left and top") << QRect(-500, -400, 600, 300) << QPoint(0, 0);
    }

    void keepsTheFormOnTheScreen() {
        QFETCH(QRect, owner);
        QFETCH(QPoint, expected);
        const QRect area = Area();
        QWidget ownerWindow;
        ownerWindow.setGeometry(owner.translated(area.topLeft()));
        QDialog form;
        form.resize(400, 200);
        TShellUtilUi::CenterForm(&form, &ownerWindow);
        QCOMPARE(form.pos(), expected + area.topLeft());
    }

    void rightEdgeTouchesTheScreensEdge() {
        const QRect area = Area();
        QWidget owner;
        owner.setGeometry(area.right() - 350, area.y() + 100, 640, 480);
        QDialog form;
        form.resize(400, 300);
        TShellUtilUi::CenterForm(&form, &owner);
        QCOMPARE(form.frameGeometry().right(), area.right());
        QCOMPARE(form.y(), area.y() + 100 + 90);
    }

    void withoutOwnerCentresOnTheScreen() {
        const QRect area = Area();
        QDialog form;
        form.resize(400, 200);
        TShellUtilUi::CenterForm(&form, nullptr);
        QCOMPARE(form.pos(), area.topLeft() + QPoint((area.width() - 400) / 2, (area.height() - 200) / 2));
    }
};

QTEST_MAIN(ShellUtilUiTest)
#include "ShellUtilUiTest.moc"
