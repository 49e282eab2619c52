/*
 * Tests the analyzer's custom report editor and the dialog that names a new report. A report spec
 * is a name followed by its items, each closed by the End character, as Spec builds it.
 * SaveReports and LoadReports keep the reports of each kind as numbered values under the
 * analyzer's Report key. Editor builds a form the way the page does: its Ask and AskReportName
 * hooks record messages and hand out queued names, it is filled with specs, and Run shows it
 * modally with Execute. Every slot gets a fresh temporary config directory from init, which
 * cleanup drops.
 */
#include "gui/tools/analyzer/AnalyzerCustomForm.h"
#include "TempConfigDir.h"
#include "core/items/TypeList.h"
#include "core/settings/RegistryAccess.h"
#include "engine/analyzer/AnalyzerCustomGroups.h"
#include "gui/tools/analyzer/AnalyzerCustomNewForm.h"
#include "gui/tools/analyzer/AnalyzerPageSettings.h"
#include "gui_dialogs/DialogDriver.h"
#include "platform/settings/Registry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace qm;
using namespace qm::test;

namespace {

// Closes the name and each item of a spec.
const QChar End(0x0001);

// Example: Spec("A", {".X"}) gives "A", End, ".X", End, while a report with no items is its name
// and one End.
QString Spec(const QString& name, const QStringList& items) {
    QString spec = name + End;
    for (const QString& item : items)
        spec += item + End;
    return spec;
}

// Example: Numbered(3) gives .E0, .E1 and .E2, distinct items for reaching the item limit.
QStringList Numbered(int count) {
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QStringLiteral(".E%1").arg(i);
    return items;
}

QString ReportKey() {
    return AnalyzerSettingsKey() + "\\Report";
}

// QVERIFY returns from this helper only, but the test is still marked failed if the key cannot be
// opened for writing.
void OnReportKey(const std::function<void(TRegistry&)>& use) {
    QVERIFY(WithRegistryKey(RegistryRoot::CurrentUser, ReportKey(), KeyAccess::Write, use));
}

// isExt picks the extension or the type group class for every spec, so the kind survives a save
// and a load.
TCustomReportList Groups(bool isExt, const QStringList& specs) {
    TCustomReportList list;
    for (const QString& spec : specs) {
        if (isExt)
            list.push_back(std::make_unique<TAnalyzerCusExtGroup>(spec));
        else
            list.push_back(std::make_unique<TAnalyzerCusTypeGroup>(spec));
    }
    return list;
}

QStringList SpecsOf(const TCustomReportList& list) {
    QStringList specs;
    for (const auto& group : list)
        specs << group->GetSpec();
    return specs;
}

QStringList Texts(const QTreeWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts << list->topLevelItem(i)->text(0);
    return texts;
}

QStringList Specs(const TAnalyzerCustomForm& form) {
    QStringList specs;
    for (int i = 0; i < form.ReportCount(); ++i)
        specs << form.GetReportSpec(i);
    return specs;
}

// An editor as the page sets it up, answering messages and name questions itself.
struct Editor {
    TAnalyzerCustomForm form;
    std::vector<ShownMessage> shown;
    // One name is taken from the front for each name question; an empty list answers false, as a
    // cancelled dialog would.
    QStringList names; // answers of the name dialog, in order
    // Returned for every Ask; a test sets No to refuse a confirmation.
    int answer = MsgResult::Yes;
    // Kept from the last Ask, so a test can check which buttons a question offered.
    int lastButtons = 0;

    // Same order the page uses: hooks first, then the kind, clearing, adding specs and selecting;
    // selected indexes the reports as they read back after AddReportSpec's filtering.
    Editor(bool isType, const QStringList& specs, int selected = 0) {
        form.Ask = [this](const QString& text, const QString& caption, int kind, int buttons) {
            shown.push_back({text, caption, kind});
            lastButtons = buttons;
            return answer;
        };
        form.AskReportName = [this](QString& name) {
            if (names.isEmpty()) return false;
            name = names.takeFirst();
            return true;
        };
        form.SetIsType(isType);
        form.ClearReports();
        for (const QString& spec : specs)
            form.AddReportSpec(spec);
        form.SelectReport(selected);
    }
    template <class T> T* Child(const char* name) { return NamedChild<T>(form, name); }
    QTreeWidget* Dest() { return Child<QTreeWidget>("VSTDest"); }
    // The hand-entry path: the text goes into ManualEdit and Add2Button adds it.
    void Type(const QString& text) {
        Child<QLineEdit>("ManualEdit")->setText(text);
        Click(form, "Add2Button");
    }
    // WhenShown runs the action once the modal form is up; the action must close the form so
    // Execute can return its result.
    int Run(const std::function<void()>& action) {
        WhenShown(form, action);
        return form.Execute();
    }
};

} // namespace

class AnalyzerCustomFormTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TempConfigDir> Config;

  private slots:
    // A fresh config directory for each slot keeps stored reports from leaking from one test into
    // the next.
    void init() { Config = std::make_unique<TempConfigDir>(); }
    void cleanup() { Config.reset(); }

    // Storage: one numbered value per report, in order, as UTF-8 text; saving one kind drops
    // its stale positions and keeps the other kind.
    void reportsRoundTripAndKeepTheOtherKind() {
        const QStringList ext{Spec("Photos", {".JPG", ".PNG"}), Spec("Über €", {".ÄÖ"}),
                              Spec("Three", {".A"})};
        const QStringList type{Spec("Docs", {"Text Document"})};
        TAnalyzerCustomForm::SaveReports(true, Groups(true, ext));
        // The two kinds are saved one after the other under the same key, as separate numbered
        // value names.
        TAnalyzerCustomForm::SaveReports(false, Groups(false, type));
        TCustomReportList read;
        TAnalyzerCustomForm::LoadReports(true, read);
        QCOMPARE(SpecsOf(read), ext);
        QVERIFY(dynamic_cast<TAnalyzerCusExtGroup*>(read.front().get()));
        QCOMPARE(read[1]->GetName(), QString("Über €"));
        // The stored file holds the name as UTF-8 bytes.
        QVERIFY(TempConfigDir::FileBytes(RegistryRoot::CurrentUser).contains(QString("Über €").toUtf8()));

        // Going from three ext reports to one must remove Ext1 and Ext2, or a later load would
        // read them back.
        TAnalyzerCustomForm::SaveReports(true, Groups(true, {ext[2]}));
        TAnalyzerCustomForm::LoadReports(true, read);
        QCOMPARE(SpecsOf(read), QStringList{ext[2]});
        OnReportKey([](TRegistry& registry) {
            QVERIFY(!registry.ValueExists("Ext1"));
            QVERIFY(!registry.ValueExists("Ext2"));
        });
        TAnalyzerCustomForm::LoadReports(false, read);
        QCOMPARE(SpecsOf(read), type);
        QVERIFY(dynamic_cast<TAnalyzerCusTypeGroup*>(read.front().get()));
    }

    // Type2 is missing, so Type3 is never read. Ext0 is an integer, so the ext load stops at once
    // even though Ext1 holds a valid spec. Both loads replace what read held before.
    void loadingStopsAtTheFirstGap() {
        OnReportKey([](TRegistry& registry) {
            registry.WriteString("Type0", Spec("A", {"x"}));
            registry.WriteString("Type1", Spec("B", {"y"}));
            registry.WriteString("Type3", Spec("D", {"z"}));
            registry.WriteInteger("Ext0", 7);
            registry.WriteString("Ext1", Spec("E", {".E"}));
        });
        TCustomReportList read = Groups(true, {Spec("old", {})});
        TAnalyzerCustomForm::LoadReports(false, read);
        QCOMPARE(SpecsOf(read), (QStringList{Spec("A", {"x"}), Spec("B", {"y"})}));
        TAnalyzerCustomForm::LoadReports(true, read);
        QVERIFY(read.empty());
    }

    void defaultReports() {
        // Five items per kind, in this order.
        QCOMPARE(TAnalyzerCustomForm::DefaultReportSpec(true),
                 Spec("Default", {".JPG", ".EXE", ".DLL", ".MP3", ".DOC"}));
        // The type names this system's lists show, not another system's ("Text Document").
        QCOMPARE(TAnalyzerCustomForm::DefaultReportSpec(false),
                 Spec("Default", {"shell script", "shared library", "plain text document", "HTML document",
                                  "Manual page"}));
    }

    // What the page hands in is what it reads back, by the definition rules.
    void definitionsInAndOut_data() {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("read");
        QTest::addRow("as given") << QStringList{Spec("A", {".X"}), Spec("B", {})}
                                  << QStringList{Spec("A", {".X"}), Spec("B", {})};
        // "A", End, ".X", End, ".Y": the trailing ".Y" has no closing mark, so it is dropped.
        QTest::addRow("no final mark loses the last item")
            << QStringList{Spec("A", {".X"}) + ".Y"} << QStringList{Spec("A", {".X"})};
        // A later spec with an existing name replaces that report's items but keeps its first
        // position.
        QTest::addRow("the later of one name wins")
            << QStringList{Spec("A", {".X"}), Spec("B", {".Z"}), Spec("A", {".Y"})}
            << QStringList{Spec("A", {".Y"}), Spec("B", {".Z"})};
        QTest::addRow("empty name and no mark are ignored")
            << QStringList{Spec("", {".X"}), QString("plain"), Spec("C", {".C"})}
            << QStringList{Spec("C", {".C"})};
        // Items past kCustomReportMaxItems are cut off, not refused.
        QTest::addRow("items up to the limit")
            << QStringList{Spec("Many", Numbered(kCustomReportMaxItems + 5))}
            << QStringList{Spec("Many", Numbered(kCustomReportMaxItems))};
    }
    void definitionsInAndOut() {
        QFETCH(QStringList, given);
        QFETCH(QStringList, read);
        Editor editor(false, given);
        QCOMPARE(Specs(editor.form), read);
        // Indexes outside the list, -1 and the count alike, give an empty string.
        QCOMPARE(editor.form.GetReportSpec(-1), QString());
        QCOMPARE(editor.form.GetReportSpec(read.size()), QString());
        QCOMPARE(editor.form.CurrentIndex(), 0);
    }

    // The editor fills a report up to the limit that its label and message name, and a report
    // of that length goes through storage and the editor whole.
    void theLimitIsOneNumberEverywhere() {
        // One item below the limit, so .LAST fills the report and .ONEMORE is refused.
        const QStringList items = Numbered(kCustomReportMaxItems - 1);
        Editor editor(false, {Spec("Full", items)});
        const QString limit = QString::number(kCustomReportMaxItems);
        QCOMPARE(editor.Run([&] {
            QVERIFY(editor.Child<QLabel>("LimitLabel")->text().contains(limit));
            editor.Type(".LAST");
            QVERIFY(editor.shown.empty());
            QCOMPARE(editor.Dest()->topLevelItemCount(), kCustomReportMaxItems);
            editor.Type(".ONEMORE");
            QCOMPARE(editor.shown.size(), size_t(1));
            QCOMPARE(editor.shown[0].caption, QString("Maximum reached"));
            QVERIFY(editor.shown[0].text.contains(QString("maximum of %1 items").arg(limit)));
            Click(editor.form, "OKButton");
        }),
                 TAnalyzerCustomForm::ResultOk);
        const QString full = Spec("Full", items + QStringList{".LAST"});
        QCOMPARE(editor.form.GetReportSpec(0), full);

        // A report at the limit must go through save, load and a second editor pass unchanged;
        // Count is the number of items stored.
        TAnalyzerCustomForm::SaveReports(true, Groups(true, {full}));
        TCustomReportList stored;
        TAnalyzerCustomForm::LoadReports(true, stored);
        QCOMPARE(stored.front()->Count(), kCustomReportMaxItems);
        Editor again(false, {stored.front()->GetSpec()});
        again.Run([&] { Click(again.form, "OKButton"); });
        QCOMPARE(again.form.GetReportSpec(0), full);
    }

    void manualEntries() {
        Editor editor(false, {Spec("Pics", {".PNG"})});
        QCOMPARE(editor.Run([&] {
            // An extension is trimmed and upper-cased, so "  .jpg " becomes ".JPG", and the edit
            // is cleared for the next entry.
            editor.Type("  .jpg ");
            QCOMPARE(Texts(editor.Dest()), (QStringList{".PNG", ".JPG"}));
            QVERIFY(editor.Child<QLineEdit>("ManualEdit")->text().isEmpty());
            QVERIFY(editor.Child<QLabel>("CusTitleLabel")->text().contains("(2 items)"));
            // An item already in the list raises the Duplicates message and is not added again.
            editor.Type(".JPG");
            QCOMPARE(editor.shown.back().text, QString("This item is already in the list"));
            QCOMPARE(editor.shown.back().caption, QString("Duplicates"));
            // An item holding the End character would split the spec, so it is refused with a
            // message.
            editor.Type(QString(".A") + End + ".B");
            QCOMPARE(editor.shown.size(), size_t(2));
            QVERIFY(editor.shown.back().text.contains("control characters"));
            // Blank input is ignored without a message: the message count and the item count stay
            // at 2.
            editor.Type("   ");
            QCOMPARE(editor.shown.size(), size_t(2));
            QCOMPARE(editor.Dest()->topLevelItemCount(), 2);
            Click(editor.form, "OKButton");
        }),
                 TAnalyzerCustomForm::ResultOk);
        QCOMPARE(editor.form.GetReportSpec(0), Spec("Pics", {".PNG", ".JPG"}));
    }

    // Type names keep their case and are told apart by it.
    void typeItemsKeepTheirCase() {
        // The type editor keeps case, so "text document" is a new item beside "Text Document" and
        // raises no duplicate message.
        Editor editor(true, {Spec("Docs", {"Text Document"})});
        editor.Run([&] {
            editor.Type("text document");
            QVERIFY(editor.shown.empty());
            Click(editor.form, "OKButton");
        });
        QCOMPARE(editor.form.GetReportSpec(0), Spec("Docs", {"Text Document", "text document"}));
        QCOMPARE(editor.form.windowTitle(), QString("Customize Type Report"));
    }

    void removingSelectsTheNextItem() {
        Editor editor(false, {Spec("R", {".A", ".B", ".C"})});
        editor.Run([&] {
            // Removing the middle item selects the one after it; removing the last item then
            // selects the new last one, ".A".
            editor.Dest()->topLevelItem(1)->setSelected(true);
            Click(editor.form, "RemoveButton");
            QCOMPARE(Texts(editor.Dest()), (QStringList{".A", ".C"}));
            QCOMPARE(editor.Dest()->selectedItems().front()->text(0), QString(".C"));
            Click(editor.form, "RemoveButton");
            QCOMPARE(editor.Dest()->selectedItems().front()->text(0), QString(".A"));
            QVERIFY(editor.Child<QLabel>("CusTitleLabel")->text().contains("(1 item)"));
            Click(editor.form, "OKButton");
        });
        QCOMPARE(editor.form.GetReportSpec(0), Spec("R", {".A"}));
    }

    // Switching reports keeps the items shown so far; a new report starts empty and is chosen.
    void switchingAndCreatingReports() {
        // Starts on report 1, "B". The first queued name, "A", collides; the second, "New", is
        // accepted.
        Editor editor(false, {Spec("A", {".A"}), Spec("B", {".B"})}, 1);
        editor.names = QStringList{"A", "New"};
        editor.Run([&] {
            auto* box = editor.Child<QComboBox>("ReportBox");
            QCOMPARE(box->currentIndex(), 1);
            QCOMPARE(Texts(editor.Dest()), QStringList{".B"});
            editor.Type(".B2");
            // setCurrentIndex does not emit activated, so the test emits it as a user's choice
            // would.
            box->setCurrentIndex(0);
            emit box->activated(0);
            QCOMPARE(Texts(editor.Dest()), QStringList{".A"});
            // Button1 asks for a name; "A" already exists, so no report is added and the editor
            // stays on "A", which then gets ".A2".
            Click(editor.form, "Button1"); // "A" exists
            QCOMPARE(editor.shown.back().caption, QString("Already exists"));
            QCOMPARE(editor.form.ReportCount(), 2);
            editor.Type(".A2");
            Click(editor.form, "Button1");
            QCOMPARE(box->currentText(), QString("New"));
            QVERIFY(Texts(editor.Dest()).isEmpty());
            editor.Type(".N");
            Click(editor.form, "OKButton");
        });
        // B keeps the ".B2" typed before the switch, and the new report is appended last and is
        // the current one.
        QCOMPARE(Specs(editor.form),
                 (QStringList{Spec("A", {".A", ".A2"}), Spec("B", {".B", ".B2"}), Spec("New", {".N"})}));
        QCOMPARE(editor.form.CurrentIndex(), 2);
    }

    void deletingAsksAndLeavesTheDefault() {
        Editor editor(true, {Spec("Only", {"x"})});
        // With No the report stays; with Yes the only report goes and the Default report with its
        // five items takes its place.
        editor.answer = MsgResult::No;
        editor.Run([&] {
            Click(editor.form, "Button2");
            QCOMPARE(editor.shown.back().text,
                     QString("Are you sure that you want to delete\r\n\"Only\" report?"));
            QCOMPARE(editor.shown.back().caption, QString("Confirm Delete"));
            QCOMPARE(editor.lastButtons, MsgButton::YesNoCancel | MsgButton::DefaultNo);
            QCOMPARE(editor.form.ReportCount(), 1);
            editor.answer = MsgResult::Yes;
            Click(editor.form, "Button2");
            QCOMPARE(editor.Child<QComboBox>("ReportBox")->currentText(), QString("Default"));
            QCOMPARE(Texts(editor.Dest()).size(), 5);
            Click(editor.form, "OKButton");
        });
        QCOMPARE(Specs(editor.form), QStringList{TAnalyzerCustomForm::DefaultReportSpec(false)});
        QCOMPARE(editor.form.CurrentIndex(), 0);
    }

    // Without reports the editor starts on the default one, showing its items.
    void noReportsShowsTheDefault() {
        // With no reports given, the editor offers the Default report, and items added go into it.
        Editor editor(false, {});
        editor.Run([&] {
            QCOMPARE(Texts(editor.Dest()), (QStringList{".JPG", ".EXE", ".DLL", ".MP3", ".DOC"}));
            editor.Type(".ZIP");
            Click(editor.form, "OKButton");
        });
        QCOMPARE(Specs(editor.form),
                 QStringList{Spec("Default", {".JPG", ".EXE", ".DLL", ".MP3", ".DOC", ".ZIP"})});
    }

    void cancelReturnsTwo() {
        Editor editor(false, {Spec("A", {".A"})});
        // Cancel and reject both give 2.
        QCOMPARE(editor.Run([&] { Click(editor.form, "CancelButton"); }), 2);
        Editor escaped(false, {Spec("A", {".A"})});
        QCOMPARE(escaped.Run([&] { escaped.form.reject(); }), 2);
    }

    // The type table's extensions, once each ignoring case, sorted; no name-only types.
    void availableListAndAdding() {
        TTypeList types;
        // The editor's source list reads the global TypeList, which points at this local table
        // until the end of the test.
        TypeList = &types;
        for (const char* ext : {".txt", ".pdf", ".TXT", ".doc"})
            types.AddExtension(ext);
        types.AddTypeName("Only A Name");
        const int known = types.GetCount();
        Editor editor(false, {Spec("R", {".GIF"})});
        editor.Run([&] {
            auto* source = editor.Child<QTreeWidget>("VSTSource");
            QCOMPARE(Texts(source), (QStringList{".doc", ".pdf", ".txt"}));
            QCOMPARE(source->headerItem()->text(0), QString("Extension"));
            // Row 1 is ".pdf"; the second Add1 click is the only duplicate, hence one message, and
            // ".zzz" comes in upper-cased.
            source->setCurrentItem(source->topLevelItem(1));
            Click(editor.form, "Add1Button");
            Click(editor.form, "Add1Button");
            editor.Type(".zzz");
            QCOMPARE(Texts(editor.Dest()), (QStringList{".GIF", ".PDF", ".ZZZ"}));
            QCOMPARE(editor.shown.size(), size_t(1));
            Click(editor.form, "OKButton");
        });
        // Icons are looked up, not added: the table still lists only what was explored.
        QCOMPARE(types.GetCount(), known);
        Editor typeEditor(true, {Spec("R", {})});
        // Prepare alone, without Execute, lets the source list be read straight away.
        typeEditor.form.Prepare();
        const QStringList names = Texts(typeEditor.form.findChild<QTreeWidget*>("VSTSource"));
        QVERIFY(!names.contains("Only A Name"));
        QStringList sorted = names;
        sorted.sort(Qt::CaseInsensitive);
        QCOMPARE(names, sorted);
        TypeList = nullptr;
    }

    // A new report's name must be something the report list can keep: the dialog says why
    // not and stays open.
    void newReportNameIsChecked_data() {
        QTest::addColumn<QString>("typed");
        // taken is true when the dialog accepts the name.
        QTest::addColumn<bool>("taken");
        QTest::addRow("a name") << "Holiday photos" << true;
        QTest::addRow("empty") << "" << false;
        QTest::addRow("blanks") << "   " << false;
        QTest::addRow("the separator") << QString("a") + End + "b" << false;
        QTest::addRow("a tab") << "a\tb" << false;
        QTest::addRow("a line break") << "a\nb" << false;
    }
    void newReportNameIsChecked() {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        TAnalyzerCustomNewForm dialog;
        std::vector<ShownMessage> shown;
        dialog.Ask = RecordingAsk(shown);
        QCOMPARE(dialog.windowTitle(), QString("New Report"));
        bool stayed = false;
        // If the dialog is still visible after Button1, Button2 is clicked so that exec returns.
        WhenShown(dialog, [&] {
            NamedChild<QLineEdit>(dialog, "Edit1")->setText(typed);
            Click(dialog, "Button1");
            stayed = dialog.isVisible();
            if (stayed) Click(dialog, "Button2");
        });
        const int result = dialog.exec();
        QCOMPARE(result == QDialog::Accepted, taken);
        QCOMPARE(stayed, !taken);
        // A refused name shows exactly one warning; an accepted name shows none.
        QCOMPARE(shown.size(), size_t(taken ? 0 : 1));
        if (taken)
            QCOMPARE(dialog.GetReportName(), typed);
        else
            QCOMPARE(shown[0].kind, int(MsgKind::Warning));
    }
};

QM_TEST_MAIN(AnalyzerCustomFormTest)
#include "AnalyzerCustomFormTest.moc"
