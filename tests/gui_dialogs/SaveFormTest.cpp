/*
 * Exercises the TSaveForm dialog through its Prepare, Execute and SelectedOnly calls. Each test
 * finds widgets by object name and drives them from a callback that WhenShown registers before
 * Execute opens the form. Data rows check the caption for each mode, which radio button is
 * preselected, and that the user's choice comes back. Other cases check each way out that is not
 * Save, the read-only selection text, and translation through the global MainLang, which cleanup
 * resets after every test.
 */
#include "gui/dialogs/SaveForm.h"
#include "DialogDriver.h"

#include "core/language/KZRWLang.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace qm;
using namespace qm::test;

class SaveFormTest : public QObject {
    Q_OBJECT

    template <class T> static T* Child(TSaveForm& form, const char* name) {
        // Looks a child widget up by object name and type, and returns null when no child of type
        // T carries that name.
        return form.findChild<T*>(QString::fromLatin1(name));
    }

  private slots:
    // Runs after every test function: textsAreTranslated points MainLang at a language object on
    // its own stack, which is gone once that test returns.
    void cleanup() { MainLang = nullptr; }

    // Mode 1 gives the loaded-items captions, while 0 and any other value (7 here) give the
    // exploration captions. Each mode is tried with either radio button preselected.
    void preselectsAndCaptions_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("selectedFirst");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("everything");
        QTest::addRow("menu") << 0 << false << "Save Exploration"
                              << "All Explored Items";
        QTest::addRow("popup") << 0 << true << "Save Exploration"
                               << "All Explored Items";
        QTest::addRow("viewer") << 1 << false << "Save"
                                << "All Loaded Items";
        QTest::addRow("viewer popup") << 1 << true << "Save"
                                      << "All Loaded Items";
        QTest::addRow("other mode") << 7 << true << "Save Exploration"
                                    << "All Explored Items";
    }

    void preselectsAndCaptions() {
        QFETCH(int, mode);
        QFETCH(bool, selectedFirst);
        QFETCH(QString, caption);
        QFETCH(QString, everything);
        TSaveForm form;
        // A viewer-mode run before must not leave its captions behind.
        form.Prepare(1, !selectedFirst, "earlier");
        // Records that the callback really ran, because a callback that never ran would let every
        // check inside it pass silently; it is verified after Execute returns.
        bool checked = false;
        WhenShown(form, [&] {
            QCOMPARE(form.windowTitle(), caption);
            QCOMPARE(Child<QGroupBox>(form, "GroupBox1")->title(), caption);
            QCOMPARE(Child<QRadioButton>(form, "RadioButton1")->text(), everything);
            QCOMPARE(Child<QRadioButton>(form, "RadioButton2")->text(),
                     QString("Currently Selected Item(s):"));
            QCOMPARE(Child<QRadioButton>(form, "RadioButton1")->isChecked(), !selectedFirst);
            QCOMPARE(Child<QRadioButton>(form, "RadioButton2")->isChecked(), selectedFirst);
            QCOMPARE(form.SelectedOnly(), selectedFirst);
            // The third Execute argument lands verbatim in Edit1, with its markup characters and
            // entity left as they are.
            QCOMPARE(Child<QLineEdit>(form, "Edit1")->text(), QString("/srv/data/<b>&amp;"));
            // Saving is always possible: everything, or the selection the text names.
            auto* save = Child<QPushButton>(form, "Button1");
            // Save is enabled and is the default button whichever radio button is preselected.
            QVERIFY(save->isEnabled());
            QVERIFY(save->isDefault());
            checked = true;
            // Button1 closes the dialog, and Execute below must report ResultSave for it.
            Click(form, "Button1");
        });
        QCOMPARE(form.Execute(mode, selectedFirst, "/srv/data/<b>&amp;"), TSaveForm::ResultSave);
        QVERIFY(checked);
        // The choice is still readable after Execute has returned, so callers can query it once
        // the dialog is closed.
        QCOMPARE(form.SelectedOnly(), selectedFirst);
    }

    // One form is reused for two Execute calls. The first preselects everything and the user picks
    // the selection, giving true. The second preselects the selection and the user picks
    // everything, giving false. The user's click always wins over the preselection.
    void theUsersChoiceComesBack() {
        TSaveForm form;
        WhenShown(form, [&] {
            Child<QRadioButton>(form, "RadioButton2")->click();
            Click(form, "Button1");
        });
        QCOMPARE(form.Execute(0, false, "/home"), TSaveForm::ResultSave);
        QVERIFY(form.SelectedOnly());

        WhenShown(form, [&] {
            Child<QRadioButton>(form, "RadioButton1")->click();
            Click(form, "Button1");
        });
        QCOMPARE(form.Execute(0, true, "/home"), TSaveForm::ResultSave);
        QVERIFY(!form.SelectedOnly());
    }

    // way chooses the exit: 0 the Cancel button (Button2), 1 the Escape key, 2 closing the window.
    // All three must give ResultCancel.
    void everyWayOutButSaveCancels_data() {
        QTest::addColumn<int>("way");
        QTest::addRow("Cancel button") << 0;
        QTest::addRow("Escape") << 1;
        QTest::addRow("window closed") << 2;
    }

    void everyWayOutButSaveCancels() {
        QFETCH(int, way);
        TSaveForm form;
        WhenShown(form, [&] {
            if (way == 0) Click(form, "Button2");
            if (way == 1) QTest::keyClick(&form, Qt::Key_Escape);
            if (way == 2) form.close();
        });
        QCOMPARE(form.Execute(0, true, "/home"), TSaveForm::ResultCancel);
    }

    void selectionTextIsReadOnlyAndNoTabStop() {
        TSaveForm form;
        // A path far longer than the box, used to check that the cursor is left at the start of
        // the text.
        form.Prepare(0, true, "/a/very/long/path/that/goes/on/and/on/and/on/and/on/until/it/ends/here");
        auto* edit = Child<QLineEdit>(form, "Edit1");
        QVERIFY(edit->isReadOnly());
        // Only the TabFocus bit is checked: with it cleared, Tab moves past the edit.
        QVERIFY(!(edit->focusPolicy() & Qt::TabFocus));
        QCOMPARE(edit->cursorPosition(), 0);
    }

    // Only three strings are translated. ModeLoaded is used, so the loaded-items caption and radio
    // text are the ones looked up.
    void textsAreTranslated() {
        TKZRWMainLang lang;
        lang.AddTranslation("Save", "Speichern");
        lang.AddTranslation("All Loaded Items", "Alle geladenen Elemente");
        lang.AddTranslation("&Save As", "&Speichern unter");
        MainLang = &lang;
        TSaveForm form;
        // Prepare alone sets the texts, so the form never has to be shown for this check.
        form.Prepare(TSaveForm::ModeLoaded, false, QString());
        QCOMPARE(form.windowTitle(), QString("Speichern"));
        QCOMPARE(Child<QRadioButton>(form, "RadioButton1")->text(), QString("Alle geladenen Elemente"));
        QCOMPARE(Child<QPushButton>(form, "Button1")->text(), QString("&Speichern unter"));
    }
};

// Builds the test runner for this class. The moc include supplies the Q_OBJECT code for a class
// defined in a .cpp file.
QM_TEST_MAIN(SaveFormTest)
#include "SaveFormTest.moc"
