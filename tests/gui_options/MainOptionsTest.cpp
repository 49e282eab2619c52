// The main window's Options command: the dialog gets the window's and the program-wide
// objects' values, OK applies the changes at once where they can, and the changes that need
// a new start ask for one and, on Yes, restart through the helper. The dialog and the restart
// are replaced; the test records what they were given.
#include "Patience.h"
#include "TempConfigDir.h"
#include "core/scanning/ExcludeFolderList.h"
#include "core/settings/Options.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/SkinForm.h"
#include "engine/columns/Column.h"
#include "gui/app/ProgramStartup.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainForm.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace qm;

namespace {

// Fresh settings, the singletons and a started main window whose options dialog, restart and
// desktop integration are recorders; the integration fails with integrationFailures.
class OptionsWindow {
  public:
    // Each member the form calls out to is set before show(), so start-up itself already runs
    // against the recorders. The constructor then waits, up to the test's limit, for
    // StartupFinished.
    explicit OptionsWindow(TIntegrationFailures integrationFailures = {})
        : IntegrationFailures(std::move(integrationFailures)) {
        // SkinForm is program-wide and points at this object's FSkin, so the destructor clears it
        // before FSkin is destroyed.
        SkinForm = &FSkin;
        // Each write is recorded and returns the current IntegrationFailures member. A test can
        // therefore change what later writes report after construction.
        Form.WriteDesktopIntegration = [this](bool on) {
            Integrations << on;
            return IntegrationFailures;
        };
        Form.AskSave = false;
        // Each message box is kept as "caption: text" along with its buttons. It is answered with
        // Answer, Yes unless the test sets it.
        Form.ExplorationAsks.Ask = [this](const QString& text, const QString& caption, int, int buttons) {
            Questions << caption + QStringLiteral(": ") + text;
            QuestionButtons = buttons;
            return Answer;
        };
        // Given is copied before Change edits the values, so it holds what the dialog was opened
        // with. DialogResult 1 acts as OK and 2 as Cancel in these tests.
        Form.ToolWindows.EditOptions = [this](QWidget*, TOptionsValues& values) {
            Given = values;
            if (Change) Change(values);
            return DialogResult;
        };
        // QCOMPARE here only returns from the lambda on a mismatch; the failure is still recorded
        // for the test.
        Form.ToolWindows.RestartProgram = [this](QWidget* owner) {
            QCOMPARE(owner, &Form);
            ++Restarts;
        };
        // The spy is made before show() so a StartupFinished sent during showing is not missed.
        QSignalSpy finished(&Form, &TMainForm::StartupFinished);
        Form.show();
        finished.wait(test::WaitLimitMs());
    }
    ~OptionsWindow() { SkinForm = nullptr; }

    // Chooses Options as the user would.
    void RunOptions() {
        // Refreshes the actions first, so the enabled check sees the window's current state.
        Form.UpdateActions();
        QAction* action = Form.Actions().Get(MainActionId::Options);
        QVERIFY(action->isEnabled());
        action->trigger();
    }

  private:
    // These members are built before Form and destroyed after it, so the window starts on fresh
    // settings, singletons and a skin form.
    test::TempConfigDir FConfig;
    TProgramSingletons FSingletons{QStringList{}};
    TSkinForm FSkin;

  public:
    TIntegrationFailures IntegrationFailures;
    TMainForm Form;
    QList<bool> Integrations; // each time the entries were written (true) or removed
    std::function<void(TOptionsValues&)> Change;
    int DialogResult = 1;
    int Answer = MsgResult::Yes;
    TOptionsValues Given;
    QStringList Questions;
    int QuestionButtons = 0;
    int Restarts = 0;
};

} // namespace

class MainOptionsTest : public QObject {
    Q_OBJECT
  private slots:
    void dialogGetsTheCurrentValues() {
        OptionsWindow window;
        // The program-wide values are set after start-up and before the command, so the dialog
        // must read them when it opens. Result 2 then cancels, so nothing is applied.
        ColumnList->DriveUnit = 2;
        ExcludeFolderList->SetText(QStringLiteral("/backup/"));
        ExcludeFolderList->SetActive(true);
        Options->SetSkinFile(QStringLiteral("/skins/night.qmskin"));
        window.DialogResult = 2;
        window.RunOptions();
        QCOMPARE(window.Given.DriveUnit, 2);
        QCOMPARE(window.Given.ExcludeText, ExcludeFolderList->GetText());
        QVERIFY(window.Given.ExcludeActive);
        QCOMPARE(window.Given.SkinFile, QStringLiteral("/skins/night.qmskin"));
        QCOMPARE(window.Given.ShellIntegration, window.Form.ShellIntegration);
    }

    void cancelChangesNothing() {
        OptionsWindow window;
        window.Change = [](TOptionsValues& values) {
            values.ListUnit = 3;
            values.SkinFile = QStringLiteral("/skins/night.qmskin");
        };
        window.DialogResult = 2;
        window.RunOptions();
        // 1 is ListUnit's value in fresh settings, and no restart question comes after a cancel.
        QCOMPARE(ColumnList->ListUnit, 1);
        QCOMPARE(Options->GetSkinFile(), QString());
        QVERIFY(window.Questions.isEmpty());
    }

    void okAppliesAtOnce() {
        OptionsWindow window;
        window.Change = [](TOptionsValues& values) {
            values.ShowTips = true;
            values.AskSave = false;
            values.ListUnit = 3;
            values.AnalyzerUnit = 0;
            values.DriveUnit = 1;
            values.RemovableRealIcons = true;
            // The text carries a trailing line break. An active list with "/backup/" excludes any
            // path that contains it.
            values.ExcludeText = QStringLiteral("/backup/\r\n");
            values.ExcludeActive = true;
            values.DragDrop = false;
        };
        window.RunOptions();
        QVERIFY(window.Form.ShowTips);
        QVERIFY(!window.Form.AskSave);
        QCOMPARE(ColumnList->ListUnit, 3);
        QCOMPARE(ColumnList->AnalyzerUnit, 0);
        QCOMPARE(ColumnList->DriveUnit, 1);
        QVERIFY(ExcludeFolderList->IsActive());
        QVERIFY(ExcludeFolderList->IsExcluded(QStringLiteral("/home/backup/old")));
        QVERIFY(!window.Form.Settings.DragDrop); // off at once, no restart
        QVERIFY(window.Questions.isEmpty());
    }

    // What the integration could not do reaches the user once, at start-up when the window is
    // up and at once when the option changes; nothing is said when all went well. A failure met
    // by the program's and the launcher's entries alike is one line, and the message ends with
    // where the integration is turned off.
    void integrationFailuresAreShown() {
        const QString scripts = QStringLiteral(
            "Cannot create the folder \"/home/u/.local/share/nautilus/scripts\": Not a directory.");
        // Four failures, two of them the same scripts folder with the same text. The expected
        // message has three lines: failures[0], scripts, failures[2].
        const TIntegrationFailures failures{
            {"/home/u/.config/Thunar/uca.xml",
             QStringLiteral("Cannot change /home/u/.config/Thunar/uca.xml: Read-only file system")},
            {"/home/u/.local/share/nautilus/scripts", scripts},
            {"/home/u/.local/share/kio/servicemenus/quarrymapperpro.desktop",
             QStringLiteral(
                 "Cannot remove /home/u/.local/share/kio/servicemenus/quarrymapperpro.desktop: Is a "
                 "directory")},
            {"/home/u/.local/share/nautilus/scripts", scripts}};
        OptionsWindow window(failures);
        // Start-up writes the entries once, and its failures are shown once the window is up.
        QCOMPARE(window.Integrations, QList<bool>{true});
        QCOMPARE(window.Questions,
                 QStringList{QStringLiteral("Error: The entries in the file managers' folder menus could not "
                                            "all be written:\n") +
                             failures[0].Message + u'\n' + scripts + u'\n' + failures[2].Message +
                             QStringLiteral("\n\nThey are written again at every start until \"Shell "
                                            "Integration (Context Menu)\" is turned off under Tools > "
                                            "Options > General.")});
        window.Questions.clear();
        // Turning the option off removes the entries at once. The still-set failures give one
        // message that says "removed".
        window.Change = [](TOptionsValues& values) { values.ShellIntegration = false; };
        window.RunOptions();
        QCOMPARE(window.Integrations, (QList<bool>{true, false}));
        QCOMPARE(window.Questions.size(), 1);
        QVERIFY2(window.Questions.front().startsWith(
                     QStringLiteral("Error: The entries in the file managers' folder menus could not all be "
                                    "removed:\n")),
                 qPrintable(window.Questions.front()));

        window.Questions.clear();
        // With no failures the next write succeeds, and nothing is shown.
        window.IntegrationFailures.clear();
        window.Change = [](TOptionsValues& values) { values.ShellIntegration = true; };
        window.RunOptions();
        QCOMPARE(window.Integrations, (QList<bool>{true, false, true}));
        QVERIFY(window.Questions.isEmpty());
    }

    void restartQuestion_data() {
        QTest::addColumn<TOptionsValues>("before");
        QTest::addColumn<TOptionsValues>("after");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("restarts");
        const TOptionsValues start;
        TOptionsValues skin = start;
        skin.SkinFile = QStringLiteral("/skins/night.qmskin");
        // Choosing the skin already in use asks nothing. Only a different value counts as a change
        // needing a restart.
        QTest::newRow("the same skin again") << skin << skin << int(MsgResult::Yes) << false << 0;
        QTest::newRow("another skin, yes") << start << skin << int(MsgResult::Yes) << true << 1;
        QTest::newRow("another skin, no") << start << skin << int(MsgResult::No) << true << 0;
        TOptionsValues language = start;
        language.LangFile = QStringLiteral("/languages/german.klf");
        QTest::newRow("another language") << start << language << int(MsgResult::Yes) << true << 1;
        TOptionsValues frames = start;
        frames.SkinForm = true;
        QTest::newRow("skinned frames") << start << frames << int(MsgResult::Yes) << true << 1;
        TOptionsValues noDrag = start;
        noDrag.DragDrop = false;
        // Turning drag and drop on needs a restart, while turning it off, in the next row, is
        // applied at once without a question.
        QTest::newRow("drag and drop on") << noDrag << start << int(MsgResult::Yes) << true << 1;
        QTest::newRow("drag and drop off") << start << noDrag << int(MsgResult::Yes) << false << 0;
    }
    void restartQuestion() {
        QFETCH(TOptionsValues, before);
        QFETCH(TOptionsValues, after);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(int, restarts);
        OptionsWindow window;
        // The before state is put straight into the program and the window, not through the
        // dialog.
        Options->SetSkinFile(before.SkinFile);
        window.Form.Settings.DragDrop = before.DragDrop;
        window.Answer = answer;
        // Only the four fields that can call for a restart are taken from after; the rest keep the
        // dialog's current values.
        window.Change = [&after](TOptionsValues& values) {
            values.SkinFile = after.SkinFile;
            values.LangFile = after.LangFile;
            values.SkinForm = after.SkinForm;
            values.DragDrop = after.DragDrop;
        };
        window.RunOptions();
        QCOMPARE(window.Questions.size(), asked ? 1 : 0);
        if (asked) QCOMPARE(window.QuestionButtons, MsgButton::YesNo);
        if (asked)
            QCOMPARE(
                window.Questions.front(),
                QStringLiteral("Restart needed: You need to restart this application for the changes to take "
                               "effect.\n\nDo you want to restart now?"));
        QCOMPARE(window.Restarts, restarts);
        // The choice is stored whatever the answer: it takes effect at the next start.
        QCOMPARE(Options->GetSkinFile(), after.SkinFile);
        QCOMPARE(Options->GetLangFile(), after.LangFile);
        QCOMPARE(Options->GetSkinForm(), after.SkinForm);
    }
};

QM_TEST_MAIN(MainOptionsTest)
#include "MainOptionsTest.moc"
