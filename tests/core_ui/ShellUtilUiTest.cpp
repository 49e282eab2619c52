#include "core/ui/ShellUtilUi.h"
#include "Patience.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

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

    // Dialogs built with a layout and never resized, as the window code makes them: the size
    // that counts is the one they show with, whatever is added between centring and showing,
    // and the whole dialog stays on a screen too small for where its owner would put it.
    void centresTheDialogAsItShows_data() {
        QTest::addColumn<QSize>("content"); // the minimum size of what the dialog holds
        QTest::addColumn<bool>("filledAfterCentring");
        QTest::addColumn<QRect>("owner");  // relative to the available area
        QTest::addColumn<bool>("centred"); // false where the screen's edge must win
        const QRect area = Area();
        QTest::newRow("laid out before centring")
            << QSize(300, 250) << false << QRect(100, 50, 500, 400) << true;
        QTest::newRow("filled after centring") << QSize(300, 250) << true << QRect(100, 50, 500, 400) << true;
        QTest::newRow("owner low on a small screen")
            << QSize(200, area.height() - 60) << false << QRect(50, area.height() - 300, 600, 400) << false;
        QTest::newRow("filled after centring, owner low")
            << QSize(200, area.height() - 60) << true << QRect(50, area.height() - 300, 600, 400) << false;
        QTest::newRow("owner off the right edge")
            << QSize(300, 250) << false << QRect(area.width() - 200, 50, 500, 400) << false;
    }

    void centresTheDialogAsItShows() {
        QFETCH(QSize, content);
        QFETCH(bool, filledAfterCentring);
        QFETCH(QRect, owner);
        QFETCH(bool, centred);
        const QRect area = Area();
        QWidget ownerWindow;
        ownerWindow.setGeometry(owner.translated(area.topLeft()));
        QDialog form(&ownerWindow);
        auto* layout = new QVBoxLayout(&form);
        auto* body = new QWidget;
        body->setMinimumSize(content);
        if (!filledAfterCentring) layout->addWidget(body);
        TShellUtilUi::CenterForm(&form, &ownerWindow);
        if (filledAfterCentring) layout->addWidget(body);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, test::WaitLimitMs()));
        const QRect shown = form.frameGeometry();
        QVERIFY(shown.height() >= content.height());
        QVERIFY2(area.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(shown.x())
                                                      .arg(shown.y())
                                                      .arg(shown.width())
                                                      .arg(shown.height())));
        const QPoint offset = shown.center() - ownerWindow.frameGeometry().center();
        if (centred)
            QVERIFY(offset.manhattanLength() <= 2);
        else
            QVERIFY(offset.manhattanLength() > 2);
    }

    // A window placed by its own code after centring (a stored place) keeps that place.
    void aPlaceChosenAfterCentringStays() {
        const QRect area = Area();
        QWidget owner;
        owner.setGeometry(area.x() + 100, area.y() + 50, 500, 400);
        QDialog form(&owner);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(new QWidget);
        TShellUtilUi::CenterForm(&form, &owner);
        const QPoint stored = area.topLeft() + QPoint(7, 9);
        form.move(stored);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, test::WaitLimitMs()));
        QCOMPARE(form.pos(), stored);
    }

    // A dialog larger than the screen in either direction, or both, shrinks to it where its
    // layout lets it, and keeps the size it had in the other direction.
    void aDialogLargerThanTheScreenShrinksToIt_data() {
        QTest::addColumn<QSize>("excess"); // beyond the available area; negative: that much smaller
        QTest::newRow("taller and wider") << QSize(300, 200);
        QTest::newRow("taller, not wider") << QSize(-300, 200);
        QTest::newRow("wider, not taller") << QSize(300, -200);
    }

    void aDialogLargerThanTheScreenShrinksToIt() {
        QFETCH(QSize, excess);
        const QRect area = Area();
        QWidget owner;
        owner.setGeometry(area.x() + 10, area.y() + 10, 300, 200);
        QDialog form(&owner);
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(new QWidget);
        const QSize asked = area.size() + excess;
        form.resize(asked);
        TShellUtilUi::CenterForm(&form, &owner);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form, test::WaitLimitMs()));
        const QRect shown = form.frameGeometry(), inner = form.geometry();
        const QMargins frame(inner.left() - shown.left(), inner.top() - shown.top(),
                             shown.right() - inner.right(), shown.bottom() - inner.bottom());
        QCOMPARE(form.size(), asked.boundedTo(area.size().shrunkBy(frame)));
        QVERIFY2(area.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(shown.x())
                                                      .arg(shown.y())
                                                      .arg(shown.width())
                                                      .arg(shown.height())));
    }

    void withoutOwnerCentresOnTheScreen() {
        const QRect area = Area();
        QDialog form;
        form.resize(400, 200);
        TShellUtilUi::CenterForm(&form, nullptr);
        QCOMPARE(form.pos(), area.topLeft() + QPoint((area.width() - 400) / 2, (area.height() - 200) / 2));
    }
};

QM_TEST_MAIN(ShellUtilUiTest)
#include "ShellUtilUiTest.moc"
