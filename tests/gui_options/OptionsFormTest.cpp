// The options dialog: its pages and controls, the values it is given and gives back (units
// outside the known ones included), the excluded-folder list's editing, the skin and language
// lists built from their folders, the preview, the message for a chosen file that is damaged,
// and the font override it stores on OK.
#include "gui/options/OptionsForm.h"
#include "EditionScope.h"
#include "LanguageFileBytes.h"
#include "TempConfigDir.h"
#include "core/settings/FontHook.h"
#include "core/settings/Options.h"
#include "gui/options/OptionsFileLists.h"
#include "gui/options/SkinPreviewForm.h"
#include "gui_dialogs/DialogDriver.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace qm;
using namespace qm::test;

namespace {

// A skin with one colour entry and one style-sheet rule; the preview test expects the #203040
// Window colour in the palette and the #ff0000 rule in the style sheet, so changing either value
// means changing those checks.
const QByteArray GoodSkin = "[colors]\nWindow = #203040\n[style]\nQPushButton { color: #ff0000; }\n";
// Names a colour role the tests expect the skin reader to refuse: the preview hides for it, and OK
// on it brings an error message.
const QByteArray DamagedSkin = "[colors]\nNoSuchRole = #ffffff\n";

// Remembers the font name it is given, as the window programs' font component would.
class RecordingFont : public IFontConfigure {
  public:
    // Only stores the name; fontOverrideIsStoredOnOk reads Name after each Execute to see what OK
    // or Cancel passed on.
    void SetFontName(const QString& name) override { Name = name; }
    QString GetFontName() const override { return Name; }
    // Empty until a name is set, and empty again after an OK with the override unticked.
    QString Name;
};

// Gathers item texts in row order so a whole list can be checked with one QCOMPARE against a
// QStringList.
QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

} // namespace

// QtTest runs each private slot as one test and calls init before each, so every test starts with
// a new temporary folder.
class OptionsFormTest : public QObject {
    Q_OBJECT

  private:
    // Replaced in init; the QTemporaryDir being replaced deletes its folder, so files from one
    // test never show in the next test's lists.
    std::unique_ptr<QTemporaryDir> FFolder;

    // Creates or overwrites name in the test folder and returns the full path, which tests pass to
    // SetSkin or SetLanguage or compare with SkinFile and LangFile; the QFile closes at the end of
    // the method, so the bytes are on disk before a dialog reads the folder.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = FFolder->path() + QLatin1Char('/') + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }
    // A dialog that lists the test folder's skins and languages only.
    std::unique_ptr<TOptionsForm> MakeForm(std::vector<ShownMessage>* shown = nullptr) {
        auto form = std::make_unique<TOptionsForm>();
        // Both lists are built from these folders, so they hold only what the test wrote there
        // plus the built-in Default and English entries.
        form->SkinFolders = {FFolder->path()};
        form->LanguageFolders = {FFolder->path()};
        // With a vector, messages are recorded there instead of shown, so
        // damagedChoiceKeepsTheCurrentFile can count and read them.
        if (shown) form->Ask = RecordingAsk(*shown);
        return form;
    }

  private slots:
    void init() { FFolder = std::make_unique<QTemporaryDir>(); } // each test lists its own files

    void pagesAndCaptions() {
        TOptionsForm form;
        // Controls are found by object name, so renaming one in the form breaks these lookups.
        auto* pages = NamedChild<QTabWidget>(form, "PageControl1");
        QVERIFY(pages);
        QStringList titles;
        for (int page = 0; page < pages->count(); ++page)
            titles << pages->tabText(page);
        // The order matters beyond captions: other tests reach pages through SkinPage, SizePage,
        // IconsPage, FontPage and ExcludePage.
        QCOMPARE(titles,
                 QStringList({"General", "Size", "Icons", "Skin", "Language", "Font", "Exclude Folders"}));
        // In a caption & marks the mnemonic and && shows a literal ampersand, so "Enable &Drag &&
        // Drop" reads Enable Drag & Drop with D as the mnemonic.
        const std::pair<const char*, const char*> controls[] = {
            {"TipsCheckBox", "Sh&ow Tip of the day on Startup"},
            {"DragCheckBox", "Enable &Drag && Drop"},
            {"ShellCheckBox", "Sh&ell Integration (Context Menu)"},
            {"DeniedCheckBox", "&Bypass access denied errors when possible"},
            {"FontCheckBox", "Override Default Application Font to:"},
            {"ExcludeCheckBox", "Enable folders exclusion"},
        };
        for (const auto& [name, caption] : controls) {
            auto* box = NamedChild<QCheckBox>(form, name);
            QVERIFY2(box, name);
            QCOMPARE(box->text(), QString::fromLatin1(caption));
        }
        // Only existence is checked here; other tests check the states of these buttons.
        for (const char* radio : {"RadioButton1", "RadioButton4", "RadioButton9", "RadioButton12",
                                  "RadioButton13", "RadioButton16", "RadioButton5", "RadioButton6",
                                  "RadioButton17", "RadioButton18", "SkinRadio1", "SkinRadio2"})
            QVERIFY2(NamedChild<QRadioButton>(form, radio), radio);
        // RadioButton16 is the drive size in GB, the choice a fresh dialog has checked.
        QCOMPARE(NamedChild<QRadioButton>(form, "RadioButton16")->text(), QStringLiteral("gigabytes (GB)"));
        QCOMPARE(NamedChild<QRadioButton>(form, "RadioButton17")->text(),
                 QStringLiteral("Use Real Icons (slower)"));
    }

    // Skins always reach every window here: the choice between controls only and whole forms
    // is not offered, in either program.
    void theSkinPageOffersNoFormsOption() {
        // Runs for the main program and then the viewer; each EditionScope lasts for one pass of
        // the loop.
        for (const bool viewer : {false, true}) {
            EditionScope edition(viewer);
            auto form = MakeForm();
            // isVisible is true only for shown widgets, so the dialog is shown before the checks.
            form->show();
            // On the Skin page the list is visible while the two radio buttons stay hidden, which
            // is what the loop checks.
            NamedChild<QTabWidget>(*form, "PageControl1")->setCurrentIndex(TOptionsForm::SkinPage);
            QVERIFY(NamedChild<QWidget>(*form, "SkinListBox")->isVisible());
            for (const char* name : {"SkinRadio1", "SkinRadio2"})
                QVERIFY2(!NamedChild<QWidget>(*form, name)->isVisible(), name);
        }
    }

    // A fresh dialog shows the settings' defaults.
    void defaultsAreTheSettingsDefaults() {
        TOptionsForm form;
        // Compares every field at once, so any control that does not start at its default makes
        // this fail.
        QCOMPARE(form.Values(), TOptionsValues());
        QVERIFY(NamedChild<QRadioButton>(form, "RadioButton2")->isChecked());  // list in KB
        QVERIFY(NamedChild<QRadioButton>(form, "RadioButton16")->isChecked()); // drive in GB
        QVERIFY(NamedChild<QRadioButton>(form, "RadioButton5")->isChecked());  // real local icons
        // The exclusion list starts disabled; excludedListEditing shows it enabling with the
        // Enable folders exclusion box.
        QVERIFY(!NamedChild<QListWidget>(form, "ListBox1")->isEnabled());
    }

    // The viewer hides the switches of what it cannot do and the Icons and Exclude Folders
    // pages; paging with Ctrl+Tab, which reaches every page in the main program, never reaches
    // them in the viewer, and their values come back exactly as given. The other controls work
    // alike in both.
    void theViewerHidesWhatItLacks_data() {
        QTest::addColumn<bool>("viewer");
        QTest::newRow("main program") << false;
        QTest::newRow("viewer") << true;
    }
    void theViewerHidesWhatItLacks() {
        QFETCH(bool, viewer);
        EditionScope edition(viewer);
        auto form = MakeForm();
        // The values set here belong to the switches and pages the viewer hides, so the final
        // comparison shows whether they come back unchanged.
        TOptionsValues given;
        given.AskSave = false;
        given.DragDrop = false;
        given.OwnerInformation = true;
        given.ShellIntegration = false;
        given.LocalRealIcons = false;
        given.NetworkRealIcons = true;
        given.ExcludeText = QStringLiteral("/BACKUP/\r\n");
        given.ExcludeActive = true;
        form->SetValues(given);
        QSet<int> pagesReached;
        // The checks run in this callback while Execute has the dialog shown, since visibility and
        // key paging need a shown dialog; Button1 then closes it.
        WhenShown(*form, [&] {
            for (const char* name :
                 {"SaveCheckBox", "ShellCheckBox", "OwnerCheckBox", "OwnerLabel", "DragCheckBox"})
                QVERIFY2(NamedChild<QWidget>(*form, name)->isVisible() == !viewer, name);
            QVERIFY(NamedChild<QWidget>(*form, "TipsCheckBox")->isVisible());
            QVERIFY(NamedChild<QWidget>(*form, "DeniedCheckBox")->isVisible());
            auto* pages = NamedChild<QTabWidget>(*form, "PageControl1");
            for (const char* name : {"IconTabSheet", "ExcludeTabSheet"})
                QVERIFY2(pages->isTabVisible(pages->indexOf(NamedChild<QWidget>(*form, name))) == !viewer,
                         name);
            // Twice the page count of Ctrl+Tab presses, e.g. 14 with seven pages, goes all the way
            // round from any start, so every reachable page is recorded.
            for (int i = 0; i < 2 * pages->count(); ++i) {
                QTest::keyClick(pages->currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
                pagesReached << pages->currentIndex();
            }
            // The Size page is reachable in both editions, so this change is made in both and must
            // come back in Values.
            pages->setCurrentIndex(TOptionsForm::SizePage);
            NamedChild<QRadioButton>(*form, "RadioButton4")->click(); // list in GB
            // Button1 is OK: Execute then returns 1.
            Click(*form, "Button1");
        });
        QCOMPARE(form->Execute(), 1);
        // The Icons and Exclude Folders pages are reached in the main program and never in the
        // viewer.
        QCOMPARE(pagesReached.contains(TOptionsForm::IconsPage), !viewer);
        QCOMPARE(pagesReached.contains(TOptionsForm::ExcludePage), !viewer);
        QVERIFY(pagesReached.contains(TOptionsForm::FontPage));
        // Only the list unit differs from what was given, GB being stored as 3; the values of
        // hidden controls come back as they were.
        TOptionsValues expected = given;
        expected.ListUnit = 3;
        QCOMPARE(form->Values(), expected);
    }

    void valuesRoundTrip_data() {
        QTest::addColumn<TOptionsValues>("values");
        QTest::newRow("defaults") << TOptionsValues();
        TOptionsValues flipped;
        flipped.ShowTips = true;
        flipped.AskSave = false;
        flipped.BypassAccessDenied = false;
        flipped.DragDrop = false;
        flipped.OwnerInformation = true;
        flipped.ShellIntegration = false;
        // 0, 3 and 2 are bytes, GB and MB, the codes unknownUnitsShowTheirFallback confirms.
        flipped.ListUnit = 0;
        flipped.AnalyzerUnit = 3;
        flipped.DriveUnit = 2;
        flipped.LocalRealIcons = false;
        flipped.RemovableRealIcons = true;
        flipped.NetworkRealIcons = true;
        flipped.ExcludeText = QStringLiteral("/BACKUP/\r\n/tmp/\r\n");
        flipped.ExcludeActive = true;
        flipped.SkinForm = true;
        QTest::newRow("every switch turned") << flipped;
        TOptionsValues units;
        units.ListUnit = 2;
        units.AnalyzerUnit = 0;
        units.DriveUnit = 1;
        QTest::newRow("other units") << units;
    }
    // SetValues followed by Values must give an equal struct, so every field has to be kept by the
    // dialog.
    void valuesRoundTrip() {
        QFETCH(TOptionsValues, values);
        auto form = MakeForm();
        form->SetValues(values);
        QCOMPARE(form->Values(), values);
    }

    // Units outside the known ones show the group's fallback, and OK gives it back.
    void unknownUnitsShowTheirFallback_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("list");
        QTest::addColumn<int>("drive");
        QTest::newRow("bytes") << 0 << 0 << 0;
        QTest::newRow("KB") << 1 << 1 << 1;
        QTest::newRow("MB") << 2 << 2 << 2;
        QTest::newRow("GB") << 3 << 3 << 3;
        QTest::newRow("7") << 7 << 1 << 3;
        QTest::newRow("-1") << -1 << 1 << 3;
    }
    void unknownUnitsShowTheirFallback() {
        QFETCH(int, stored);
        QFETCH(int, list);
        QFETCH(int, drive);
        TOptionsForm form;
        // The same stored code goes to all three groups, so one row tests each group's fallback.
        form.SetUnits(stored, stored, stored);
        QCOMPARE(form.ListUnit(), list);
        // The analyzer group shares the list group's fallback, hence the reuse of the list column.
        QCOMPARE(form.AnalyzerUnit(), list);
        QCOMPARE(form.DriveUnit(), drive);
    }

    void excludedListEditing() {
        TOptionsForm form;
        // Each folder ends in \r\n, the last one included; with exclusion off, the field and the
        // Add button start disabled.
        form.SetExclude(QStringLiteral("/BACKUP/\r\n/cache/\r\n"), false);
        auto* list = NamedChild<QListWidget>(form, "ListBox1");
        auto* edit = NamedChild<QLineEdit>(form, "Edit1");
        QVERIFY(!edit->isEnabled() && !NamedChild<QPushButton>(form, "AddButton")->isEnabled());
        // Ticking the box enables the field, the list and the Clear button.
        NamedChild<QCheckBox>(form, "ExcludeCheckBox")->setChecked(true);
        QVERIFY(edit->isEnabled() && list->isEnabled() &&
                NamedChild<QPushButton>(form, "ClearButton")->isEnabled());

        // A duplicate, a blank entry and one differing only in case: only the first /tmp/ and
        // /TMP/ are added, and the field is emptied after every click whether anything was added
        // or not.
        for (const char* text : {"/tmp/", "/tmp/", "   ", "/TMP/"}) {
            edit->setText(QString::fromLatin1(text));
            NamedChild<QPushButton>(form, "AddButton")->click();
            QVERIFY(edit->text().isEmpty());
        }
        QCOMPARE(Texts(list), QStringList({"/BACKUP/", "/cache/", "/tmp/", "/TMP/"}));
        // Enter in the field adds, and leaves the dialog open.
        form.show();
        edit->setFocus();
        edit->setText(QStringLiteral("/old/"));
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(form.isVisible());
        // The four earlier entries plus /old/.
        QCOMPARE(list->count(), 5);
        // Rows 0 and 2 are /BACKUP/ and /tmp/; both go in one click, leaving /cache/, /TMP/ and
        // /old/ in that order.
        list->item(0)->setSelected(true);
        list->item(2)->setSelected(true);
        NamedChild<QPushButton>(form, "RemoveButton")->click();
        QCOMPARE(form.ExcludeText(), QStringLiteral("/cache/\r\n/TMP/\r\n/old/\r\n"));
        NamedChild<QPushButton>(form, "ClearButton")->click();
        // An empty list gives an empty string, not a lone line break.
        QCOMPARE(form.ExcludeText(), QString());
    }

    void skinAndLanguageLists() {
        // Only .qmskin files become skins: notes.txt holds skin content but is not listed.
        Write(QStringLiteral("night.qmskin"), GoodSkin);
        Write(QStringLiteral("azure.qmskin"), GoodSkin);
        Write(QStringLiteral("notes.txt"), GoodSkin);
        // A copy of the built-in skin named default.qmskin must not appear twice; it is listed
        // once as Default.
        QFile builtIn(BuiltInSkinPath()); // installed as a file too, listed once as "Default"
        QVERIFY(builtIn.open(QIODevice::ReadOnly));
        Write(QStringLiteral("default.qmskin"), builtIn.readAll());
        // Klf builds a language file from its header and body; these names give the entry German
        // (Deutsch).
        const QString german =
            Write(QStringLiteral("german.klf"),
                  Klf(TLangHeader{QStringLiteral("German"), QStringLiteral("Deutsch"), {}, {}, {}, {}},
                      QStringLiteral("Cancel=Abbrechen\r\n")));
        // An unreadable language file is left out of the list.
        Write(QStringLiteral("broken.klf"), "not a language file");
        // A header whose names run over several lines is listed by their first lines.
        Write(QStringLiteral("greek.klf"), Klf(TLangHeader{QStringLiteral("Greek\r\nline two\nline three"),
                                                           QStringLiteral("Ellinika\rmore"),
                                                           {},
                                                           {},
                                                           {},
                                                           {}},
                                               QStringLiteral("Cancel=Akyro\r\n")));
        auto form = MakeForm();
        form->SetSkin(false, FFolder->path() + QStringLiteral("/night.qmskin"));
        form->SetLanguage(german);
        auto* skins = NamedChild<QListWidget>(*form, "SkinListBox");
        // Default comes first, then each skin by its file name without the extension.
        QCOMPARE(Texts(skins), QStringList({"Default", "azure", "night"}));
        QCOMPARE(form->SkinFile(), FFolder->path() + QStringLiteral("/night.qmskin"));
        // English is listed though no English file was written; the other entries show the name
        // and the native name in brackets.
        QCOMPARE(Texts(NamedChild<QListWidget>(*form, "LangListBox")),
                 QStringList({"English (English)", "German (Deutsch)", "Greek (Ellinika)"}));
        QCOMPARE(form->LangFile(), german);
        // Row 0 is Default, and choosing it gives an empty SkinFile, which the dialog uses for the
        // built-in skin.
        skins->setCurrentRow(0);
        QCOMPARE(form->SkinFile(), QString()); // the built-in skin
        // A path not found in the list selects no file, so LangFile gives an empty string.
        form->SetLanguage(QStringLiteral("/somewhere/else.klf"));
        QCOMPARE(form->LangFile(), QString());
    }

    void previewShowsTheSelectedSkin() {
        // The z keeps the damaged skin after good.qmskin in the list: rows are Default, good,
        // zdamaged.
        const QString good = Write(QStringLiteral("good.qmskin"), GoodSkin);
        Write(QStringLiteral("zdamaged.qmskin"), DamagedSkin);
        auto form = MakeForm();
        // An empty path selects the built-in skin at row 0.
        form->SetSkin(false, QString());
        form->show();
        // The preview exists from the start and is shown for the built-in skin.
        QVERIFY(form->Preview() && !form->Preview()->isHidden()); // the built-in skin
        auto* skins = NamedChild<QListWidget>(*form, "SkinListBox");
        // Row 1 is good.qmskin; the preview takes both its style sheet and its Window colour.
        skins->setCurrentRow(1);
        QVERIFY(!form->Preview()->isHidden());
        QCOMPARE(form->Preview()->styleSheet(), form->Preview()->SkinData().StyleSheet());
        QVERIFY(form->Preview()->styleSheet().contains(QStringLiteral("#ff0000")));
        QCOMPARE(form->Preview()->palette().color(QPalette::Window), QColor(QStringLiteral("#203040")));
        // Row 2, the damaged skin, hides the preview.
        skins->setCurrentRow(2);
        QVERIFY(form->Preview()->isHidden()); // a damaged skin shows nothing
    }

    // A chosen skin or language file is read again on OK: a damaged one gets a message and
    // the current one stays, while the dialog's other changes are taken.
    void damagedChoiceKeepsTheCurrentFile() {
        // The skin list holds Default, current and damaged in that order; the language list holds
        // English and German.
        const QString current = Write(QStringLiteral("current.qmskin"), GoodSkin);
        Write(QStringLiteral("damaged.qmskin"), DamagedSkin);
        const QString german =
            Write(QStringLiteral("german.klf"),
                  Klf(TLangHeader{QStringLiteral("German"), QStringLiteral("Deutsch"), {}, {}, {}, {}},
                      QStringLiteral("Cancel=Abbrechen\r\n")));
        std::vector<ShownMessage> shown;
        auto form = MakeForm(&shown);
        form->SetSkin(false, current);
        form->SetLanguage(QString());
        NamedChild<QListWidget>(*form, "SkinListBox")->setCurrentRow(2); // damaged
        NamedChild<QListWidget>(*form, "LangListBox")->setCurrentRow(1); // german, listed while good
        // Cutting the file to 40 bytes after the list was built damages it where only the read on
        // OK can find it.
        QFile::resize(german, 40);                                       // ... and damaged since
        // A change that must still be taken while both file choices are refused.
        NamedChild<QCheckBox>(*form, "TipsCheckBox")->setChecked(true);
        int result = 0;
        WhenShown(*form, [&] { Click(*form, "Button1"); });
        result = form->Execute();
        QCOMPARE(result, 1);
        // One message for each refused file, the skin's first.
        QCOMPARE(shown.size(), size_t{2});
        QVERIFY(shown[0].text.contains(QStringLiteral("damaged.qmskin")));
        QVERIFY(shown[1].text.contains(QStringLiteral("german.klf")));
        // Only the skin message's kind is checked: an error.
        QCOMPARE(shown[0].kind, int(MsgKind::Error));
        // Both choices stay as the dialog held them before: the current skin, and the empty
        // language path set above.
        QCOMPARE(form->SkinFile(), current);
        QCOMPARE(form->LangFile(), QString());
        QVERIFY(form->ShowTips());
    }

    // OK stores the font override, or an empty name when it is unticked; Cancel stores nothing.
    void fontOverrideIsStoredOnOk() {
        // Keeps the settings this test stores in a temporary configuration folder.
        TempConfigDir config;
        // The form reaches the font component and the options through these globals, which point
        // to locals here and are cleared at the end, before the locals go.
        RecordingFont font;
        FontConfigure = &font;
        TOptions options;
        Options = &options;
        auto form = MakeForm();
        // Replaces the font picker with one that always answers Serif Test and true, so FontButton
        // opens no window.
        form->AskFont = [](QWidget*, QString& family) {
            family = QStringLiteral("Serif Test");
            return true;
        };
        WhenShown(*form, [&] {
            // The override starts unticked, and FontButton is enabled only while it is ticked.
            QVERIFY(!NamedChild<QCheckBox>(*form, "FontCheckBox")->isChecked());
            QVERIFY(!NamedChild<QPushButton>(*form, "FontButton")->isEnabled());
            NamedChild<QCheckBox>(*form, "FontCheckBox")->setChecked(true);
            Click(*form, "FontButton");
            // The label shows the picked family before OK.
            QCOMPARE(NamedChild<QLabel>(*form, "FontLabel")->text(), QStringLiteral("Serif Test"));
            // Button2 is Cancel: Execute returns 2 and the font name is left empty.
            Click(*form, "Button2");
        });
        QCOMPARE(form->Execute(), 2);
        QCOMPARE(font.Name, QString());
        // The same form is shown again; the override is ticked and picked anew, since Cancel
        // stored nothing.
        WhenShown(*form, [&] {
            NamedChild<QCheckBox>(*form, "FontCheckBox")->setChecked(true);
            Click(*form, "FontButton");
            Click(*form, "Button1");
        });
        QCOMPARE(form->Execute(), 1);
        QCOMPARE(font.Name, QStringLiteral("Serif Test"));
        WhenShown(*form, [&] {
            // Reopening after OK shows the stored override, ticked and with its family.
            QVERIFY(NamedChild<QCheckBox>(*form, "FontCheckBox")->isChecked());
            QCOMPARE(NamedChild<QLabel>(*form, "FontLabel")->text(), QStringLiteral("Serif Test"));
            // Unticking and then OK stores an empty name, as checked below.
            NamedChild<QCheckBox>(*form, "FontCheckBox")->setChecked(false);
            Click(*form, "Button1");
        });
        QCOMPARE(form->Execute(), 1);
        QCOMPARE(font.Name, QString());
        // Cleared before the locals they point to are destroyed.
        Options = nullptr;
        FontConfigure = nullptr;
    }

    void restartDecision_data() {
        QTest::addColumn<TOptionsValues>("after");
        QTest::addColumn<bool>("restart");
        // Each row changes the defaults in one way, and the test compares it with a
        // default-constructed value.
        const TOptionsValues before;
        QTest::newRow("nothing changed") << before << false;
        TOptionsValues values = before;
        // Turning drag and drop off needs no restart; the test body shows that turning it on does.
        values.DragDrop = false;
        QTest::newRow("drag and drop off") << values << false;
        values = before;
        // Skin frames, another skin file and another language each need a restart.
        values.SkinForm = true;
        QTest::newRow("skin frames") << values << true;
        values = before;
        values.SkinFile = QStringLiteral("/x/night.qmskin");
        QTest::newRow("another skin") << values << true;
        values = before;
        values.LangFile = QStringLiteral("/x/german.klf");
        QTest::newRow("another language") << values << true;
        values = before;
        // Units, shell integration and exclusion changed together still need no restart.
        values.ListUnit = 3;
        values.ShellIntegration = false;
        values.ExcludeActive = true;
        QTest::newRow("units, integration, exclusion") << values << false;
    }
    void restartDecision() {
        QFETCH(TOptionsValues, after);
        QFETCH(bool, restart);
        QCOMPARE(OptionsNeedRestart(TOptionsValues(), after), restart);
        TOptionsValues noDrag;
        noDrag.DragDrop = false;
        TOptionsValues drag = noDrag;
        drag.DragDrop = true;
        QVERIFY(OptionsNeedRestart(noDrag, drag)); // turning it on needs a restart
    }
};

QM_TEST_MAIN(OptionsFormTest)
#include "OptionsFormTest.moc"
