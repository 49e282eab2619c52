/*
 * Tests the search dialog by setting its controls by object name, letting BuildFilter turn them
 * into an AND group of filters, and reading that group back through Describe and FilteredColumns,
 * or running it against a small item tree with SearchTree. Other tests cover input the dialog
 * cannot read, which controls each choice enables or shows, the texts of each mode, paths kept as
 * plain text, a language change, and an item freed while the dialog holds it. Each test that
 * builds a filter first creates a SearchEnvironment, whose column list lasts only for that test.
 */
#include "SearchFormSupport.h"
#include "gui_dialogs/DialogDriver.h"

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/language/KZRWLang.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/MessageKinds.h"
#include "gui/search/ElidedLabel.h"
#include "gui/search/WholeNumberEdit.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <limits>
#include <optional>

using namespace qm;
using namespace qm::test;

namespace {

// 15 March 2023 and the days around it.
constexpr double kDay = 45000.0;
// Day must be the date kDay counts: SearchTree's times come from kDay and the pickers from Day,
// and the three-ranges case shows Day giving 45000.
const QDate Day(2023, 3, 15);

using Settings = std::function<void(TSearchForm&)>;

// Checking a radio button unchecks the others of its group, so one call picks a choice.
void Check(TSearchForm& form, const char* name) {
    Control<QAbstractButton>(form, name)->setChecked(true);
}
void Choose(TSearchForm& form, const char* box, int index) {
    Control<QComboBox>(form, box)->setCurrentIndex(index);
}
// Sets the operator index, value and unit index, e.g. SizeOf(f, 0, "100", 1) gives greater than
// 100 KB, described as op=7 100..0 unit=1/1.
void SizeOf(TSearchForm& form, int op, const QString& value, int unit) {
    // Checked first because RadioButton4 enables the size controls, as sizeControlsFollowTheChoice
    // shows.
    Check(form, "RadioButton4");
    Choose(form, "ComboBox2", op);
    TypeNumber(form, "SpinEdit1", value);
    Choose(form, "ComboBox3", unit);
}
// Checks a range button and sets its two pickers; first may be after last, and the filter keeps
// them in that order.
void Dates(TSearchForm& form, const char* rangeButton, const char* from, const char* to, QDate first,
           QDate last) {
    Check(form, rangeButton);
    Control<QDateEdit>(form, from)->setDate(first);
    Control<QDateEdit>(form, to)->setDate(last);
}

// A small tree of items: a text file of 1.5 KB modified on the day, a 3 MB film a day later,
// a hidden read-only profile of 0 bytes and a folder.
class SearchTree {
  public:
    SearchTree() {
        // The root /data has no parent; every other item is its direct child.
        FRoot = TItem::Create<TFileFolderItem>(std::string_view("/data"), nullptr);
        // Times count days, so kDay + 0.75 is 18:00 on Day and kDay + 1.25 is 06:00 the next day.
        report = Add("report.txt", 1536, kDay + 0.75, 0x20);
        // Attribute bits as the attribute cases use them: 0x20 archive, 0x800 compressed, 0x2
        // hidden, 0x1 read-only, and 0x10 for the folder.
        film = Add("Film.MKV", 3 * 1048576, kDay + 1.25, 0x20 | 0x800);
        // Thirty days before Day and 0 bytes, so no size or date range near Day finds it.
        profile = Add(".profile", 0, kDay - 30, 0x2 | 0x1);
        folder = TItem::Create<TFileFolderItem>(std::string_view("Music"), FRoot);
        folder->SetAttributes(0x10);
        FRoot->AddChild(folder);
        // Totals are recomputed once, after every child is added.
        FRoot->RecomputeTotals();
    }
    ~SearchTree() { FreeItem(FRoot); }
    // Not copyable, so FRoot is freed only once.
    SearchTree(const SearchTree&) = delete;
    SearchTree& operator=(const SearchTree&) = delete;

    TFileFolderItem* Root() const { return FRoot; }
    // The names of the items the filter takes, in tree order.
    QStringList Found(const TAndGroupFilter* filter) const {
        QStringList names;
        for (TItem* item : {static_cast<TItem*>(report), static_cast<TItem*>(film),
                            static_cast<TItem*>(profile), static_cast<TItem*>(folder)})
            if (filter->Matches(item)) names << item->GetName();
        return names;
    }

    TFileItem* report;
    TFileItem* film;
    TFileItem* profile;
    TFileFolderItem* folder;

  private:
    TFileItem* Add(const char* name, int64_t size, double modified, uint32_t attributes) {
        TFileItem* file = NewFileItem(FRoot, name, size, false, 0);
        file->SetModified(modified);
        file->SetAttributes(attributes);
        // Each file is linked under the root after its time and attributes are set.
        FRoot->AddChild(file);
        return file;
    }
    TFileFolderItem* FRoot = nullptr;
};

} // namespace

class SearchFormTest : public QObject {
    Q_OBJECT

  private slots:
    void anUntouchedDialogSearchesEverything() {
        SearchEnvironment environment;
        TSearchForm form;
        // Before BuildFilter there is no filter and no filtered column.
        QCOMPARE(form.Filter(), nullptr);
        QCOMPARE(form.FilteredColumnCount(), 0);
        // An index past the count gives -1, as do 2 and -1 below.
        QCOMPARE(form.FilteredColumn(0), -1);
        QCOMPARE(form.Mode(), int(TSearchForm::ModeFiles));
        QCOMPARE(form.Item(), nullptr);
        QCOMPARE(Control<QLineEdit>(form, "Edit1")->text(), QString("*"));
        QCOMPARE(Control<QLineEdit>(form, "Edit2")->text(), QString("*"));
        QCOMPARE(Control<QComboBox>(form, "ComboBox2")->currentText(), QString("greater than"));
        QCOMPARE(Control<QComboBox>(form, "ComboBox3")->currentText(), QString("KB"));
        QCOMPARE(Control<QComboBox>(form, "ComboBox4")->currentText(), QString("KB"));
        for (const char* name : {"DateTimePicker1", "DateTimePicker2", "DateTimePicker3", "DateTimePicker4",
                                 "DateTimePicker5", "DateTimePicker6"})
            QCOMPARE(Control<QDateEdit>(form, name)->date(), QDate::currentDate());
        for (const char* name :
             {"RadioButton3", "RadioButton1", "RadioButton5", "RadioButton7", "RadioButton9"})
            QVERIFY2(Control<QRadioButton>(form, name)->isChecked(), name);

        // Even untouched, the group holds two members: name masks * on column 0 and owner masks *
        // on column 24, both with operator 1.
        QVERIFY(form.BuildFilter());
        QCOMPARE(Describe(form.Filter()),
                 QStringList({"text col=0 op=1 not=0 '*'", "text col=24 op=1 not=0 '*'"}));
        QCOMPARE(FilteredColumns(form), std::vector<int32_t>({kColName, kColOwner}));
        QCOMPARE(form.FilteredColumn(2), -1);
        QCOMPARE(form.FilteredColumn(-1), -1);
        SearchTree tree;
        // * finds every item, the folder included.
        QCOMPARE(tree.Found(form.Filter()), QStringList({"report.txt", "Film.MKV", ".profile", "Music"}));
    }

    // Each row: what the user sets, the group's members, the filtered columns.
    void buildsTheGroupFromEveryPage() {
        // settings sets the controls; members and columns are what BuildFilter must give for them.
        struct Case {
            const char* name;
            Settings settings;
            QStringList members;
            std::vector<int32_t> columns;
        };
        // The members an untouched name page and owner field add, reused in the rows.
        const QString name = "text col=0 op=1 not=0 '*'";
        const QString owner = "text col=24 op=1 not=0 '*'";
        const Case cases[] = {
            {"NOT, complete path",
             [](TSearchForm& f) {
                 // Masks are stored in upper case; CheckBox10 sets NOT (not=1), and CheckBox9
                 // applies the masks to the complete path, column 8 in place of the name.
                 Control<QLineEdit>(f, "Edit1")->setText("*/tmp/*.log;*.Bak");
                 Check(f, "CheckBox10");
                 Check(f, "CheckBox9");
             },
             {"text col=8 op=1 not=1 '*/TMP/*.LOG;*.BAK'", owner},
             {kColPath, kColOwner}},
            {"regular expression",
             [](TSearchForm& f) {
                 // CheckBox11 reads the text as a regular expression, operator 2 instead of 1; it
                 // too is stored in upper case.
                 Control<QLineEdit>(f, "Edit1")->setText("^rep.*\\.txt$");
                 Check(f, "CheckBox11");
             },
             {"text col=0 op=2 not=0 '^REP.*\\.TXT$'", owner},
             {kColName, kColOwner}},
            {"greater than 100 KB",
             [](TSearchForm& f) { SizeOf(f, 0, "100", 1); },
             {name, "number col=1 op=7 not=0 100..0 unit=1/1", owner},
             {kColName, kColSize, kColOwner}},
            {"between, second unit follows the first",
             [](TSearchForm& f) {
                 // Index 5 is between, code 8; the second box follows the first unit, so choosing
                 // GB there leaves MB and unit=2/2.
                 SizeOf(f, 5, "1", 2);
                 TypeNumber(f, "SpinEdit2", "3");
                 Choose(f, "ComboBox4", 3); // the second box goes back to MB
             },
             {name, "number col=1 op=8 not=0 1..3 unit=2/2", owner},
             {kColName, kColSize, kColOwner}},
            {"a value beyond 2^53 keeps every digit",
             [](TSearchForm& f) { SizeOf(f, 4, "9007199254740993", 0); },
             {name, "number col=1 op=0 not=0 9007199254740993..0 unit=0/1",
              owner}, // the hidden unit stays KB
             {kColName, kColSize, kColOwner}},
            {"the largest size in bytes and in GB",
             [](TSearchForm& f) {
                 // 2^63 - 1 bytes in both fields, the largest size taken.
                 SizeOf(f, 5, "9223372036854775807", 0);
                 TypeNumber(f, "SpinEdit2", "9223372036854775807");
             },
             {name, "number col=1 op=8 not=0 9223372036854775807..9223372036854775807 unit=0/0", owner},
             {kColName, kColSize, kColOwner}},
            {"8589934591 GB is the last that fits",
             [](TSearchForm& f) { SizeOf(f, 2, "8589934591", 3); },
             {name, "number col=1 op=6 not=0 8589934591..0 unit=3/1", owner},
             {kColName, kColSize, kColOwner}},
            {"three date ranges in their order",
             [](TSearchForm& f) {
                 // Set in accessed, modified, created order, yet the members come as modified
                 // (column 3), created (4), accessed (5); a From after To stays as 45002..45000.
                 Dates(f, "RadioButton8", "DateTimePicker5", "DateTimePicker6", Day.addDays(-1), Day);
                 Dates(f, "RadioButton2", "DateTimePicker1", "DateTimePicker2", Day, Day.addDays(1));
                 Dates(f, "RadioButton6", "DateTimePicker3", "DateTimePicker4", Day.addDays(2), Day);
             },
             {name, "date col=3 op=8 not=0 45000..45001", "date col=4 op=8 not=0 45002..45000",
              "date col=5 op=8 not=0 44999..45000", owner},
             {kColName, kColModified, kColCreated, kColAccessed, kColOwner}},
            {"at least one of archive and hidden",
             [](TSearchForm& f) {
                 // RadioButton10 is at least one of, code 12; archive 0x20 and hidden 0x2 give
                 // mask 0x22.
                 Check(f, "RadioButton10");
                 Check(f, "CheckBox1");
                 Check(f, "CheckBox3");
             },
             {name, "attr col=6 op=12 not=0 mask=0x22", owner},
             {kColName, kColAttributes, kColOwner}},
            {"all of compressed and readonly",
             [](TSearchForm& f) {
                 // RadioButton11 is all of, code 11; compressed 0x800 and read-only 0x1 give
                 // 0x801.
                 Check(f, "RadioButton11");
                 Check(f, "CheckBox2");
                 Check(f, "CheckBox6");
             },
             {name, "attr col=6 op=11 not=0 mask=0x801", owner},
             {kColName, kColAttributes, kColOwner}},
            {"only the checked, all checked",
             [](TSearchForm& f) {
                 // RadioButton12 is only the checked, code 13; Button4 checks all eight boxes,
                 // whose bits add up to 0x19a7.
                 Check(f, "RadioButton12");
                 Control<QPushButton>(f, "Button4")->click();
             },
             {name, "attr col=6 op=13 not=0 mask=0x19a7", owner},
             {kColName, kColAttributes, kColOwner}},
            {"checks left from before \"Any attributes\" count for nothing",
             [](TSearchForm& f) {
                 // CheckBox4 stays checked after RadioButton9 (any attributes) is chosen, yet no
                 // attribute member is built.
                 Check(f, "RadioButton12");
                 Check(f, "CheckBox4");
                 Check(f, "RadioButton9");
             },
             {name, owner},
             {kColName, kColOwner}},
            {"name, size and attributes; owner masks",
             [](TSearchForm& f) {
                 // A trailing ; is taken as written, unlike the ;; that
                 // unreadableInputKeepsTheDialogOpen refuses.
                 Control<QLineEdit>(f, "Edit1")->setText("*.txt;*.md;");
                 // Index 1 is code 10, here with 1 KB.
                 SizeOf(f, 1, "1", 1);
                 Check(f, "RadioButton11");
                 // CheckBox8 alone gives mask 0x100.
                 Check(f, "CheckBox8");
                 // Owner masks replace the default * and are stored in upper case.
                 Control<QLineEdit>(f, "Edit2")->setText("root;adm*");
             },
             {"text col=0 op=1 not=0 '*.TXT;*.MD;'", "number col=1 op=10 not=0 1..0 unit=1/1",
              "attr col=6 op=11 not=0 mask=0x100", "text col=24 op=1 not=0 'ROOT;ADM*'"},
             {kColName, kColSize, kColAttributes, kColOwner}},
        };
        SearchEnvironment environment;
        for (const Case& c : cases) {
            // A new form for each case, so no choice carries over.
            TSearchForm form;
            c.settings(form);
            QVERIFY2(form.BuildFilter(), c.name);
            QCOMPARE(Describe(form.Filter()), c.members);
            QVERIFY2(FilteredColumns(form) == c.columns, c.name);
        }
    }

    void eachSizeOperatorHasItsCode() {
        SearchEnvironment environment;
        // Codes for operator indexes 0 to 5 in order, index 0 being greater than and index 5
        // between.
        const uint8_t codes[] = {7, 10, 6, 9, 0, 8};
        for (int op = 0; op < 6; ++op) {
            TSearchForm form;
            SizeOf(form, op, "5", 0);
            TypeNumber(form, "SpinEdit2", "6");
            QVERIFY(form.BuildFilter());
            // Item 1 is the size member; item 0 is the name masks.
            const auto* number = dynamic_cast<const TNumberFilter*>(form.Filter()->Item(1));
            QVERIFY(number);
            QCOMPARE(number->GetOperator(), codes[op]);
            QCOMPARE(number->GetValue1(), 5);
            QCOMPARE(number->GetValue2(), 6); // read as it stands, though only "between" uses it
        }
    }

    // The filters as built run against real items: what each criterion finds.
    void theBuiltFiltersFindTheRightItems() {
        struct Case {
            const char* name;
            Settings settings;
            QStringList found;
        };
        const Case cases[] = {
            {"masks ignore case",
             [](TSearchForm& f) { Control<QLineEdit>(f, "Edit1")->setText("*.mkv;*.TXT"); },
             {"report.txt", "Film.MKV"}},
            {"NOT masks",
             [](TSearchForm& f) {
                 Control<QLineEdit>(f, "Edit1")->setText("*.mkv;*.TXT");
                 // NOT gives the two items the masks missed.
                 Check(f, "CheckBox10");
             },
             {".profile", "Music"}},
            {"complete path",
             [](TSearchForm& f) {
                 // With the complete path, /data/m* matches /data/Music, case ignored, and no
                 // file.
                 Control<QLineEdit>(f, "Edit1")->setText("/data/m*");
                 Check(f, "CheckBox9");
             },
             {"Music"}},
            {"expressions count case",
             [](TSearchForm& f) {
                 // The expression counts case: ^[a-z]+\. matches report. but not Film. with its
                 // capital F, nor .profile with nothing before the dot.
                 Control<QLineEdit>(f, "Edit1")->setText("^[a-z]+\\.");
                 Check(f, "CheckBox11");
             },
             {"report.txt"}},
            {"between 1 KB and 2 KB",
             [](TSearchForm& f) {
                 // 1536 bytes lies between 1 KB and 2 KB.
                 SizeOf(f, 5, "1", 1);
                 TypeNumber(f, "SpinEdit2", "2");
             },
             {"report.txt"}},
            {"at least 1 MB", [](TSearchForm& f) { SizeOf(f, 1, "3", 2); }, {"Film.MKV"}},
            {"modified on the day",
             [](TSearchForm& f) { Dates(f, "RadioButton2", "DateTimePicker1", "DateTimePicker2", Day, Day); },
             {"report.txt"}},
            {"modified range with From after To finds nothing",
             [](TSearchForm& f) {
                 // From after To is not swapped, so no date fits.
                 Dates(f, "RadioButton2", "DateTimePicker1", "DateTimePicker2", Day.addDays(1), Day);
             },
             {}},
            {"hidden or read-only",
             [](TSearchForm& f) {
                 // Only .profile has either bit.
                 Check(f, "RadioButton10");
                 Check(f, "CheckBox3");
                 Check(f, "CheckBox6");
             },
             {".profile"}},
            {"exactly archive",
             [](TSearchForm& f) {
                 // Only the checked: report.txt has archive alone, while Film.MKV also has
                 // compressed and is left out.
                 Check(f, "RadioButton12");
                 Check(f, "CheckBox1");
             },
             {"report.txt"}},
        };
        SearchEnvironment environment;
        SearchTree tree;
        for (const Case& c : cases) {
            TSearchForm form;
            c.settings(form);
            QVERIFY2(form.BuildFilter(), c.name);
            QCOMPARE(tree.Found(form.Filter()), c.found);
        }
    }

    // Input that cannot be read is explained, the dialog stays open, and the filter of the
    // last confirmation is kept.
    void unreadableInputKeepsTheDialogOpen() {
        struct Case {
            const char* name;
            Settings settings;
            const char* field;   // where the focus goes
            const char* message; // the start of the message
        };
        const Case cases[] = {
            {"empty name masks", [](TSearchForm& f) { Control<QLineEdit>(f, "Edit1")->clear(); }, "Edit1",
             "The name masks cannot be read."},
            {"an invalid mask",
             [](TSearchForm& f) { Control<QLineEdit>(f, "Edit1")->setText("*.doc;[x;*.txt"); }, "Edit1",
             "The name masks cannot be read."},
            {"masks lost after ;;",
             [](TSearchForm& f) { Control<QLineEdit>(f, "Edit1")->setText("*.doc;;*.txt"); }, "Edit1",
             "The name masks cannot be read."},
            {"an invalid expression",
             [](TSearchForm& f) {
                 Control<QLineEdit>(f, "Edit1")->setText("(unclosed");
                 Check(f, "CheckBox11");
             },
             "Edit1", "The regular expression cannot be read:"},
            {"owner masks", [](TSearchForm& f) { Control<QLineEdit>(f, "Edit2")->setText("[z-a]"); }, "Edit2",
             "The owner name masks cannot be read."},
            {"an empty size", [](TSearchForm& f) { SizeOf(f, 0, "", 1); }, "SpinEdit1",
             "The size cannot be read."},
            {"more than 2^63-1 bytes", [](TSearchForm& f) { SizeOf(f, 0, "9223372036854775808", 0); },
             "SpinEdit1", "The size cannot be read."},
            {"20 digits", [](TSearchForm& f) { SizeOf(f, 0, "18446744073709551617", 0); }, "SpinEdit1",
             "The size cannot be read."},
            {"8589934592 GB is 2^63 bytes", [](TSearchForm& f) { SizeOf(f, 0, "8589934592", 3); },
             "SpinEdit1", "The size cannot be read."},
            {"9007199254740992 KB", [](TSearchForm& f) { SizeOf(f, 0, "9007199254740992", 1); }, "SpinEdit1",
             "The size cannot be read."},
            {"the second value of between",
             [](TSearchForm& f) {
                 // Between, so the second field is read too and its error points at SpinEdit2.
                 SizeOf(f, 5, "1", 2);
                 TypeNumber(f, "SpinEdit2", "8796093022208"); // 2^43 MB = 2^63 bytes
             },
             "SpinEdit2", "The size cannot be read."},
        };
        SearchEnvironment environment;
        for (const Case& c : cases) {
            TSearchForm form;
            std::vector<ShownMessage> shown;
            // Recording starts before the search so the single message is caught.
            RecordMessages(form, shown);
            // A filter from an earlier confirmation, kept to check below that the refused search
            // leaves it in place.
            QVERIFY(form.BuildFilter()); // the filter of an earlier confirmation
            const TAndGroupFilter* earlier = form.Filter();
            c.settings(form);
            bool stayed = false;
            WhenShown(form, [&] {
                // Page 2 is current before Search, so the page check also shows the dialog turning
                // to the field's page.
                Control<QTabWidget>(form, "PageControl1")->setCurrentIndex(2);
                Click(form, "SearchButton");
                // Read inside the callback: after the refused search the dialog is still shown.
                stayed = form.isVisible();
                QWidget* field = Control<QWidget>(form, c.field);
                auto* pages = Control<QTabWidget>(form, "PageControl1");
                QVERIFY2(pages->currentWidget()->isAncestorOf(field), c.name);
                QWidget* focused = form.focusWidget();
                // A spin field's focus may be on its inner line edit, hence the ancestor check.
                QVERIFY2(focused == field || field->isAncestorOf(focused), c.name);
                // Cancel closes the dialog, so exec returns Rejected.
                Click(form, "CancelButton");
            });
            QCOMPARE(form.exec(), int(QDialog::Rejected));
            QVERIFY2(stayed, c.name);
            QCOMPARE(shown.size(), size_t(1));
            QVERIFY2(shown[0].text.startsWith(QString::fromLatin1(c.message)), qPrintable(shown[0].text));
            QCOMPARE(shown[0].caption, QString("Invalid Search Criteria"));
            QCOMPARE(shown[0].kind, MsgKind::Error);
            // Same pointer: the refused search does not replace the earlier filter.
            QCOMPARE(form.Filter(), earlier);
            // The columns also stay those of the earlier filter.
            QCOMPARE(FilteredColumns(form), std::vector<int32_t>({kColName, kColOwner}));
        }
    }

    // Only digits reach a size field; the dates stay within the years the program keeps.
    void fieldsTakeOnlyWhatCanBeRead() {
        TSearchForm form;
        Check(form, "RadioButton4");
        auto* size = Control<QAbstractSpinBox>(form, "SpinEdit1");
        size->findChild<QLineEdit*>()->clear();
        // Minus, letters and spaces are dropped: -1a2 3e4 leaves 1234.
        QTest::keyClicks(size, "-1a2 3e4");
        QCOMPARE(size->text(), QString("1234"));
        // Steps stop at both ends instead of wrapping.
        auto* number = Control<TWholeNumberEdit>(form, "SpinEdit1");
        // max - 1 plus five steps stops at max.
        number->SetValue(std::numeric_limits<int64_t>::max() - 1);
        number->stepBy(5);
        QCOMPARE(number->Value(), std::optional<int64_t>(std::numeric_limits<int64_t>::max()));
        number->SetValue(2);
        // 2 minus five steps stops at 0.
        number->stepBy(-5);
        QCOMPARE(number->Value(), std::optional<int64_t>(0));
        // An empty field steps from 0, giving 1.
        number->findChild<QLineEdit*>()->clear();
        number->stepBy(1);
        QCOMPARE(number->Value(), std::optional<int64_t>(1));
        auto* date = Control<QDateEdit>(form, "DateTimePicker1");
        // Dates run from 1601-01-01 to 9999-12-31.
        QCOMPARE(date->minimumDate(), QDate(1601, 1, 1));
        QCOMPARE(date->maximumDate(), QDate(9999, 12, 31));
        // A year before 1601 is not stored below the minimum.
        date->setDate(QDate(1500, 6, 1));
        QVERIFY(date->date() >= QDate(1601, 1, 1));
        date->setDate(QDate(0, 1, 1)); // no year 0: ignored
        QVERIFY(date->date() >= QDate(1601, 1, 1));
        QVERIFY(date->displayFormat().contains("yyyy"));
    }

    void sizeControlsFollowTheChoice() {
        TSearchForm form;
        // Shown so that isVisible reflects the controls' own state.
        form.show();
        const char* sizeControls[] = {"ComboBox2", "SpinEdit1", "ComboBox3"};
        const char* betweenControls[] = {"Label5", "SpinEdit2", "ComboBox4"};
        // The size controls start disabled while RadioButton3, the default, is checked.
        for (const char* name : sizeControls)
            QVERIFY2(!Control<QWidget>(form, name)->isEnabled(), name);
        // Page 1 holds the size controls; on it the between controls stay hidden until between is
        // chosen.
        Control<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);
        for (const char* name : betweenControls)
            QVERIFY2(!Control<QWidget>(form, name)->isVisible(), name);
        Check(form, "RadioButton4");
        for (const char* name : sizeControls)
            QVERIFY2(Control<QWidget>(form, name)->isEnabled(), name);
        // GB is chosen before between, and the second unit box takes it when between is picked.
        Choose(form, "ComboBox3", 3);
        Choose(form, "ComboBox2", 5);
        for (const char* name : betweenControls)
            QVERIFY2(Control<QWidget>(form, name)->isVisible() && Control<QWidget>(form, name)->isEnabled(),
                     name);
        QCOMPARE(Control<QComboBox>(form, "ComboBox4")->currentIndex(), 3);
        // The second box cannot differ from the first: choosing MB there leaves GB.
        Choose(form, "ComboBox4", 2);
        QCOMPARE(Control<QComboBox>(form, "ComboBox4")->currentIndex(), 3);
        // Changing the first unit to bytes moves the second with it.
        Choose(form, "ComboBox3", 0);
        QCOMPARE(Control<QComboBox>(form, "ComboBox4")->currentIndex(), 0);
        // Back to RadioButton3, the between controls are disabled again.
        Check(form, "RadioButton3");
        for (const char* name : betweenControls)
            QVERIFY2(!Control<QWidget>(form, name)->isEnabled(), name);
    }

    void dateAndAttributeControlsFollowTheChoice() {
        TSearchForm form;
        // Each row: the range button, then the labels and pickers it enables.
        const char* groups[][5] = {
            {"RadioButton2", "Label3", "DateTimePicker1", "Label4", "DateTimePicker2"},
            {"RadioButton6", "Label6", "DateTimePicker3", "Label7", "DateTimePicker4"},
            {"RadioButton8", "Label8", "DateTimePicker5", "Label9", "DateTimePicker6"}};
        // Groups are checked in order; the later groups' pickers must stay disabled when an
        // earlier group's button is checked.
        for (int g = 0; g < 3; ++g) {
            for (int i = 1; i < 5; ++i)
                QVERIFY2(!Control<QWidget>(form, groups[g][i])->isEnabled(), groups[g][i]);
            Check(form, groups[g][0]);
            for (int i = 1; i < 5; ++i)
                QVERIFY2(Control<QWidget>(form, groups[g][i])->isEnabled(), groups[g][i]);
            // The other groups keep their own choice.
            for (int other = g + 1; other < 3; ++other)
                QVERIFY(!Control<QWidget>(form, groups[other][2])->isEnabled());
        }
        // The first eight are the attribute boxes, indexed 0 to 7 below; Button4 and Button5 check
        // and uncheck them all.
        const char* attributeControls[] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5",
                                           "CheckBox6", "CheckBox7", "CheckBox8", "Button4",   "Button5"};
        for (const char* name : attributeControls)
            QVERIFY2(!Control<QWidget>(form, name)->isEnabled(), name);
        // Each of the three choices other than any attributes enables them.
        for (const char* choice : {"RadioButton10", "RadioButton11", "RadioButton12"}) {
            Check(form, choice);
            for (const char* name : attributeControls)
                QVERIFY2(Control<QWidget>(form, name)->isEnabled(), name);
        }
        Control<QPushButton>(form, "Button4")->click();
        for (int i = 0; i < 8; ++i)
            QVERIFY(Control<QCheckBox>(form, attributeControls[i])->isChecked());
        Control<QPushButton>(form, "Button5")->click();
        for (int i = 0; i < 8; ++i)
            QVERIFY(!Control<QCheckBox>(form, attributeControls[i])->isChecked());
    }

    void textsOfTheModes_data() {
        // Mode codes: 1 files, 2 search and analyze, 3 folders, 4 filter.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("cancel");
        const QString select = "Select your search criteria below and press Search button.";
        QTest::addRow("files") << 1 << "Search for files"
                               << "Search for files" << select << "Search in:"
                               << "&Search..."
                               << "&Cancel";
        QTest::addRow("analyze") << 2 << "Search & Analyzer"
                                 << "Search & Analyzer"
                                 << "Search results will be immediately analyzed with Analyzer tool"
                                 << "Search in:"
                                 << "&Search..."
                                 << "&Cancel";
        QTest::addRow("folders") << 3 << "Search for folders"
                                 << "Search for folders" << select << "Search in:"
                                 << "&Search..."
                                 << "&Cancel";
        // The filter mode changes the target label and both buttons.
        QTest::addRow("filter") << 4 << "Filter"
                                << "Filter"
                                << "This tool let you filter the current list."
                                << "File List:"
                                << "&Apply filter"
                                << "&Turn Off Filter";
    }
    void textsOfTheModes() {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(QString, where);
        QFETCH(QString, search);
        QFETCH(QString, cancel);
        TSearchForm form;
        // Another mode and path are set first, so any text or path left over from them would show
        // in the checks.
        form.SetupMode(nullptr, mode == 4 ? 1 : 4, "/elsewhere"); // nothing of another mode may stay
        form.SetupMode(nullptr, mode, "/home/user/Projects");
        QCOMPARE(form.Mode(), mode);
        QCOMPARE(form.windowTitle(), caption);
        // The title and description sit in the header band, apart from the window title.
        auto* header = form.findChild<HeaderBand*>();
        QCOMPARE(header->TitleLabel()->text(), title);
        QCOMPARE(header->DescLabel()->text(), description);
        QCOMPARE(Control<QLabel>(form, "Label14")->text(), where);
        QCOMPARE(Control<QPushButton>(form, "SearchButton")->text(), search);
        QCOMPARE(Control<QPushButton>(form, "CancelButton")->text(), cancel);
        QCOMPARE(Control<QPushButton>(form, "HelpButton")->text(), QString("&Help"));
        // The path comes back exactly as given.
        QCOMPARE(form.PathText(), QString("/home/user/Projects"));
    }

    // A name on disk may look like markup; every label that shows a path shows it as it is.
    void pathsStayPlainText() {
        TSearchForm form;
        // Markup and an entity that a rich-text label would render.
        const QString path = "/data/<b>bold</b> &amp; <img src=x>";
        form.SetupMode(nullptr, TSearchForm::ModeFiles, path);
        auto* label = Control<TElidedLabel>(form, "PathLabel");
        // Plain text shows the path with its tags as characters.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), path);
        // The tooltip holds the escaped path, so its tags show literally and no raw <b> remains.
        QVERIFY(label->toolTip().contains(path.toHtmlEscaped()));
        QVERIFY(!label->toolTip().contains("<b>"));
        // Every label of the dialog, not only the path label.
        for (QLabel* other : form.findChildren<QLabel*>())
            QVERIFY2(other->textFormat() == Qt::PlainText, qPrintable(other->objectName()));
        // A long path is shortened on screen and never widens the dialog.
        form.show();
        // Width taken once shown, before the long path is set.
        const int width = form.width();
        // A path of 881 characters, the folder name repeated 40 times.
        form.SetupMode(nullptr, TSearchForm::ModeFiles, "/" + QString("very-long-folder-name/").repeated(40));
        // Lets the layout react before the width is compared.
        QApplication::processEvents();
        QCOMPARE(form.width(), width);
    }

    void showingOpensTheNamePage() {
        TSearchForm form;
        // Page 3 is current before showing; showing must turn back to page 0 and focus Edit1.
        Control<QTabWidget>(form, "PageControl1")->setCurrentIndex(3);
        WhenShown(form, [&] {
            QCOMPARE(Control<QTabWidget>(form, "PageControl1")->currentIndex(), 0);
            QCOMPARE(form.focusWidget(), Control<QLineEdit>(form, "Edit1"));
            Click(form, "CancelButton");
        });
        QCOMPARE(form.exec(), int(QDialog::Rejected));
        // Cancel without Search builds no filter.
        QCOMPARE(form.Filter(), nullptr);
    }

    void searchClosesWithOk() {
        SearchEnvironment environment;
        TSearchForm form;
        // Search on an untouched dialog builds the filter and accepts.
        WhenShown(form, [&] { Click(form, "SearchButton"); });
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QVERIFY(form.Filter());
        // The two members of an untouched dialog: name and owner masks.
        QCOMPARE(form.Filter()->Count(), 2);
    }

    void aLanguageChangeKeepsTheChoices() {
        TKZRWMainLang lang;
        // The global language points to a local and is cleared after the inner scope, so the form
        // is gone before the language.
        MainLang = &lang;
        {
            TSearchForm form;
            form.SetupMode(nullptr, TSearchForm::ModeFilter, "Lister - /data");
            // Choices made before translation: operator index 3, less than or equal to, and unit
            // MB.
            Choose(form, "ComboBox2", 3);
            Choose(form, "ComboBox3", 2);
            lang.AddTranslation("less than or equal to", "kleiner oder gleich");
            lang.AddTranslation("MB", "MiB");
            lang.AddTranslation("Filter", "Filtern");
            lang.AddTranslation("&Turn Off Filter", "Filter &aus");
            lang.AddProperty("TSearchForm", "CheckBox10", "Caption", "Nicht (NOT)");
            // Applies the added translations to the open form.
            lang.ApplyAll();
            // The choice stays while its text changes.
            QCOMPARE(Control<QComboBox>(form, "ComboBox2")->currentIndex(), 3);
            QCOMPARE(Control<QComboBox>(form, "ComboBox2")->currentText(), QString("kleiner oder gleich"));
            QCOMPARE(Control<QComboBox>(form, "ComboBox3")->currentText(), QString("MiB"));
            // The second unit box still holds its four units after translation.
            QCOMPARE(Control<QComboBox>(form, "ComboBox4")->count(), 4);
            // The filter mode's title and Cancel text are translated too, while the path below
            // stays as given.
            QCOMPARE(form.windowTitle(), QString("Filtern"));
            QCOMPARE(Control<QPushButton>(form, "CancelButton")->text(), QString("Filter &aus"));
            QCOMPARE(Control<QCheckBox>(form, "CheckBox10")->text(), QString("Nicht (NOT)"));
            QCOMPARE(form.PathText(), QString("Lister - /data"));
            QCOMPARE(form.Mode(), int(TSearchForm::ModeFilter));
        }
        MainLang = nullptr;
    }

    void helpSaysWhenItIsNotInstalled() {
        TSearchForm form;
        std::vector<ShownMessage> shown;
        RecordMessages(form, shown);
        // Clicking help here brings the message that no help could be shown, recorded as
        // information.
        Control<QPushButton>(form, "HelpButton")->click();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(shown[0].text, QString("The help pages are not installed, or no program could show them."));
        QCOMPARE(shown[0].kind, MsgKind::Information);
    }

    // A lister keeps the dialog; the item it names may be freed meanwhile.
    void forgetsAFreedItem() {
        SearchEnvironment environment;
        auto tree = std::make_unique<SearchTree>();
        TSearchForm form;
        // The form holds the folder item for the folders mode.
        form.SetupMode(tree->folder, TSearchForm::ModeFolders, "/data/Music");
        QCOMPARE(form.Item(), tree->folder);
        // Freeing the tree frees the folder; the form must then give null, not the freed pointer.
        tree.reset();
        QCOMPARE(form.Item(), nullptr);
    }
};

QM_TEST_MAIN(SearchFormTest)
#include "SearchFormTest.moc"
