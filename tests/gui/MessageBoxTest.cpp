/*
 * Tests the common message dialog: which buttons each button set shows, the result a pressed or
 * closed box gives, which button Enter presses, the captions each kind gets by default, plain-text
 * display, and the "do not display again" box. Tests that go through TSkinForm's MessageBox calls
 * queue an answer first, because those calls block until the box closes. The other tests build a
 * TMessageDialog directly and find its parts by object name.
 */
#include "Patience.h"
#include "core/ui/MessageDialog.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/SkinForm.h"
#include "gui/MessageBoxAnswer.h"
#include <QCheckBox>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace qm;
using qm::test::AnswerNextMessageBox;
using qm::test::TSeenMessage;

class MessageBoxTest : public QObject {
    Q_OBJECT

    static QStringList ButtonNames(TMessageDialog& dialog) {
        // The names are sorted, so the comparison does not depend on the order the button box lays
        // its buttons out in.
        QStringList names;
        for (QAbstractButton* button :
             dialog.findChild<QDialogButtonBox*>(QStringLiteral("Buttons"))->buttons())
            names << button->objectName();
        names.sort();
        return names;
    }

  private slots:
    void buttonSetsShowTheirButtons_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("OK alone") << 4 << QStringList{"OKButton"};
        QTest::newRow("Yes No") << 3 << QStringList{"NoButton", "YesButton"};
        QTest::newRow("Yes No Cancel") << 11 << QStringList{"CancelButton", "NoButton", "YesButton"};
        QTest::newRow("Abort Retry Ignore") << (MsgButton::Abort | MsgButton::Retry | MsgButton::Ignore)
                                            << QStringList{"AbortButton", "IgnoreButton", "RetryButton"};
        // An empty button set falls back to OK alone.
        QTest::newRow("no button at all gets OK") << 0 << QStringList{"OKButton"};
    }
    void buttonSetsShowTheirButtons() {
        QFETCH(int, buttons);
        QFETCH(QStringList, names);
        TMessageDialog dialog(QStringLiteral("text"), QString(), MsgKind::Information, buttons, false);
        QCOMPARE(ButtonNames(dialog), names);
    }

    void pressedButtonGivesItsResult_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("result");
        QTest::newRow("Yes") << 11 << "YesButton" << 6;
        QTest::newRow("No") << 11 << "NoButton" << 7;
        QTest::newRow("Cancel") << 11 << "CancelButton" << 2;
        QTest::newRow("OK") << 4 << "OKButton" << 1;
        // An empty press name matches no button, so AnswerNextMessageBox rejects the dialog. The
        // result then depends on what is offered: Cancel's result (2) when Cancel is there, No's
        // (7) when only Yes and No are, and OK's (1) when OK is alone.
        QTest::newRow("closed with Cancel offered") << 11 << "" << 2;
        QTest::newRow("closed with Yes and No") << 3 << "" << 7;
        QTest::newRow("closed with OK alone") << 4 << "" << 1;
    }
    void pressedButtonGivesItsResult() {
        QFETCH(int, buttons);
        QFETCH(QString, press);
        QFETCH(int, result);
        TSkinForm form;
        // This must come before the blocking MessageBox call. Its zero-delay timer fires inside
        // the modal loop and retries until the dialog is the active modal widget.
        AnswerNextMessageBox(press);
        QCOMPARE(
            form.MessageBox(QStringLiteral("Go on?"), QStringLiteral("Caption"), MsgKind::Confirm, buttons),
            result);
    }

    // Enter presses the first button, or No for a question whose Yes destroys data; that button
    // has the focus too.
    void enterPressesTheDefaultButton_data() {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("defaultButton");
        QTest::addColumn<int>("result");
        QTest::newRow("Yes No") << MsgButton::YesNo << "YesButton" << MsgResult::Yes;
        QTest::newRow("Yes No, destroys")
            << (MsgButton::YesNo | MsgButton::DefaultNo) << "NoButton" << MsgResult::No;
        QTest::newRow("Yes No Cancel, destroys")
            << (MsgButton::YesNoCancel | MsgButton::DefaultNo) << "NoButton" << MsgResult::No;
        // DefaultNo has no No button to act on here, so OK stays the default.
        QTest::newRow("OK, no No to take")
            << (MsgButton::OK | MsgButton::DefaultNo) << "OKButton" << MsgResult::OK;
    }
    void enterPressesTheDefaultButton() {
        QFETCH(int, buttons);
        QFETCH(QString, defaultButton);
        QFETCH(int, result);
        TMessageDialog dialog(QStringLiteral("Delete?"), QString(), MsgKind::Confirm, buttons, true);
        QStringList defaults;
        // Every push button is scanned, so the test also shows that exactly one of them is marked
        // default.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->isDefault()) defaults << button->objectName();
        QCOMPARE(defaults, QStringList{defaultButton});
        dialog.show();
        // Focus is read only after the window is exposed. Return is then sent to that focused
        // button.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, test::WaitLimitMs()));
        QCOMPARE(dialog.focusWidget()->objectName(), defaultButton);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.Result(), result);
    }

    void kindsGiveCaptionsWhenNoneIsGiven_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("warning") << 0 << "Warning";
        QTest::newRow("error") << 1 << "Error";
        QTest::newRow("information") << 2 << "Information";
        QTest::newRow("confirm") << 3 << "Confirm";
    }
    void kindsGiveCaptionsWhenNoneIsGiven() {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        TMessageDialog dialog(QStringLiteral("text"), QString(), kind, MsgButton::OK, false);
        QCOMPARE(dialog.windowTitle(), caption);
        // Every kind, not just the caption, gets a non-empty icon pixmap.
        QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("IconLabel"))->pixmap().isNull());
        TMessageDialog captioned(QStringLiteral("text"), QStringLiteral("Mine"), kind, MsgButton::OK, false);
        QCOMPARE(captioned.windowTitle(), QStringLiteral("Mine"));
    }

    // Texts quote names from disk: they are shown as they are, never as markup.
    void textIsPlain() {
        // The line shows that \r\n reaches the label as \n, while the tags and the ampersand stay
        // as literal text.
        const QString text = QStringLiteral("<b>x</b> & <img src=/etc/passwd>\r\nsecond line");
        TMessageDialog dialog(text, QString(), MsgKind::Error, MsgButton::OK, false);
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("TextLabel"));
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), QStringLiteral("<b>x</b> & <img src=/etc/passwd>\nsecond line"));
    }

    void showAgainBoxStartsFromTheFlagAndReturnsIt_data() {
        QTest::addColumn<bool>("showAgain");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("startsTicked");
        QTest::addColumn<bool>("after");
        // Each row follows the same rule: the box starts ticked exactly when showAgain is false,
        // and afterwards the flag is the opposite of the tick. For example, "shown, ticked" has a
        // flag of true, so the box starts unticked; it is then ticked, and the flag becomes false.
        QTest::newRow("shown, left unticked") << true << false << false << true;
        QTest::newRow("shown, ticked") << true << true << false << false;
        QTest::newRow("not shown, left ticked") << false << true << true << false;
        QTest::newRow("not shown, unticked") << false << false << true << true;
    }
    void showAgainBoxStartsFromTheFlagAndReturnsIt() {
        QFETCH(bool, showAgain);
        QFETCH(bool, tick);
        QFETCH(bool, startsTicked);
        QFETCH(bool, after);
        TSkinForm form;
        TSeenMessage seen;
        // The helper records the tick state before it applies the tick, so seen.ticked holds the
        // state the box started in. Pressing No still writes the box's state back to the flag.
        AnswerNextMessageBox(QStringLiteral("NoButton"), tick, &seen);
        bool flag = showAgain;
        QCOMPARE(form.MessageBoxShowAgain(QStringLiteral("Save?"), QStringLiteral("Save"), flag,
                                          MsgKind::Confirm, MsgButton::YesNoCancel),
                 MsgResult::No);
        QCOMPARE(seen.ticked, startsTicked);
        QCOMPARE(flag, after);
    }

    void showAgainBoxIsOnlyInThatVariant() {
        TMessageDialog plain(QStringLiteral("t"), QString(), MsgKind::Confirm, MsgButton::YesNo, false);
        // The box exists only when the last constructor argument is true.
        QVERIFY(!plain.findChild<QCheckBox*>(QStringLiteral("ShowAgainCheck")));
        TMessageDialog withBox(QStringLiteral("t"), QString(), MsgKind::Confirm, MsgButton::YesNo, true);
        auto* box = withBox.findChild<QCheckBox*>(QStringLiteral("ShowAgainCheck"));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Do not display this message again"));
    }
};

QM_TEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
