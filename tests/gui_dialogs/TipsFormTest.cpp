/*
 * Tests the tip-of-the-day dialog and its helpers. It covers the fixed main and viewer tip tables,
 * the TipCursor that keeps a 1-based position and wraps it, and the position saved as an integer
 * TipPos under a per-program registry key. init gives every test a fresh TempConfigDir, so
 * registry writes never reach the next test. Dialog cases store a position, open TTipsForm, read
 * the label from the WhenShown callback, press Next (Button1) or close (Button2), then check the
 * tips seen and the position written back. EditionScope(true) switches to the viewer's table and
 * key.
 */
#include "gui/dialogs/TipsForm.h"
#include "DialogDriver.h"
#include "EditionScope.h"
#include "TempConfigDir.h"

#include "core/settings/SettingsKeys.h"
#include "gui/dialogs/TipCursor.h"
#include "gui/dialogs/TipsList.h"
#include "platform/settings/Registry.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include <optional>

using namespace qm;
using namespace qm::test;

class TipsFormTest : public QObject {
    Q_OBJECT

    std::optional<TempConfigDir> FConfig;

    // Writes TipPos under key, which defaults to the main program's key; the key is opened with
    // its second argument true before the write.
    static void StoreTipPos(int32_t position, const QString& key = MainProgramKey) {
        TRegistry registry;
        QVERIFY(registry.OpenKey(key, true));
        registry.WriteInteger("TipPos", position);
    }

    // Returns nullopt both when the key cannot be opened and when it holds no TipPos, so "never
    // written" is told apart from any stored number. The key is opened read-only.
    static std::optional<int32_t> StoredTipPos(const QString& key = MainProgramKey) {
        TRegistry registry;
        if (!registry.OpenKeyReadOnly(key) || !registry.ValueExists("TipPos")) return std::nullopt;
        return registry.ReadInteger("TipPos");
    }

    // The tip on screen is the text of the label named TipLabel.
    static QString ShownTip(TTipsForm& form) { return form.findChild<QLabel*>("TipLabel")->text(); }

  private slots:
    // Each test starts with an empty configuration, and cleanup drops it before the next init.
    void init() { FConfig.emplace(); }
    void cleanup() { FConfig.reset(); }

    // The main table has 20 entries, and tip position p is index p - 1. The checks pin exact
    // wording, including the newline layout inside tip 17.
    void theTableHoldsTwentyTipsAsWritten() {
        QCOMPARE(TipsList().size(), 20);
        QVERIFY(TipsList()[1].startsWith("** mark means"));
        QVERIFY(TipsList()[17].contains("select \"Auto-Explore on Startup\" option."));
        QVERIFY(TipsList()[18].contains("\"Currently Selected Items(s)\""));
        QVERIFY(TipsList()[16].contains("drive: \n - Explore the drive"));
    }

    // No tip sends the user to a program, command or mark this build does not have.
    void noTipNamesWhatIsNotHere() {
        // Every tip of both tables is searched case-insensitively for each listed phrase, and a
        // failing tip is printed as the message.
        for (const QStringList* tips : {&MainTipsList(), &ViewerTipsList()})
            for (const QString& tip : *tips)
                for (const char* missing :
                     {"qmscan", ".exe", "Map and Disconnect", "Map Drive", "Green button", "red button"})
                    QVERIFY2(!tip.contains(QLatin1String(missing), Qt::CaseInsensitive), qPrintable(tip));
    }

    void theViewerHasItsOwnFourteenTipsAsWritten() {
        const QStringList& tips = ViewerTipsList();
        QCOMPARE(tips.size(), 14);
        // Tip 1 ends with a two-line text separated by a blank line; the concatenated literals
        // must match exactly.
        QVERIFY(tips[0].endsWith("(double-click on folder line if you are in Report mode).\n\n"
                                 "Click on 'Up One Folder' to go to the parent folder."));
        QCOMPARE(tips[1], "You can list in one view all files within a folder and its subfolders by running "
                          "the FileLister tool from the TOOLS menu.");
        QVERIFY(tips[7].contains("list view. \n\nYou may use"));
        QVERIFY(tips[8].endsWith("rapidly spot large file in a specific drive or folder."));
        QVERIFY(tips[10].contains("drive: \n - Start the Analyzer tool\n - Go to the Extension section\n"
                                  " - Choose the Report view\n - Double-click on .MP3 line !!!"));
        QVERIFY(tips[11].contains("just select \"All Loaded Items\" and press SaveAs button."));
        QVERIFY(tips[12].contains("just select \"Currently Selected Items(s)\" and press SaveAs button."));
        QVERIFY(tips[13].startsWith("Quarrymapper Command Line Scanner (qmreport)"));
        // None speaks of exploring from the program, which the viewer cannot do.
        for (const QString& tip : tips)
            QVERIFY2(!tip.contains("EXPLORE") && !tip.contains("REFRESH"), qPrintable(tip));

        // While the viewer scope is open, TipsList must return the very same list object as
        // ViewerTipsList, which is compared by address below.
        EditionScope viewer(true);
        QCOMPARE(&TipsList(), &ViewerTipsList());
    }

    // The viewer pages through its own fourteen tips and keeps the position under its own key;
    // the main program's position stays as it was.
    void theViewerWrapsItsTipsUnderItsOwnKey_data() {
        // stored is the viewer's TipPos before the dialog opens (nullopt for none). shown lists
        // the 1-based positions displayed, in order. storedAfter is the viewer's TipPos
        // afterwards. Any value outside 1..14 starts at tip 1, including 15, 0 and the main
        // table's 20. For example, 13 with two Next clicks shows 13, 14, 1 and then stores 2.
        QTest::addColumn<std::optional<int32_t>>("stored");
        QTest::addColumn<int>("nextClicks");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<int>("storedAfter");
        QTest::addRow("14, closed") << std::optional<int32_t>(14) << 0 << QList<int>{14} << 1;
        QTest::addRow("15") << std::optional<int32_t>(15) << 0 << QList<int>{1} << 2;
        QTest::addRow("0") << std::optional<int32_t>(0) << 0 << QList<int>{1} << 2;
        QTest::addRow("nothing stored") << std::optional<int32_t>() << 0 << QList<int>{1} << 2;
        QTest::addRow("13, next twice") << std::optional<int32_t>(13) << 2 << QList<int>{13, 14, 1} << 2;
        QTest::addRow("20 of the main table") << std::optional<int32_t>(20) << 1 << QList<int>{1, 2} << 3;
    }

    void theViewerWrapsItsTipsUnderItsOwnKey() {
        QFETCH(std::optional<int32_t>, stored);
        QFETCH(int, nextClicks);
        QFETCH(QList<int>, shown);
        QFETCH(int, storedAfter);
        // The main key is given 7 before the viewer scope opens; the last check proves the viewer
        // run left it untouched.
        StoreTipPos(7);
        EditionScope viewer(true);
        if (stored) StoreTipPos(*stored, ViewerProgramKey);
        TTipsForm form;
        QStringList seen;
        WhenShown(form, [&] {
            seen << ShownTip(form);
            for (int i = 0; i < nextClicks; ++i) {
                Click(form, "Button1");
                seen << ShownTip(form);
            }
            Click(form, "Button2");
        });
        form.Execute(true);
        QStringList expected;
        // shown holds 1-based positions, so each one is turned into an index with position - 1.
        for (const int position : shown)
            expected << ViewerTipsList()[position - 1];
        QCOMPARE(seen, expected);
        QCOMPARE(StoredTipPos(ViewerProgramKey), std::optional<int32_t>(storedAfter));
        QCOMPARE(StoredTipPos(), std::optional<int32_t>(7));
    }

    // moveTo is 64-bit and the rows include both int32 extremes. Every value outside 1..20 becomes
    // position 1, and the position after 20 wraps to 1.
    void cursorWrapsAround_data() {
        QTest::addColumn<qint64>("moveTo");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("next");
        QTest::addRow("first") << qint64(1) << 1 << 2;
        QTest::addRow("middle") << qint64(7) << 7 << 8;
        QTest::addRow("last") << qint64(20) << 20 << 1;
        QTest::addRow("zero") << qint64(0) << 1 << 2;
        QTest::addRow("past the end") << qint64(21) << 1 << 2;
        QTest::addRow("negative") << qint64(-5) << 1 << 2;
        QTest::addRow("largest stored") << qint64(INT32_MAX) << 1 << 2;
        QTest::addRow("smallest stored") << qint64(INT32_MIN) << 1 << 2;
    }

    void cursorWrapsAround() {
        QFETCH(qint64, moveTo);
        QFETCH(int, position);
        QFETCH(int, next);
        TipCursor cursor(20);
        cursor.MoveTo(moveTo);
        QCOMPARE(cursor.Position(), position);
        QCOMPARE(cursor.NextPosition(), next);
        // NextPosition only reports the next position; Next moves there, and Position must then
        // equal what was reported.
        cursor.Next();
        QCOMPARE(cursor.Position(), next);
    }

    // A stored value in 1..20 is shown as it is; nothing stored, or any other value, shows tip 1.
    // The value written back is one past the tip shown, so 20 stores 1.
    void showsTheStoredTipAndStoresTheNext_data() {
        QTest::addColumn<std::optional<int32_t>>("stored");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("storedAfter");
        QTest::addRow("nothing stored") << std::optional<int32_t>() << 1 << 2;
        QTest::addRow("5") << std::optional<int32_t>(5) << 5 << 6;
        QTest::addRow("0") << std::optional<int32_t>(0) << 1 << 2;
        QTest::addRow("21") << std::optional<int32_t>(21) << 1 << 2;
        QTest::addRow("-5") << std::optional<int32_t>(-5) << 1 << 2;
        QTest::addRow("20") << std::optional<int32_t>(20) << 20 << 1;
    }

    void showsTheStoredTipAndStoresTheNext() {
        QFETCH(std::optional<int32_t>, stored);
        QFETCH(int, shown);
        QFETCH(int, storedAfter);
        if (stored) StoreTipPos(*stored);
        TTipsForm form;
        QString tip;
        WhenShown(form, [&] {
            tip = ShownTip(form);
            Click(form, "Button2");
        });
        form.Execute(true);
        QCOMPARE(tip, TipsList()[shown - 1]);
        QCOMPARE(StoredTipPos(), std::optional<int32_t>(storedAfter));
    }

    // Starting at 19, three Next clicks show tips 19, 20, 1 and 2. The stored 3 follows the last
    // tip shown, not the first one.
    void nextTipWrapsAndTheNextShowingContinues() {
        StoreTipPos(19);
        TTipsForm form;
        QStringList shown;
        WhenShown(form, [&] {
            shown << ShownTip(form);
            for (int i = 0; i < 3; ++i) {
                Click(form, "Button1");
                shown << ShownTip(form);
            }
            Click(form, "Button2");
        });
        form.Execute(true);
        QCOMPARE(shown, (QStringList{TipsList()[18], TipsList()[19], TipsList()[0], TipsList()[1]}));
        QCOMPARE(StoredTipPos(), std::optional<int32_t>(3));

        // A second dialog, started with false and left by Escape instead of Button2, shows the
        // stored 3 and still moves the stored value on to 4.
        TTipsForm again;
        QString next;
        WhenShown(again, [&] {
            next = ShownTip(again);
            QTest::keyClick(&again, Qt::Key_Escape);
        });
        again.Execute(false);
        QCOMPARE(next, TipsList()[2]);
        QCOMPARE(StoredTipPos(), std::optional<int32_t>(4));
    }

    void aValueOfAnotherTypeShowsTheFirstTip() {
        {
            TRegistry registry;
            QVERIFY(registry.OpenKey(MainProgramKey, true));
            // The string "5" is stored where an integer is expected; the inner block ends this
            // TRegistry's lifetime before ReadTipPos runs.
            registry.WriteString("TipPos", "5");
        }
        // A TipPos of another type is not read as a number and yields position 1.
        QCOMPARE(ReadTipPos(), 1);
    }

    // With nothing stored, ReadTipPos gives 1 and leaves the main key absent. WriteTipPos then
    // creates the key, and 7 reads back.
    void readingNeverCreatesTheKey() {
        QCOMPARE(ReadTipPos(), 1);
        TRegistry registry;
        QVERIFY(!registry.KeyExists(MainProgramKey));
        WriteTipPos(7);
        QCOMPARE(ReadTipPos(), 7);
    }

    // before is the flag passed to Execute, toggle says whether the box is clicked, and after is
    // what ShowAtStartup must report.
    void theCheckBoxComesBack_data() {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("after");
        QTest::addRow("kept on") << true << false << true;
        QTest::addRow("turned off") << true << true << false;
        QTest::addRow("kept off") << false << false << false;
        QTest::addRow("turned on") << false << true << true;
    }

    void theCheckBoxComesBack() {
        QFETCH(bool, before);
        QFETCH(bool, toggle);
        QFETCH(bool, after);
        TTipsForm form;
        // Starts as the opposite of before, so the later comparison passes only if the callback
        // really read the box.
        bool shownTicked = !before;
        WhenShown(form, [&] {
            auto* box = form.findChild<QCheckBox*>("ShowCheckBox");
            shownTicked = box->isChecked();
            if (toggle) box->click();
            Click(form, "Button2");
        });
        form.Execute(before);
        QCOMPARE(shownTicked, before);
        QCOMPARE(form.ShowAtStartup(), after);
    }

    void theDialogKeepsItsSizeFromTipToTip() {
        TTipsForm form;
        form.show();
        const QSize size = form.size();
        // The dialog is at least 527 pixels wide from the start, and every one of the 20 tips must
        // leave its size unchanged.
        QVERIFY(size.width() >= 527);
        auto* label = form.findChild<QLabel*>("TipLabel");
        QCOMPARE(label->textFormat(), Qt::PlainText);
        for (int i = 1; i <= 20; ++i) {
            form.ShowTip(i);
            // Lets any layout change caused by ShowTip take effect before the size is compared.
            QCoreApplication::processEvents();
            QCOMPARE(form.size(), size);
            // The whole tip fits the label.
            QVERIFY(label->heightForWidth(label->width()) <= label->height());
        }
    }
};

// Builds the runner for this test class; the moc include supplies its Q_OBJECT code.
QM_TEST_MAIN(TipsFormTest)
#include "TipsFormTest.moc"
