/*
 * Checks the custom-level dialog: its captions, a spin box that runs from 0 to the largest 32-bit
 * value with 10 preset, and how a preset or a typed level reaches GetLevel. Each click is queued
 * with WhenShown, so it runs inside the dialog's own exec() loop, and the results are read only
 * after exec() returns.
 */
#include "gui/dialogs/CustomLevelForm.h"
#include "DialogDriver.h"

#include <QLabel>
#include <QSpinBox>
#include <QTest>

#include <limits>

using namespace qm;
using namespace qm::test;

class CustomLevelFormTest : public QObject {
    Q_OBJECT

    static QSpinBox* Field(TCustomLevelForm& form) { return form.findChild<QSpinBox*>("SpinEdit1"); }

  private slots:
    void textsAndDefaults() {
        TCustomLevelForm form;
        QCOMPARE(form.windowTitle(), QString("Custom Level"));
        QCOMPARE(form.findChild<QLabel*>("Label1")->text(), QString("&Custom level of subfolders:"));
        QCOMPARE(form.findChild<QPushButton*>("Button1")->text(), QString("O&K"));
        QVERIFY(form.findChild<QPushButton*>("Button1")->isDefault());
        QCOMPARE(form.findChild<QPushButton*>("Button2")->text(), QString("&Cancel"));
        QCOMPARE(Field(form)->minimum(), 0);
        QCOMPARE(Field(form)->maximum(), std::numeric_limits<int32_t>::max());
        QCOMPARE(Field(form)->value(), 10);
        QCOMPARE(form.GetLevel(), 10);
    }

    // What the user types is what the caller reads on OK: 0 (the folder only) up to the
    // largest 32-bit level; a preset shows as given.
    void typedLevelIsReadOnOk_data() {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("typed"); // empty: leave the preset
        QTest::addColumn<int>("level");
        QTest::addRow("preset 7 shown") << 7 << "" << 7;
        QTest::addRow("zero") << 7 << "0" << 0;
        QTest::addRow("largest") << 3 << "2147483647" << std::numeric_limits<int32_t>::max();
        // QSpinBox refuses any keystroke that would push the value past its maximum, so of
        // "9999999999" only the first nine digits stay and the level read is 999999999.
        QTest::addRow("beyond the largest") << 3 << "9999999999" << 999999999;
        // A preset of -5 lies below the minimum 0, so the field shows 0 and the caller reads 0.
        QTest::addRow("negative preset") << -5 << "" << 0;
    }
    void typedLevelIsReadOnOk() {
        QFETCH(int, preset);
        QFETCH(QString, typed);
        QFETCH(int, level);
        TCustomLevelForm form;
        form.SetLevel(preset);
        WhenShown(form, [&] {
            // Before anything is typed, the field must already show the preset, raised to 0 when
            // it is negative.
            QCOMPARE(Field(form)->value(), std::max(preset, 0));
            if (!typed.isEmpty()) {
                // Selecting everything first makes the typed digits replace the preset instead of
                // being added to it.
                Field(form)->selectAll();
                QTest::keyClicks(Field(form), typed);
            }
            Click(form, "Button1");
        });
        // exec() returns only after the queued action has clicked OK, so both the result and the
        // level come from the finished dialog.
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QCOMPARE(form.GetLevel(), level);
    }

    void cancelIsRejected() {
        TCustomLevelForm form;
        WhenShown(form, [&] { Click(form, "Button2"); });
        QCOMPARE(form.exec(), int(QDialog::Rejected));
    }
};

QM_TEST_MAIN(CustomLevelFormTest)
#include "CustomLevelFormTest.moc"
