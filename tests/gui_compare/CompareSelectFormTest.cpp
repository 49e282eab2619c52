// The compare selection dialog (change criteria stored and restored, missing files refused
// with their message) and the load of the two files (every failing file refused with its
// reason and its name, the first file's data dropped).
#include "CompareTestSupport.h"
#include "gui_dialogs/DialogDriver.h"

#include "core/savedscans/SavedScanFormat.h"
#include "gui/lister/QuietProgress.h"
#include "gui/tools/compare/CompareLoad.h"
#include "gui/tools/compare/CompareSelectForm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace qm {

// Every test builds a CompareSetup first, so the dialog reads and stores the compare mode in a
// fresh settings object.
class CompareSelectFormTest : public QObject {
    Q_OBJECT

  private:
    // Runs the dialog with the two names typed in and Compare clicked; its result.
    bool RunWith(TCompareSelectForm& form, const QString& file1, const QString& file2,
                 const std::function<void()>& before = {}) {
        // The edits are filled and Compare is pressed only once the dialog is shown, because
        // Execute runs it and returns only after it closes. `before` runs after the names are
        // typed and before the click.
        test::WhenShown(form, [&] {
            form.Edit1->setText(file1);
            form.Edit2->setText(file2);
            if (before) before();
            test::Click(form, "Button1");
        });
        return form.Execute();
    }

  private slots:
    void ModeBitsAreShownAndStored() {
        test::CompareSetup setup;
        const QString file = setup.Path(QStringLiteral("a.qmf"));
        test::CompareSetup::Write(file, "x");
        // Each mask shows as exactly its boxes, and the boxes ticked store exactly their mask.
        for (const int32_t mask : {0, 1, 2, 4, 8, 16, 5, 10, 15, 31}) {
            // Each mask is stored first so that Prepare shows it; CheckedMode must read the same
            // value back from the five boxes.
            Options->SetCompareMode(mask);
            TCompareSelectForm form;
            form.Prepare();
            QCOMPARE(form.CheckedMode(), mask);
            // The boxes are then set to the complement within five bits, so every box flips. For
            // example, mask 5 (boxes 1 and 3) gives 26, which ticks boxes 2, 4 and 5. After
            // Compare, the stored mode must equal that new value.
            const int32_t chosen = 31 & ~mask;
            const bool ok = RunWith(form, file, file, [&] {
                const char* names[] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5"};
                // Bit n of `chosen` drives box n+1.
                for (int bit = 0; bit < 5; ++bit)
                    test::NamedChild<QCheckBox>(form, names[bit])->setChecked((chosen >> bit) & 1);
            });
            QVERIFY(ok);
            QCOMPARE(Options->CompareMode(), chosen);
            QCOMPARE(form.GetFileName1(), file);
        }
    }

    void CancelKeepsTheMode() {
        test::CompareSetup setup;
        // Mode 9 is boxes 1 and 4. Box 2 is ticked and then Cancel (Button2) is pressed, and the
        // stored mode must still be 9.
        Options->SetCompareMode(9);
        TCompareSelectForm form;
        test::WhenShown(form, [&] {
            test::NamedChild<QCheckBox>(form, "CheckBox2")->setChecked(true);
            test::Click(form, "Button2");
        });
        QVERIFY(!form.Execute());
        QCOMPARE(Options->CompareMode(), 9);
    }

    void MissingFilesAreRefusedWithTheirNumber() {
        test::CompareSetup setup;
        const QString file = setup.Path(QStringLiteral("a.qmf"));
        test::CompareSetup::Write(file, "x");
        const QString missing = setup.Path(QStringLiteral("missing.qmf"));
        const QString folder = setup.Path(QString());
        // Empty names are reported as file 1 first. A folder given as the second file is refused
        // as file 2, and focus must land in the edit of the file reported.
        const struct {
            QString file1, file2;
            const char* number;
            const char* focused;
        } cases[] = {
            {QString(), QString(), "1", "Edit1"},
            {missing, file, "1", "Edit1"},
            {file, missing, "2", "Edit2"},
            {file, folder, "2", "Edit2"},
        };
        for (const auto& c : cases) {
            // Mode 3 is stored and box 4 ticked before the refused Compare; the stored mode must
            // stay 3, so a refusal stores no boxes.
            Options->SetCompareMode(3);
            TCompareSelectForm form;
            std::vector<test::ShownMessage> shown;
            form.Ask = test::RecordingAsk(shown);
            QWidget* focused = nullptr;
            test::WhenShown(form, [&] {
                form.Edit1->setText(c.file1);
                form.Edit2->setText(c.file2);
                test::NamedChild<QCheckBox>(form, "CheckBox4")->setChecked(true);
                test::Click(form, "Button1");
                // Checked right after the click, while the callback still runs inside the shown
                // dialog; the focused widget is taken there too.
                QVERIFY(form.isVisible()); // the dialog stays open
                focused = form.focusWidget();
            });
            QVERIFY(!form.Execute());
            QCOMPARE(shown.size(), size_t(1));
            QCOMPARE(shown[0].text, QStringLiteral("File %1 does not exist. Please enter a valid filename.")
                                        .arg(QLatin1String(c.number)));
            QCOMPARE(shown[0].caption, QStringLiteral("Error"));
            QCOMPARE(shown[0].kind, MsgKind::Error);
            QCOMPARE(focused ? focused->objectName() : QString(), QString::fromLatin1(c.focused));
            QCOMPARE(Options->CompareMode(), 3);
        }
    }

    void EveryFailedLoadNamesItsFile() {
        test::CompareSetup setup;
        QVERIFY(setup.ChangedFolder());
        const QString good = setup.Path(QStringLiteral("before.qmf"));
        QFile source(good);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QByteArray corrupted = source.readAll();
        // One byte in the middle is flipped, so the file keeps its length and its start, and the
        // load must report it as corrupted rather than foreign.
        corrupted[corrupted.size() / 2] = static_cast<char>(corrupted[corrupted.size() / 2] ^ 0x5A);
        // A name with markup characters; the shown text must still equal what LoadFailureMessage
        // builds from it.
        const QString corruptedFile = setup.Path(QStringLiteral("corrupted <b>x</b>.qmf"));
        test::CompareSetup::Write(corruptedFile, corrupted);
        const QString foreign = setup.Path(QStringLiteral("foreign.qmf"));
        test::CompareSetup::Write(foreign, "not a saved scan at all, only some text");
        const QString missing = setup.Path(QStringLiteral("missing.qmf"));
        // The reported file is the failing one, whichever side it is on: a corrupted file fails
        // the same way as file 1 or as file 2.
        const struct {
            QString file1, file2, failed;
            int result;
        } cases[] = {
            {good, corruptedFile, corruptedFile, kLoadCorrupted},
            {corruptedFile, good, corruptedFile, kLoadCorrupted},
            {good, foreign, foreign, kLoadBadMagic},
            {missing, good, missing, kLoadCannotOpen},
        };
        for (const auto& c : cases) {
            std::vector<test::ShownMessage> shown;
            TCompareLoad load;
            load.Ask = test::RecordingAsk(shown);
            load.RunProgress = RunWithoutProgressWindow;
            // Load is given a null parent; on failure it returns an empty pointer and LastResult
            // holds the code. Each failed load shows exactly one message.
            QVERIFY(!load.Load(nullptr, c.file1, c.file2));
            QCOMPARE(load.LastResult, c.result);
            QCOMPARE(shown.size(), size_t(1));
            QCOMPARE(shown[0].text, LoadFailureMessage(c.result, c.failed));
            QVERIFY(shown[0].text.contains(LoadResultMessage(c.result)));
            QCOMPARE(shown[0].caption, QStringLiteral("Error"));
        }
        std::vector<test::ShownMessage> shown;
        TCompareLoad load;
        load.Ask = test::RecordingAsk(shown);
        load.RunProgress = RunWithoutProgressWindow;
        // The same good file on both sides loads without any message, and side 1's file name is
        // the one given.
        const std::unique_ptr<TCompareRootItem> same = load.Load(nullptr, good, good);
        QVERIFY(same);
        QVERIFY(shown.empty());
        QCOMPARE(same->GetFileName(1), good);
    }
};

} // namespace qm

QM_TEST_MAIN(qm::CompareSelectFormTest)
#include "CompareSelectFormTest.moc"
