/*
 * Checks the find-duplicates dialog: its texts and default criteria, the bit mask it reports for
 * each set of ticked boxes with the content box shown or hidden, and how hiding that box or a long
 * or markup-like path affects its layout. Messages go to the Ask hook and are recorded instead of
 * shown. Each interaction runs inside Execute's event loop through WhenShown.
 */
#include "gui/dialogs/DuplicatesSelectForm.h"
#include "DialogDriver.h"

#include "core/ui/HeaderBand.h"
#include "core/ui/MessageKinds.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

using namespace qm;
using namespace qm::test;

class DuplicatesSelectFormTest : public QObject {
    Q_OBJECT

  private slots:
    void textsAndDefaults() {
        TDuplicatesSelectForm form;
        form.Prepare("/data/photos", false);
        QCOMPARE(form.windowTitle(), QString("Find Duplicates"));
        auto* header = form.findChild<HeaderBand*>();
        QCOMPARE(header->TitleLabel()->text(), QString("Find Duplicates Files"));
        QCOMPARE(header->DescLabel()->text(), QString("Select your criteria and press Find button."));
        QCOMPARE(NamedChild<QLabel>(form, "Label1")->text(), QString("Search in:"));
        QCOMPARE(NamedChild<QLabel>(form, "PathLabel")->text(), QString("/data/photos"));
        QCOMPARE(NamedChild<QGroupBox>(form, "GroupBox1")->title(), QString("Criteria"));
        QCOMPARE(NamedChild<QLabel>(form, "Label2")->text(),
                 QString("Find files with (select one or more criteria):"));
        // Each criterion box with its caption, mnemonic ampersand included, and whether it starts
        // ticked; only Same Name starts ticked.
        const struct {
            const char* name;
            const char* text;
            bool checked;
        } boxes[] = {{"CheckBox4", "&Same Content (Note: Can be time consumming)", false},
                     {"CheckBox1", "Same &Name", true},
                     {"CheckBox2", "Same &Size", false},
                     {"CheckBox3", "Same &Date", false}};
        for (const auto& box : boxes) {
            QCOMPARE(NamedChild<QCheckBox>(form, box.name)->text(), QString(box.text));
            QCOMPARE(NamedChild<QCheckBox>(form, box.name)->isChecked(), box.checked);
        }
        QCOMPARE(NamedChild<QPushButton>(form, "Button1")->text(), QString("&Find..."));
        QVERIFY(NamedChild<QPushButton>(form, "Button1")->isDefault());
        QCOMPARE(NamedChild<QPushButton>(form, "Button2")->text(), QString("&Cancel"));
        QCOMPARE(NamedChild<QPushButton>(form, "Button3")->text(), QString("&Help"));
        // With only Same Name ticked, the mask is 1, the name bit.
        QCOMPARE(form.CheckedCriteria(), int32_t(1));
    }

    // Content brings size with it, whatever the size box shows; hidden, it is never asked.
    void criteriaMask_data() {
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("ticked"); // c content, n name, s size, d date
        QTest::addColumn<int>("mask");       // 0: refused
        // Read together, the rows give name 1, size 2, date 4 and content 8. When content is shown
        // it adds size, so content alone is 8 + 2 = 10, and content, name and date is 8 + 2 + 1 +
        // 4 = 15.
        QTest::addRow("content alone") << false << "c" << 10;
        QTest::addRow("content and size") << false << "cs" << 10;
        QTest::addRow("content, name, date") << false << "cnd" << 15;
        QTest::addRow("name and date") << false << "nd" << 5;
        QTest::addRow("size alone") << false << "s" << 2;
        QTest::addRow("nothing") << false << "" << 0;
        // When the box is hidden, content counts for nothing and brings no size. Content and name
        // then give just 1, and content alone leaves no criterion at all, so the dialog refuses.
        QTest::addRow("hidden content and name") << true << "cn" << 1;
        QTest::addRow("hidden content, size, date") << true << "csd" << 6;
        QTest::addRow("hidden content alone") << true << "c" << 0;
    }
    void criteriaMask() {
        QFETCH(bool, hidden);
        QFETCH(QString, ticked);
        QFETCH(int, mask);
        TDuplicatesSelectForm form;
        std::vector<ShownMessage> shown;
        form.Ask = RecordingAsk(shown);
        bool stayed = false;
        WhenShown(form, [&] {
            // Ticked even where hidden, as a stale state or another caller might leave it.
            const char* names[] = {"CheckBox4", "CheckBox1", "CheckBox2", "CheckBox3"};
            // A box is ticked when its letter, taken from "cnsd" at the same index, appears in the
            // row's string.
            for (int i = 0; i < 4; ++i)
                NamedChild<QCheckBox>(form, names[i])->setChecked(ticked.contains(QLatin1Char("cnsd"[i])));
            Click(form, "Button1");
            // A refused Find leaves the dialog open. Cancel then ends Execute, which would
            // otherwise go on waiting.
            stayed = form.isVisible();
            if (stayed) Click(form, "Button2");
        });
        // The ticking above happens only once Execute's loop runs, so it overrides whatever box
        // state Execute sets up before showing the dialog.
        const int result = form.Execute("/data", hidden);
        if (mask == 0) {
            QVERIFY(stayed);
            QCOMPARE(result, TDuplicatesSelectForm::ResultCancel);
            QCOMPARE(shown.size(), size_t(1));
            QCOMPARE(shown[0].text, QString("Select at least one criteria."));
            QCOMPARE(shown[0].caption, QString("No criteria selected"));
            QCOMPARE(shown[0].kind, MsgKind::Error);
            // The stored criteria keep the default name bit, because a refusal does not write the
            // mask.
            QCOMPARE(form.Criteria(), int32_t(1)); // untouched by the refusal
        } else {
            QVERIFY(!stayed);
            QCOMPARE(result, TDuplicatesSelectForm::ResultOk);
            QCOMPARE(form.Criteria(), int32_t(mask));
            QVERIFY(shown.empty());
        }
    }

    // Without the content box the dialog is shorter by its height, and what was below it
    // moves up.
    void hidingContentShrinksTheDialog() {
        TDuplicatesSelectForm full;
        full.Prepare("/data", false);
        full.show();
        TDuplicatesSelectForm shorter;
        shorter.Prepare("/data", true);
        shorter.show();
        auto* content = full.findChild<QCheckBox*>("CheckBox4");
        QVERIFY(shorter.findChild<QCheckBox*>("CheckBox4")->isHidden());
        // The content box is measured in the full dialog, where it has a real height; the hidden
        // box's geometry is not used.
        QVERIFY(full.height() - shorter.height() >= content->height());
        QVERIFY(shorter.findChild<QPushButton*>("Button1")->y() <
                full.findChild<QPushButton*>("Button1")->y());
        QVERIFY(shorter.findChild<QCheckBox*>("CheckBox1")->y() <
                full.findChild<QCheckBox*>("CheckBox1")->y());
        // Hiding the box changes only the height; the width stays as it was.
        QCOMPARE(shorter.width(), full.width());
    }

    // A path is shown as written, never as markup, and a long one does not widen the dialog.
    void thePathIsPlainTextAndFits() {
        TDuplicatesSelectForm shortPath;
        shortPath.Prepare("/data", false);
        shortPath.show();
        // A rich-text label would read the angle brackets and the ampersand as markup, so the
        // label must be plain text and show them literally.
        const QString markup = "/data/<b>bold</b> & <i>x</i>";
        TDuplicatesSelectForm form;
        form.Prepare(markup, false);
        form.show();
        auto* label = form.findChild<QLabel*>("PathLabel");
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), markup);
        QCOMPARE(label->toolTip(), markup);
        TDuplicatesSelectForm longPath;
        // The path is "/data" plus 20 copies of a 26-character folder name, 525 characters in all,
        // far wider than the dialog.
        const QString deep = "/data" + QString("/a-rather-long-folder-name").repeated(20);
        longPath.Prepare(deep, false);
        longPath.show();
        QCOMPARE(longPath.width(), shortPath.width());
        // Instead of widening the dialog, the label shortens the path with an ellipsis character
        // (U+2026), while the tooltip keeps the path whole.
        QVERIFY(longPath.findChild<QLabel*>("PathLabel")->text().contains(QChar(0x2026)));
        QCOMPARE(longPath.findChild<QLabel*>("PathLabel")->toolTip(), deep);
    }
};

QM_TEST_MAIN(DuplicatesSelectFormTest)
#include "DuplicatesSelectFormTest.moc"
