/*
 * Drives the hash dialog with its message box and its progress run replaced. Fake records every
 * message and every progress run, and runs the work against a hidden window under a
 * TProgressManager installed as the global one for that run only. Items are built by hand, some
 * backed by files in a temporary directory and some with nothing on disk, so that reading them
 * fails. Each test recomputes totals before Execute, and the locale formats are fixed for the
 * whole run so counts print as "1,234".
 */
#include "gui/dialogs/CalculateHashForm.h"
#include "DialogDriver.h"
#include "core/OwnedItems.h"
#include "gui_views/ViewTestItems.h"

#include "core/items/ItemExtension.h"
#include "core/scanning/ProgressManager.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/MessageKinds.h"
#include "platform/LocaleFormats.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qm;
using namespace qm::test;

namespace {

// A progress window that cancels as soon as the progress texts name `trigger`.
class CancelAt : public TUnseenProgressWindow {
  public:
    explicit CancelAt(QString trigger) : FTrigger(std::move(trigger)) {}
    void SetTexts(const QString&, const QString& line1, const QString&) override {
        // Only the middle text is checked. Once set, FCancelled stays true for the rest of the
        // run, and an empty trigger never cancels.
        if (!FTrigger.isEmpty() && line1.contains(FTrigger)) FCancelled = true;
    }
    bool IsCancelled() const override { return FCancelled; }

  private:
    QString FTrigger;
    bool FCancelled = false;
};

// Reads the MD5 the run attached to the item; an item without an MD5 extension gives an empty
// string.
QString MD5Of(const TItem* item) {
    auto* ext = dynamic_cast<const TMD5ItemExtension*>(item->GetExtension());
    return ext ? ext->GetMD5String() : QString();
}

} // namespace

class CalculateHashFormTest : public QObject {
    Q_OBJECT

    // Records messages and progress runs instead of showing them; the run reports into a
    // window that cancels when the texts name `cancelAt` (never when empty).
    void Fake(TCalculateHashForm& form, const QString& cancelAt = {}) {
        form.Ask = RecordingAsk(FShown);
        // The global ProgressManager points at a manager local to this run and is reset to null
        // after the work, before that manager goes out of scope. The manager's maximum is kept in
        // FMax for the checks.
        form.RunProgress = [this, cancelAt](QWidget*, const TProgressTexts& texts,
                                            const std::function<void(IProgressWindow&)>& work) {
            FRuns.push_back(texts);
            CancelAt window(cancelAt);
            TProgressManager manager;
            ProgressManager = &manager;
            manager.SetForm(&window);
            work(window);
            FMax = manager.Max();
            ProgressManager = nullptr;
        };
    }

    // A folder of the temporary dir holding the file "abc" (3 bytes) on disk and as an item.
    static OwnedFolder FolderWithAbc(const QTemporaryDir& dir, TItem*& abcItem) {
        QFile abc(dir.filePath("abc"));
        if (abc.open(QIODevice::WriteOnly)) abc.write("abc");
        OwnedFolder root = NewFolder(dir.path());
        // The item's size of 3 matches the three bytes written to the file on disk.
        abcItem = AddFile(root.get(), "abc", 3);
        return root;
    }

    // The user presses Calculate on the folder; the run is recorded.
    void CalculateAll(TCalculateHashForm& form, TFolderItem* root) {
        root->RecomputeTotals();
        Fake(form);
        WhenShown(form, [&] { Click(form, "Button1"); });
        QCOMPARE(form.Execute({root}), TCalculateHashForm::ResultOk);
    }

    std::vector<ShownMessage> FShown;
    std::vector<TProgressTexts> FRuns;
    // -1 until a run stores its maximum; init resets it before each test.
    int64_t FMax = -1;
    LocaleFormats FSavedFormats;

  private slots:
    void initTestCase() {
        FSavedFormats = GetLocaleFormats();
        // A comma as the thousands separator and a point as the decimal point, so that 1234 prints
        // as "1,234".
        SetLocaleFormats({QLatin1Char(','), QLatin1Char('.'), {}, {}});
    }
    void cleanupTestCase() { SetLocaleFormats(FSavedFormats); }
    void init() {
        // Cleared before every test, so each test sees only its own messages and runs.
        FShown.clear();
        FRuns.clear();
        FMax = -1;
    }

    void textsAndDefaults() {
        TCalculateHashForm form;
        QCOMPARE(form.windowTitle(), QString("Calculate Hash/Checksum"));
        auto* header = form.findChild<HeaderBand*>();
        QCOMPARE(header->TitleLabel()->text(), QString("Calculate Hash/Checksum"));
        QCOMPARE(header->DescLabel()->text(),
                 QString("This tool will calculate hash or checksum on selected files."));
        QCOMPARE(NamedChild<QGroupBox>(form, "GroupBox1")->title(), QString("Information"));
        QCOMPARE(NamedChild<QLabel>(form, "Label1")->text(), QString("Number of files to process:"));
        QCOMPARE(NamedChild<QGroupBox>(form, "GroupBox2")->title(), QString("Hash/Checksum type"));
        QCOMPARE(NamedChild<QLabel>(form, "Label2")->text(),
                 QString("Hash or checksum to calculate (select one or more):"));
        QCOMPARE(NamedChild<QCheckBox>(form, "CheckBox1")->text(), QString("MD5 Hash"));
        QVERIFY(NamedChild<QCheckBox>(form, "CheckBox1")->isChecked());
        QCOMPARE(NamedChild<QCheckBox>(form, "CheckBox2")->text(), QString("CRC32 Checksum"));
        QVERIFY(!NamedChild<QCheckBox>(form, "CheckBox2")->isChecked());
        QCOMPARE(NamedChild<QPushButton>(form, "Button1")->text(), QString("C&alculate..."));
        QVERIFY(NamedChild<QPushButton>(form, "Button1")->isDefault());
        QCOMPARE(NamedChild<QPushButton>(form, "Button2")->text(), QString("&Cancel"));
        QCOMPARE(NamedChild<QPushButton>(form, "Button3")->text(), QString("&Help"));
    }

    // The count covers every file below the chosen items; nothing to hash, nothing to start.
    void numberOfFiles_data() {
        QTest::addColumn<int>("files");     // in the chosen folder
        QTest::addColumn<bool>("alsoFile"); // the folder's first file chosen beside it
        QTest::addColumn<QString>("label");
        QTest::addRow("one file") << 1 << false << "1 file";
        QTest::addRow("1234 files") << 1234 << false << "1,234 files";
        // Zero takes the singular, like one.
        QTest::addRow("empty folder") << 0 << false << "0 file";
        QTest::addRow("a folder and a file") << 1 << true << "2 files";
    }
    void numberOfFiles() {
        QFETCH(int, files);
        QFETCH(bool, alsoFile);
        QFETCH(QString, label);
        OwnedFolder root = NewFolder("/data");
        auto* folder = AddChild<TFileFolderItem>(root.get(), "folder");
        auto* sub = AddChild<TFileFolderItem>(folder, "sub");
        // Files alternate between "folder" (even i) and "sub" (odd i), so 1234 files split 617 and
        // 617, and all of them lie below the chosen folder.
        for (int i = 0; i < files; ++i)
            AddFile(i % 2 ? sub : folder, "f", 1);
        root->RecomputeTotals();
        std::vector<TItem*> items{folder};
        // Child 0 of "folder" is "sub", added first, so child 1 is the folder's first file. Chosen
        // beside its folder, it is counted again: one file gives "2 files".
        if (alsoFile) items.push_back(folder->GetChild(1));
        TCalculateHashForm form;
        Fake(form);
        WhenShown(form, [&] {
            QCOMPARE(NamedChild<QLabel>(form, "FileLabel")->text(), label);
            // Calculate is enabled only when there is at least one file.
            QCOMPARE(NamedChild<QPushButton>(form, "Button1")->isEnabled(), files > 0);
            Click(form, "Button2");
        });
        QCOMPARE(form.Execute(items), TCalculateHashForm::ResultCancel);
        // Cancel pressed before Calculate starts no run.
        QVERIFY(FRuns.empty());
    }

    // Refused without a type, and the dialog stays; then the chosen types run once.
    void noTypeIsRefusedAndTheDialogStays() {
        OwnedFolder root = NewFolder("/nowhere-at-all");
        AddFile(root.get(), "f", 1);
        root->RecomputeTotals();
        TCalculateHashForm form;
        Fake(form);
        bool stayed = false;
        WhenShown(form, [&] {
            // With no box ticked, Calculate is refused with a message and the dialog stays open.
            // After CRC32 is ticked, the second press runs exactly once.
            NamedChild<QCheckBox>(form, "CheckBox1")->setChecked(false);
            Click(form, "Button1");
            stayed = form.isVisible();
            QVERIFY(FRuns.empty());
            NamedChild<QCheckBox>(form, "CheckBox2")->setChecked(true);
            Click(form, "Button1");
        });
        QCOMPARE(form.Execute({root.get()}), TCalculateHashForm::ResultOk);
        QVERIFY(stayed);
        QCOMPARE(FShown.size(), size_t(2));
        QCOMPARE(FShown[0].text, QString("Select at least one hash/checksum type."));
        QCOMPARE(FShown[0].caption, QString("No type selected"));
        QCOMPARE(FShown[0].kind, MsgKind::Error);
        QCOMPARE(form.SelectedTypes(), int32_t(TCalculateHashForm::TypeCRC32));
        QCOMPARE(FRuns.size(), size_t(1));
        QCOMPARE(FRuns[0].Caption, QString("Calculating hash/checksum..."));
        QCOMPARE(FRuns[0].Line1, QString("Processing files..."));
        QCOMPARE(FRuns[0].Line2, QString("Please wait..."));
        // One file under the root gives a progress maximum of 1.
        QCOMPARE(FMax, int64_t(1));
        // The file named does not exist.
        QCOMPARE(FShown[1].text, QString("1 file could not be read, so it has no hash or checksum."));
        QCOMPARE(FShown[1].kind, MsgKind::Information);
    }

    // Readable files get their digests, an empty one too; a file that cannot be read gets
    // none, and the user is told how many there were.
    void digestsAndTheUnreadableCount() {
        QTemporaryDir dir;
        // Only "empty" and "abc" exist on disk. "missing" and "gone" have items of 10 bytes but no
        // files, so both count as unreadable.
        QFile(dir.filePath("empty")).open(QIODevice::WriteOnly);
        TItem* abcItem = nullptr;
        OwnedFolder root = FolderWithAbc(dir, abcItem);
        TItem* emptyItem = AddFile(root.get(), "empty", 0);
        TItem* missing = AddFile(root.get(), "missing", 10);
        TItem* gone = AddFile(root.get(), "gone", 10);
        TCalculateHashForm form;
        CalculateAll(form, root.get());
        // The expected digests of the three bytes "abc" and of the empty file.
        QCOMPARE(MD5Of(abcItem), QString("900150983CD24FB0D6963F7D28E17F72"));
        QCOMPARE(MD5Of(emptyItem), QString("D41D8CD98F00B204E9800998ECF8427E"));
        // An unreadable file gets no extension at all, not an empty digest.
        QCOMPARE(missing->GetExtension(), nullptr);
        QCOMPARE(gone->GetExtension(), nullptr);
        QCOMPARE(form.UnreadableCount(), int64_t(2));
        QCOMPARE(FShown.size(), size_t(1));
        QCOMPARE(FShown[0].text, QString("2 files could not be read, so they have no hash or checksum."));
        QCOMPARE(FShown[0].caption, QString("Calculate Hash/Checksum"));
        QCOMPARE(FShown[0].kind, MsgKind::Information);
    }

    // A symlink is not followed: it gets no checksum and is told apart from the files that
    // could not be read.
    void linksAreToldApartFromUnreadableFiles_data() {
        QTest::addColumn<int>("links");
        QTest::addColumn<bool>("missing");
        QTest::addColumn<QString>("told");
        QTest::newRow("one link") << 1 << false << "1 link was not followed.";
        QTest::newRow("two links") << 2 << false << "2 links were not followed.";
        QTest::newRow("a link and a missing file")
            << 1 << true << "1 file could not be read, so it has no hash or checksum.\n1 link was not followed.";
    }
    void linksAreToldApartFromUnreadableFiles() {
        QFETCH(int, links);
        QFETCH(bool, missing);
        QFETCH(QString, told);
        QTemporaryDir dir;
        TItem* abcItem = nullptr;
        OwnedFolder root = FolderWithAbc(dir, abcItem);
        std::vector<TItem*> linkItems;
        for (int i = 0; i < links; ++i) {
            const QString name = QStringLiteral("link%1").arg(i);
            // Each link on disk points at "abc", and its item is marked kAttrReparsePoint. It must
            // get no digest even though its target is readable.
            QVERIFY(QFile::link(dir.filePath("abc"), dir.filePath(name)));
            linkItems.push_back(AddFile(root.get(), name.toUtf8().constData(), 3));
            linkItems.back()->SetAttributes(kAttrReparsePoint);
        }
        if (missing) AddFile(root.get(), "missing", 10);
        TCalculateHashForm form;
        CalculateAll(form, root.get());
        QCOMPARE(MD5Of(abcItem), QString("900150983CD24FB0D6963F7D28E17F72"));
        for (const TItem* link : linkItems)
            QCOMPARE(link->GetExtension(), nullptr);
        QCOMPARE(form.LinkCount(), int64_t(links));
        QCOMPARE(form.UnreadableCount(), int64_t(missing ? 1 : 0));
        QCOMPARE(FShown.size(), size_t(1));
        QCOMPARE(FShown[0].text, told);
        QCOMPARE(FShown[0].kind, MsgKind::Information);
    }

    // Cancelled half-way: what was computed stays, and the caller still shows the columns.
    void cancelHalfWayKeepsWhatWasComputed() {
        QTemporaryDir dir;
        for (const char* name : {"a", "b", "c"}) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("abc");
        }
        OwnedFolder root = NewFolder(dir.path());
        TItem* a = AddFile(root.get(), "a", 3);
        TItem* b = AddFile(root.get(), "b", 3);
        TItem* c = AddFile(root.get(), "c", 3);
        root->RecomputeTotals();
        TCalculateHashForm form;
        // The run cancels as soon as a progress text contains "/b...", which means b's turn has
        // come. So a is hashed, while b and c are not.
        Fake(form, QStringLiteral("/b..."));
        WhenShown(form, [&] { Click(form, "Button1"); });
        QCOMPARE(form.Execute({root.get()}), TCalculateHashForm::ResultOk);
        QCOMPARE(MD5Of(a), QString("900150983CD24FB0D6963F7D28E17F72"));
        QCOMPARE(b->GetExtension(), nullptr);
        QCOMPARE(c->GetExtension(), nullptr);
        QVERIFY(FShown.empty()); // a cancelled file is not an unreadable one
    }

    void cancelComputesNothing() {
        OwnedFolder root = NewFolder("/nowhere-at-all");
        AddFile(root.get(), "f", 1);
        root->RecomputeTotals();
        TCalculateHashForm form;
        Fake(form);
        // Escape closes the dialog before Calculate is pressed, so no run is recorded.
        WhenShown(form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
        QCOMPARE(form.Execute({root.get()}), TCalculateHashForm::ResultCancel);
        QVERIFY(FRuns.empty());
    }
};

QM_TEST_MAIN(CalculateHashFormTest)
#include "CalculateHashFormTest.moc"
