/*
 * Tests the main window's startup, its stored window layout and the question it asks before
 * closing with unsaved explorations. Each test gets a scratch config directory and the program
 * singletons, shows a TMainForm or the subclass below, and where startup results matter waits for
 * StartupFinished. The helpers in the anonymous namespace write settings under the main program
 * key before showing and read them back after closing, so each test checks both the window's state
 * and what it stored.
 */
#include "gui/main/MainForm.h"
#include "Patience.h"
#include "TempConfigDir.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "gui/MessageBoxAnswer.h"
#include "gui/app/ProgramStartup.h"

#include <QSignalSpy>
#include <QtTest>

#include <optional>

using namespace qm;
using qm::test::AnswerNextMessageBox;
using qm::test::TSeenMessage;

namespace {

// A main window with explorations to lose and a save whose outcome the test decides.
class TUnsavedMainForm : public TMainForm {
  public:
    // Read by HasUnsavedExplorations; false lets close skip the save question.
    bool unsaved = true;
    bool saveSucceeds = true;
    // Counts SaveExploration calls, so a test can tell whether a close tried to save.
    int saves = 0;

  protected:
    bool HasUnsavedExplorations() const override { return unsaved; }
    bool SaveExploration() override {
        ++saves;
        return saveSucceeds;
    }
};

// Writes every pair within one write access to the main program key, before the form is created
// and reads them.
void StoreIntegers(const QList<std::pair<QString, int32_t>>& values) {
    WithRegistryKey(RegistryRoot::CurrentUser, MainProgramKey, KeyAccess::Write, [&](TRegistry& registry) {
        for (const auto& [name, value] : values)
            registry.WriteInteger(name, value);
    });
}

// The result starts empty and is set only inside the callback, from whatever ReadInteger returns
// for the name.
std::optional<int32_t> StoredInteger(const QString& name) {
    std::optional<int32_t> value;
    WithRegistryKey(RegistryRoot::CurrentUser, MainProgramKey, KeyAccess::Read,
                    [&](TRegistry& registry) { value = registry.ReadInteger(name); });
    return value;
}

std::optional<bool> StoredAskSave() {
    std::optional<bool> value;
    WithRegistryKey(RegistryRoot::CurrentUser, MainProgramKey, KeyAccess::Read,
                    [&](TRegistry& registry) { value = registry.ReadBool(QStringLiteral("AskSave")); });
    return value;
}

} // namespace

class MainFormTest : public QObject {
    Q_OBJECT

  private slots:
    // StartupFinished must fire exactly once, and the defaults after a fresh config are AskSave on
    // and ShowTips off.
    void startsTitledAndFinishesStartup() {
        test::TempConfigDir config;
        TProgramSingletons singletons({});
        TMainForm form;
        QSignalSpy finished(&form, &TMainForm::StartupFinished);
        form.show();
        QCOMPARE(form.windowTitle(), QStringLiteral("Quarrymapper Pro"));
        QVERIFY(finished.wait(test::WaitLimitMs()));
        QCOMPARE(finished.count(), 1);
        QVERIFY(!QApplication::overrideCursor()); // the busy cursor is gone
        QVERIFY(form.AskSave);
        QVERIFY(!form.ShowTips);
        QCOMPARE(form.CurrentView(), 1); // the computer node is shown: its drives
    }

    // The stored size is applied within its limits, the options reach the frame, and closing
    // writes the size back.
    void storedLayoutIsAppliedAndWrittenBack() {
        test::TempConfigDir config;
        TProgramSingletons singletons({});
        // Height 100 is below the window's limit: the expected size is 700 by 200, each capped by
        // the available screen area. AskSave and BypassAccessDenied stored as 0 must reach the
        // frame as false.
        StoreIntegers({{QStringLiteral("Width"), 700},
                       {QStringLiteral("Height"), 100},
                       {QStringLiteral("AskSave"), 0},
                       {QStringLiteral("BypassAccessDenied"), 0}});
        TMainForm form;
        QSignalSpy finished(&form, &TMainForm::StartupFinished);
        form.show();
        QVERIFY(finished.wait(test::WaitLimitMs()));
        const QRect screen = form.screen()->availableGeometry();
        QCOMPARE(form.size(), QSize(std::min(700, screen.width()), std::min(200, screen.height())));
        QVERIFY(!form.AskSave);
        QVERIFY(!form.BypassAccessDenied);
        QVERIFY(form.ShellIntegration);
        // Resizing before the close makes the written Width and Height 450 and 300, not the stored
        // 700 and 100. Maximized is written as 0 and ShowTreeView as 1.
        form.resize(450, 300);
        QVERIFY(form.close());
        QCOMPARE(StoredInteger(QStringLiteral("Width")), std::optional<int32_t>(450));
        QCOMPARE(StoredInteger(QStringLiteral("Height")), std::optional<int32_t>(300));
        QCOMPARE(StoredInteger(QStringLiteral("Maximized")), std::optional<int32_t>(0));
        QCOMPARE(StoredInteger(QStringLiteral("ShowTreeView")), std::optional<int32_t>(1));
    }

    // A maximized window comes back maximized and keeps the size it will be restored to.
    void maximizedKeepsTheRestoredSize() {
        test::TempConfigDir config;
        TProgramSingletons singletons({});
        // With Maximized 1, closing must write back the stored 500 by 300 as the restored size,
        // not the maximized size.
        StoreIntegers({{QStringLiteral("Width"), 500},
                       {QStringLiteral("Height"), 300},
                       {QStringLiteral("Maximized"), 1}});
        TMainForm form;
        QSignalSpy finished(&form, &TMainForm::StartupFinished);
        form.show();
        QVERIFY(finished.wait(test::WaitLimitMs()));
        QVERIFY(form.isMaximized());
        QVERIFY(form.close());
        QCOMPARE(StoredInteger(QStringLiteral("Maximized")), std::optional<int32_t>(1));
        QCOMPARE(StoredInteger(QStringLiteral("Width")), std::optional<int32_t>(500));
        QCOMPARE(StoredInteger(QStringLiteral("Height")), std::optional<int32_t>(300));
    }

    // Each row gives the starting state, the button pressed with tick for the do-not-ask box, and
    // the expected close result, save count and AskSave afterwards.
    void closeQuestion_data() {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<bool>("askSave");
        QTest::addColumn<QString>("answer"); // "" = no question expected
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("saveSucceeds");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("saves");
        QTest::addColumn<bool>("askSaveAfter");
        QTest::newRow("nothing unsaved") << false << true << "" << false << true << true << 0 << true;
        QTest::newRow("question switched off") << true << false << "" << false << true << true << 0 << false;
        QTest::newRow("Yes, saved") << true << true << "YesButton" << false << true << true << 1 << true;
        // The save fails, so one save is counted, close returns false and the window stays
        // visible.
        QTest::newRow("Yes, save cancelled")
            << true << true << "YesButton" << false << false << false << 1 << true;
        QTest::newRow("No") << true << true << "NoButton" << false << true << true << 0 << true;
        QTest::newRow("Cancel") << true << true << "CancelButton" << false << true << false << 0 << true;
        // Ticking the box with No closes without saving and turns AskSave off, both on the form
        // and in the stored settings.
        QTest::newRow("No, do not ask again")
            << true << true << "NoButton" << true << true << true << 0 << false;
    }
    void closeQuestion() {
        QFETCH(bool, unsaved);
        QFETCH(bool, askSave);
        QFETCH(QString, answer);
        QFETCH(bool, tick);
        QFETCH(bool, saveSucceeds);
        QFETCH(bool, closes);
        QFETCH(int, saves);
        QFETCH(bool, askSaveAfter);
        test::TempConfigDir config;
        TProgramSingletons singletons({});
        TUnsavedMainForm form;
        form.unsaved = unsaved;
        form.saveSucceeds = saveSucceeds;
        form.show();
        // Showing reads the stored settings, which would overwrite an AskSave set earlier.
        form.AskSave = askSave; // after the stored settings are read at showing
        TSeenMessage seen;
        // The answer is queued before close because the question box is modal and would otherwise
        // block the test.
        if (!answer.isEmpty()) AnswerNextMessageBox(answer, tick, &seen);
        QCOMPARE(form.close(), closes);
        QCOMPARE(form.isVisible(), !closes);
        QCOMPARE(form.saves, saves);
        QCOMPARE(form.AskSave, askSaveAfter);
        if (!answer.isEmpty()) {
            QCOMPARE(seen.caption, QStringLiteral("Save"));
            QCOMPARE(seen.text,
                     QStringLiteral("Some explorations have not been saved.\nDo you want to save them now?"));
            // The box must start unticked; only the queued answer ticks it.
            QVERIFY(!seen.ticked);
        }
        // A ticked box is kept in the settings at once.
        if (tick) QCOMPARE(StoredAskSave(), std::optional<bool>(false));
    }
};

QM_TEST_MAIN(MainFormTest)
#include "MainFormTest.moc"
