/*
 * Drives the About dialog through its widgets by object name: the title and captions it shows, the
 * program icon, translation through MainLang, the result each way of closing returns, and the
 * single-shot timer started on show. cleanup resets the language and the program title after every
 * test, because several tests change that shared state.
 */
#include "gui/dialogs/AboutForm.h"
#include "DialogDriver.h"

#include "core/language/KZRWLang.h"
#include "core/settings/Edition.h"
#include "core/ui/ProgramIcon.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace qm;
using namespace qm::test;

class AboutFormTest : public QObject {
    Q_OBJECT

    static QString Text(QWidget& form, const char* name) {
        // A name may belong to a label or to a button; the label is looked for first.
        if (auto* label = form.findChild<QLabel*>(QString::fromLatin1(name))) return label->text();
        return form.findChild<QPushButton*>(QString::fromLatin1(name))->text();
    }

  private slots:
    void cleanup() {
        MainLang = nullptr;
        // Puts the Pro title back, so the test that switches to the viewer title does not change
        // what the next test expects.
        SetProgramTitle(QString::fromLatin1(kTitlePro));
    }

    void showsNameAndVersion() {
        TInitForm form;
        QCOMPARE(form.windowTitle(), QString("About"));
        QCOMPARE(Text(form, "TitleLabel"), QString("Quarrymapper Pro"));
        QCOMPARE(Text(form, "Label1"), QString("Version 4.12"));
        QCOMPARE(Text(form, "OKButton"), QString("O&K"));
        QCOMPARE(Text(form, "HelpButton"), QString("&Help"));
        QCOMPARE(Text(form, "QuitButton"), QString("Close"));
        QVERIFY(form.findChild<QPushButton*>("OKButton")->isDefault());
        QVERIFY(!form.findChild<QLabel*>("ProgramIcon")->pixmap().isNull());
    }

    // The program's own icon, not a stand-in.
    void showsTheProgramsIcon() {
        // The program icon is set on the application before the form is built. Once the label's
        // image has been taken, the application icon is cleared again.
        SetProgramWindowIcon();
        TInitForm form;
        const QImage shown = form.findChild<QLabel*>("ProgramIcon")->pixmap().toImage();
        QApplication::setWindowIcon(QIcon());
        // Both sides are converted to ARGB32, and the program icon is rendered at the label's own
        // size, so only pixels are compared, not formats or scale.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
                 ProgramIcon(false).pixmap(shown.size()).toImage().convertToFormat(QImage::Format_ARGB32));
    }

    void theViewerShowsItsOwnName() {
        SetProgramTitle(QString::fromLatin1(kTitleViewer));
        TInitForm form;
        QCOMPARE(Text(form, "TitleLabel"), QString("Quarrymapper Viewer"));
    }

    void captionsAreTranslated() {
        TKZRWMainLang lang;
        lang.AddTranslation("About", "Info");
        lang.AddTranslation("Close", "Schliessen");
        // The language is installed before the form is built, so the form's captions come out
        // translated.
        MainLang = &lang;
        TInitForm form;
        WhenShown(form, [&] {
            QCOMPARE(form.windowTitle(), QString("Info"));
            QCOMPARE(Text(form, "QuitButton"), QString("Schliessen"));
            Click(form, "OKButton");
        });
        QCOMPARE(form.Execute(true), TInitForm::ResultOk);
    }

    void eachWayOutReturnsItsResult_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("result");
        QTest::addRow("OK") << 0 << int(TInitForm::ResultOk);
        QTest::addRow("Close") << 1 << int(TInitForm::ResultClose);
        QTest::addRow("Escape") << 2 << int(TInitForm::ResultClose);
        QTest::addRow("window closed") << 3 << int(TInitForm::ResultClose);
    }

    // Way 0 presses OK, 1 presses Close, 2 sends Escape and 3 closes the window; only OK yields
    // ResultOk.
    void eachWayOutReturnsItsResult() {
        QFETCH(int, way);
        QFETCH(int, result);
        TInitForm form;
        WhenShown(form, [&] {
            if (way == 0) Click(form, "OKButton");
            if (way == 1) Click(form, "QuitButton");
            if (way == 2) QTest::keyClick(&form, Qt::Key_Escape);
            if (way == 3) form.close();
        });
        QCOMPARE(form.Execute(true), result);
    }

    void comesToTheFrontOnceShown() {
        TInitForm form;
        auto* timer = form.findChild<QTimer*>("Timer1");
        QVERIFY(timer);
        QVERIFY(!timer->isActive());
        QVERIFY(timer->isSingleShot());
        QCOMPARE(timer->interval(), 100);
        form.show();
        QVERIFY(timer->isActive());
        // Calls the timer's slot directly rather than waiting 100 ms; it must stop the timer and
        // leave the form shown.
        form.Timer1Timer();
        QVERIFY(!timer->isActive());
        QVERIFY(form.isVisible());
    }
};

QM_TEST_MAIN(AboutFormTest)
#include "AboutFormTest.moc"
