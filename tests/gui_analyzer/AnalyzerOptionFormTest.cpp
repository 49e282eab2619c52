/*
 * Tests the analyzer options dialog by running it modally through an Options fixture. The fixture
 * swaps the form's message box, colour picker and apply hook for recorders, then lets WhenShown
 * drive the open dialog before Execute returns. Each test then checks what reached storage through
 * ReadPageSettings, ReadDateStyle or the raw bytes of the current-user store. A new TempConfigDir
 * per test keeps stored settings from leaking between tests, while one column list serves the
 * whole run.
 */
#include "gui/tools/analyzer/AnalyzerOptionForm.h"
#include "TempConfigDir.h"
#include "engine/columns/Column.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/columns/ColumnsSingleForm.h"
#include "gui/tools/analyzer/AnalyzerPageSettings.h"
#include "gui/tools/analyzer/ColorSwatch.h"
#include "gui/tools/analyzer/WindowsColor.h"
#include "gui_dialogs/DialogDriver.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace qm;
using namespace qm::test;

namespace {

// Origin of stored day numbers: a stored day value is the count of days after this date, so
// DayZero.addDays(45000) is what a stored 45000 shows, and DayZero.daysTo gives the number written
// back.
const QDate DayZero(1899, 12, 30);

// The dialog as a page runs it, with the colour dialog and the message box answered here.
struct Options {
    TAnalyzerOptionForm form;
    // Five column ids, of which columnsChangeOnlyOnOkOrApply expects three visible at the start
    // (VisibleCount 3) and two after hiding one.
    TColumnGroup columns{nullptr, "Report", {50, 51, 52, 53, 54}, 3};
    std::vector<ShownMessage> shown;
    // Left empty, the picker behaves as a cancelled colour dialog;
    // aCancelledColourPickChangesNothing relies on that default.
    std::optional<QColor> picked;
    // The initial colour the form handed to the picker, which shows the swatch's colour before the
    // click.
    QColor offered;
    int applied = 0;
    // Settings read back from storage inside OnApply, which proves Apply has already written them
    // when the page is told to redraw.
    TAnalyzerPageSettings seenByApply;
    int32_t pageKind = 0;

    // The hooks capture this, so an Options must stay where it was built; they are installed
    // before Run so the form never opens real dialogs.
    explicit Options(int32_t page) : pageKind(page) {
        form.Ask = RecordingAsk(shown);
        form.PickColor = [this](const QColor& initial, QWidget*) {
            offered = initial;
            return picked;
        };
        form.OnApply = [this] {
            ++applied;
            seenByApply = ReadPageSettings(pageKind);
        };
    }
    // Aborts the whole run on a missing name, so a renamed control fails loudly instead of
    // dereferencing null.
    template <class T> T* Child(const char* name) {
        T* found = NamedChild<T>(form, name);
        if (!found) qFatal("missing %s", name);
        return found;
    }
    // Swatch object names are "Swatch" plus the tag; a click calls PickColor with the swatch's
    // colour. Tag n shows DataColors[n-1], 15 the background and 16 the title.
    void Swatch(int tag) {
        QTest::mouseClick(Child<TColorSwatch>(QString("Swatch%1").arg(tag).toLatin1()), Qt::LeftButton);
    }
    bool ApplyEnabled() { return Child<QPushButton>("ApplyButton")->isEnabled(); }
    // The action runs once the dialog is shown and must close it, which every test does with OK or
    // Cancel; the result is what Execute returns.
    int Run(const std::function<void()>& action) {
        WhenShown(form, action);
        return form.Execute(pageKind, columns);
    }
};

// Raw bytes of the current-user store, compared whole to show that Cancel wrote nothing at all.
QByteArray Stored() {
    return TempConfigDir::FileBytes(RegistryRoot::CurrentUser);
}

} // namespace

// QtTest calls init before and cleanup after every slot, so each test starts with an empty config
// directory.
class AnalyzerOptionFormTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempConfigDir> Config;

  private slots:
    // The column list is shared by all tests and freed once at the end.
    void initTestCase() { CreateColumnList({}); }
    void cleanupTestCase() { FreeColumnList(); }
    void init() { Config = std::make_unique<TempConfigDir>(); }
    void cleanup() { Config.reset(); }

    // Which groups and boxes a page kind shows, and the caption of the shared box.
    void visibilityByPageKind_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("reference");
        QTest::addColumn<bool>("dateKinds");
        QTest::addColumn<bool>("other");
        QTest::addColumn<QString>("otherCaption");
        // One row per page kind 0 to 9, giving whether the reference group, the date-kind group
        // and the shared box are visible; page 2 shows all three, page 3 only the date kinds. Only
        // page 0 captions the shared box "Show %".
        const bool shown[10][3] = {{false, false, true}, {false, false, false}, {true, true, true},
                                   {false, true, false}, {false, false, false}, {false, false, true},
                                   {false, false, true}, {false, false, false}, {false, false, false},
                                   {false, false, true}};
        for (int page = 0; page < 10; ++page)
            QTest::addRow("page %d", page) << page << shown[page][0] << shown[page][1] << shown[page][2]
                                           << (page == 0 ? "Show %" : "Show other items");
    }
    void visibilityByPageKind() {
        QFETCH(int, page);
        QFETCH(bool, reference);
        QFETCH(bool, dateKinds);
        QFETCH(bool, other);
        QFETCH(QString, otherCaption);
        Options options(page);
        options.Run([&] {
            QCOMPARE(options.form.windowTitle(), QString("Analyzer options"));
            QCOMPARE(options.Child<QTabWidget>("TabControl")->currentIndex(), 0);
            QCOMPARE(options.Child<QGroupBox>("ReferenceGroup")->isVisible(), reference);
            QCOMPARE(options.Child<QGroupBox>("DateKindGroup")->isVisible(), dateKinds);
            QCOMPARE(options.Child<QCheckBox>("OtherCheckBox")->isVisible(), other);
            QCOMPARE(options.Child<QCheckBox>("OtherCheckBox")->text(), otherCaption);
            // Apply stays disabled until a control changes.
            QVERIFY(!options.ApplyEnabled());
            Click(options.form, "CancelButton");
        });
    }

    // The controls show the stored values; OK writes every control, the shared box as both
    // "Show %" and "Show Other".
    void controlsShowAndWriteTheSettings() {
        // Start from page 0 defaults and change a few values, so the controls can be seen to load
        // storage, not defaults.
        TAnalyzerPageSettings stored = DefaultPageSettings(0);
        stored.DataColors[4] = 0x112233;
        stored.TitleColor = 0x00FF00;
        stored.Legend = false;
        stored.ShowPercent = false;
        stored.ShowOther = true;
        stored.NumberOfFiles = false;
        WritePageSettings(0, stored);
        Options options(0);
        options.picked = QColor(0x10, 0x20, 0x30);
        QCOMPARE(options.Run([&] {
            QVERIFY(!options.Child<QCheckBox>("LegendCheckBox")->isChecked());
            QVERIFY(options.Child<QCheckBox>("Show3DCheckBox")->isChecked());
            // Unchecked although ShowOther is stored true: on page 0 the shared box follows
            // ShowPercent, which is false.
            QVERIFY(!options.Child<QCheckBox>("OtherCheckBox")->isChecked());
            QVERIFY(options.Child<QRadioButton>("SpaceRadio")->isChecked());
            // Swatch5 shows DataColors[4]; ColorFromWindows maps the stored number to the
            // on-screen colour.
            QCOMPARE(options.Child<TColorSwatch>("Swatch5")->Color(), ColorFromWindows(0x112233));
            QCOMPARE(options.Child<TColorSwatch>("Swatch16")->Color(), QColor(Qt::green));
            QCOMPARE(options.Child<TColorSwatch>("Swatch16")->Caption(), QString("Title"));
            options.Child<QTabWidget>("TabControl")->setCurrentIndex(1);
            // The background swatch still holds the page default, so 0xC0C0C0 is offered; picking
            // QColor(0x10,0x20,0x30) later reads back as 0x302010, red in the low byte.
            options.Swatch(15);
            QCOMPARE(options.offered, ColorFromWindows(0xC0C0C0));
            QVERIFY(options.ApplyEnabled());
            options.Child<QCheckBox>("Gradient2")->click();
            options.Child<QTabWidget>("TabControl")->setCurrentIndex(0);
            options.Child<QCheckBox>("LegendCheckBox")->click();
            // NumberRadio stores NumberOfFiles true; SpaceRadio was checked because it was stored
            // false.
            options.Child<QRadioButton>("NumberRadio")->click();
            Click(options.form, "OKButton");
        }),
                 TAnalyzerOptionForm::ResultOk);
        // The shared box was left unchecked and is written to both flags, so the stored ShowOther
        // true becomes false.
        const TAnalyzerPageSettings read = ReadPageSettings(0);
        QCOMPARE(read.BackgroundColor, 0x302010u);
        QCOMPARE(read.DataColors[4], 0x112233u);
        QCOMPARE(read.TitleColor, 0x00FF00u);
        QVERIFY(read.Legend && read.NumberOfFiles && read.Show3D && read.BackgroundGradient);
        QVERIFY(!read.DataGradient);
        QVERIFY(!read.ShowPercent);
        QVERIFY(!read.ShowOther);
        // OK writes the settings itself without calling OnApply.
        QCOMPARE(options.applied, 0);
    }

    // Cancel writes nothing, also after colour changes and Reset.
    void cancelLeavesTheSettings_data() {
        QTest::addColumn<bool>("reset");
        QTest::addRow("colours changed") << false;
        QTest::addRow("reset") << true;
    }
    void cancelLeavesTheSettings() {
        QFETCH(bool, reset);
        TAnalyzerPageSettings stored = DefaultPageSettings(5);
        stored.BackgroundColor = 0x010101;
        stored.BackgroundGradient = false;
        WritePageSettings(5, stored);
        const QByteArray before = Stored();
        Options options(5);
        options.picked = QColor(Qt::red);
        QCOMPARE(options.Run([&] {
            // Red is picked for Swatch3; Reset then restores page 5 defaults over both that pick
            // and the stored background 0x010101.
            options.Swatch(3);
            if (reset) {
                options.Child<QPushButton>("ResetButton")->click();
                QCOMPARE(options.Child<TColorSwatch>("Swatch15")->Color(), ColorFromWindows(0xC0C0C0));
                QCOMPARE(options.Child<TColorSwatch>("Swatch3")->Color(), ColorFromWindows(0x80FF80));
                QVERIFY(options.Child<QCheckBox>("Gradient1")->isChecked());
            }
            Click(options.form, "CancelButton");
        }),
                 TAnalyzerOptionForm::ResultCancel);
        // Byte-equal, so neither the colour change nor Reset was written.
        QCOMPARE(Stored(), before);
    }

    void aCancelledColourPickChangesNothing() {
        Options options(1);
        options.Run([&] {
            // With picked empty the pick is cancelled: swatch 7 keeps its white default and Apply
            // stays disabled.
            options.Swatch(7);
            QCOMPARE(options.offered, ColorFromWindows(0xFFFFFF));
            QCOMPARE(options.Child<TColorSwatch>("Swatch7")->Color(), QColor(Qt::white));
            QVERIFY(!options.ApplyEnabled());
            Click(options.form, "CancelButton");
        });
    }

    // Apply writes before the page redraws, and what it wrote stays after Cancel.
    void applyThenCancelKeepsWhatApplyWrote() {
        Options options(6);
        options.picked = QColor(0x40, 0x50, 0x60);
        QCOMPARE(options.Run([&] {
            options.Swatch(1);
            options.Child<QCheckBox>("Show3DCheckBox")->click();
            Click(options.form, "ApplyButton");
            QCOMPARE(options.applied, 1);
            QVERIFY(!options.ApplyEnabled());
            // The picked 0x40,0x50,0x60 is stored as 0x605040 in DataColors[0] before OnApply
            // runs.
            QCOMPARE(options.seenByApply.DataColors[0], 0x605040u);
            QVERIFY(options.seenByApply.Show3D);
            Click(options.form, "CancelButton");
        }),
                 TAnalyzerOptionForm::ResultCancel);
        // Apply's writes survive the later Cancel.
        QVERIFY(ReadPageSettings(6).Show3D);
        QCOMPARE(ReadPageSettings(6).DataColors[0], 0x605040u);
    }

    // The column choices reach the set only through OK or Apply.
    void columnsChangeOnlyOnOkOrApply_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("changed");
        QTest::addRow("OK") << "OKButton" << true;
        QTest::addRow("Apply") << "ApplyButton" << true;
        QTest::addRow("Cancel") << "CancelButton" << false;
    }
    void columnsChangeOnlyOnOkOrApply() {
        QFETCH(QString, button);
        QFETCH(bool, changed);
        Options options(4);
        // Snapshot of the column group before the dialog, to show that edits on the columns page
        // stay local until OK or Apply.
        const std::vector<int32_t> before = options.columns.SaveToArray();
        options.Run([&] {
            auto* page = options.Child<TColumnsSingleForm>("ColumnsSingleForm");
            page->SelectLine(1);
            page->HideClick();
            QVERIFY(options.ApplyEnabled());
            QCOMPARE(options.columns.SaveToArray(), before);
            Click(options.form, button.toLatin1());
            // Apply leaves the dialog open, so it is closed with Cancel; OK and Cancel already
            // closed it.
            if (options.form.isVisible()) Click(options.form, "CancelButton");
        });
        QCOMPARE(options.columns.SaveToArray() != before, changed);
        QCOMPARE(options.columns.VisibleCount(), changed ? 2 : 3);
    }

    // The reference date on the Date page: a choice that stays as it was starts no new
    // analysis; another style or another day does, and is stored.
    void referenceDateChoice_data() {
        QTest::addColumn<int>("storedStyle");
        QTest::addColumn<int>("storedDay");
        QTest::addColumn<QString>("radio"); // empty: untouched
        QTest::addColumn<int>("daysLater");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("writtenStyle");
        // Style 0 is now, 1 exploration, 2 custom with a day; e.g. "custom, another day" moves
        // stored 45000 three days on, so 45003 is written and the flag is set.
        QTest::addRow("untouched now") << 0 << 0 << "" << 0 << false << 0;
        QTest::addRow("untouched exploration") << 1 << 0 << "" << 0 << false << 1;
        QTest::addRow("untouched custom") << 2 << 45000 << "" << 0 << false << 2;
        QTest::addRow("now to exploration") << 0 << 0 << "ExpRadio" << 0 << true << 1;
        QTest::addRow("custom, another day") << 2 << 45000 << "CustomRadio" << 3 << true << 2;
        QTest::addRow("exploration to custom") << 1 << 0 << "CustomRadio" << 0 << true << 2;
    }
    void referenceDateChoice() {
        QFETCH(int, storedStyle);
        QFETCH(int, storedDay);
        QFETCH(QString, radio);
        QFETCH(int, daysLater);
        QFETCH(bool, changed);
        QFETCH(int, writtenStyle);
        WriteDateStyle({storedStyle, storedDay});
        Options options(2);
        int32_t chosenDay = 0;
        QCOMPARE(options.Run([&] {
            auto* date = options.Child<QDateEdit>("DateEdit");
            // The date field is enabled only while the custom style is chosen.
            QCOMPARE(date->isEnabled(), storedStyle == 2);
            if (storedStyle == 2) QCOMPARE(date->date(), DayZero.addDays(storedDay));
            if (!radio.isEmpty()) options.Child<QRadioButton>(radio.toLatin1())->click();
            QCOMPARE(date->isEnabled(), writtenStyle == 2);
            date->setDate(date->date().addDays(daysLater));
            // The day in the field is written as Value for every style, not only custom, which is
            // why every row compares Value to chosenDay.
            chosenDay = static_cast<int32_t>(DayZero.daysTo(date->date()));
            Click(options.form, "OKButton");
        }),
                 TAnalyzerOptionForm::ResultOk);
        // Queried after Execute returns, as the page would do to decide whether to analyse again.
        QCOMPARE(options.form.DateStyleChanged(), changed);
        QCOMPARE(ReadDateStyle().Style, writtenStyle);
        QCOMPARE(ReadDateStyle().Value, chosenDay);
    }

    // Apply remembers the choice it applied: the page re-analyses once, not at every Apply.
    void applyRemembersTheDateChoice() {
        Options options(2);
        bool changedAtApply = false;
        // Replaces the fixture hook to read the flag at the moment Apply hands control to the
        // page.
        options.form.OnApply = [&] { changedAtApply = options.form.DateStyleChanged(); };
        options.Run([&] {
            options.Child<QRadioButton>("ExpRadio")->click();
            Click(options.form, "ApplyButton");
            QVERIFY(changedAtApply);
            // Apply clears the flag once the page has seen it, so a later Apply or OK does not
            // trigger a second analysis.
            QVERIFY(!options.form.DateStyleChanged());
            Click(options.form, "CancelButton");
        });
        QCOMPARE(ReadDateStyle().Style, 1);
    }

    void otherPagesLeaveTheDateChoice() {
        WriteDateStyle({2, 40000});
        // Page 3 has no reference group, so OK keeps the stored custom style and day.
        Options options(3);
        options.Run([&] { Click(options.form, "OKButton"); });
        QVERIFY(!options.form.DateStyleChanged());
        QCOMPARE(ReadDateStyle().Style, 2);
        QCOMPARE(ReadDateStyle().Value, 40000);
    }

    // A day left half-typed is refused with a message instead of becoming the field's
    // previous date; the dialog stays open and nothing is written.
    void anUnfinishedCustomDateIsRefused_data() {
        QTest::addColumn<QString>("leave"); // how the field is left
        QTest::addRow("OK clicked") << "click";
        QTest::addRow("Enter pressed") << "enter";
    }
    void anUnfinishedCustomDateIsRefused() {
        QFETCH(QString, leave);
        WriteDateStyle({2, 45000});
        Options options(2);
        options.Run([&] {
            // Focus must be on the field for the key clicks to reach it.
            options.form.activateWindow();
            auto* date = options.Child<QDateEdit>("DateEdit");
            date->setFocus();
            // Deleting the last two characters leaves text the field cannot accept as a date.
            QTest::keyClick(date, Qt::Key_End);
            QTest::keyClick(date, Qt::Key_Backspace);
            QTest::keyClick(date, Qt::Key_Backspace);
            QVERIFY(!date->hasAcceptableInput());
            if (leave == "enter")
                QTest::keyClick(date, Qt::Key_Return);
            else
                QTest::mouseClick(options.Child<QPushButton>("OKButton"), Qt::LeftButton);
            QVERIFY(options.form.isVisible());
            // The refusal goes through Ask exactly once, as a warning.
            QCOMPARE(options.shown.size(), size_t(1));
            QCOMPARE(options.shown[0].kind, int(MsgKind::Warning));
            QVERIFY(options.shown[0].text.contains("is not a valid date"));
            QCOMPARE(ReadDateStyle().Value, 45000);
            // A whole date is taken.
            options.Child<QDateEdit>("DateEdit")->setDate(QDate(2024, 1, 2));
            Click(options.form, "OKButton");
        });
        // The whole date is accepted with no second message.
        QCOMPARE(options.shown.size(), size_t(1));
        QCOMPARE(ReadDateStyle().Style, 2);
        QCOMPARE(ReadDateStyle().Value, int(DayZero.daysTo(QDate(2024, 1, 2))));
    }
};

QM_TEST_MAIN(AnalyzerOptionFormTest)
#include "AnalyzerOptionFormTest.moc"
