/*
 * Tests the "Compress in ZIP file" dialog: its texts and defaults, the counts shown for a
 * selection, the entry name each path mode gives a file, and whole runs whose archives are read
 * back by Python's zipfile. Message boxes, the save dialog and the progress window are replaced
 * through the form's Ask, AskFileName and RunProgress members, so no test waits on a person.
 * initTestCase fixes the thousands separator for the whole class, and init gives each test a fresh
 * TempConfigDir, dropped again in cleanup.
 */
#include "output/ui/CompressForm.h"
#include "ScopedMount.h"
#include "TempConfigDir.h"
#include "core/OwnedItems.h"
#include "gui_dialogs/DialogDriver.h"
#include "gui_views/ViewTestItems.h"

#include "Patience.h"
#include "core/scanning/ProgressWindow.h"
#include "core/ui/HeaderBand.h"
#include "core/ui/MessageKinds.h"
#include "platform/LocaleFormats.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace qm;
using namespace qm::test;

namespace {

// Fails the test if the file cannot be opened for writing or fewer bytes than given are written.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// An unreadable or missing file reads as an empty array.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The archive as another program reads it: "name=content" per entry, in archive order, after
// the archive's own integrity check.
QStringList ReadArchive(const QString& path) {
    // testzip() returns None only when every entry's checksum matches, so the assert makes python
    // exit non-zero on a damaged archive, as it does when the file is no zip at all.
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, zipfile\n"
                                 "z = zipfile.ZipFile(sys.argv[1])\n"
                                 "assert z.testzip() is None\n"
                                 "for i in z.infolist(): print(i.filename + '=' + z.read(i).decode())\n"),
                  path});
    // A failure becomes a one-line list holding python's error output, so the comparison that
    // follows fails and shows the reason.
    if (!python.waitForFinished(test::WaitLimitMs()) || python.exitCode() != 0)
        return {QStringLiteral("python3 failed: ") + QString::fromUtf8(python.readAllStandardError())};
    // SkipEmptyParts drops the empty piece after the final newline.
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Messages break their lines as the translated texts do.
QString Crlf(QString text) {
    // Each "\n" becomes "\r\n": "a\nb" turns into "a\r\nb".
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

} // namespace

class CompressFormTest : public QObject {
    Q_OBJECT

    // Messages are recorded; the save dialog answers `archive`.
    void Fake(TCompressForm& form, const QString& archive) {
        // Every message the form shows lands in FShown.
        form.Ask = RecordingAsk(FShown);
        // The parent widget is ignored; an empty archive is passed where the dialog is cancelled
        // before saving.
        form.AskFileName = [archive](QWidget*) { return archive; };
    }

    // A folder "Data" holding a.txt and Sub/b.txt, and c.txt beside it, on disk and as items
    // below the item of the temporary folder.
    struct Tree {
        // The temporary folder that owns the files on disk; its path is the path of the top item.
        QTemporaryDir dir;
        OwnedFolder root;
        // data and c point into the tree owned by root and stay valid only while root lives.
        TFileFolderItem* data = nullptr;
        TFileItem* c = nullptr;
    };
    // The sizes given to the items are the byte lengths of the contents written (5, 17, 7), 29 in
    // all, as the labels later expect.
    static void MakeTree(Tree& tree) {
        QVERIFY(QDir(tree.dir.path()).mkpath("Data/Sub"));
        WriteFile(tree.dir.filePath("Data/a.txt"), "alpha");
        WriteFile(tree.dir.filePath("Data/Sub/b.txt"), "bravo bravo bravo");
        WriteFile(tree.dir.filePath("c.txt"), "charlie");
        tree.root = NewFolder(tree.dir.path());
        tree.data = AddChild<TFileFolderItem>(tree.root.get(), "Data");
        AddFile(tree.data, "a.txt", 5);
        AddFile(AddChild<TFileFolderItem>(tree.data, "Sub"), "b.txt", 17);
        tree.c = AddFile(tree.root.get(), "c.txt", 7);
        // Folder totals are only counted after all children exist, so this comes last.
        tree.root->RecomputeTotals();
    }

    std::vector<ShownMessage> FShown;
    LocaleFormats FSavedFormats;
    std::unique_ptr<TempConfigDir> FConfig;

  private slots:
    void initTestCase() {
        // The formats are saved for cleanupTestCase and set so that 1234 prints as "1,234".
        FSavedFormats = GetLocaleFormats();
        SetLocaleFormats({QLatin1Char(','), QLatin1Char('.'), {}, {}});
    }
    void cleanupTestCase() { SetLocaleFormats(FSavedFormats); }
    void init() {
        FShown.clear();
        // A new config folder per test keeps the choices one test saves from reaching the next,
        // such as the defaults textsAndDefaults expects.
        FConfig = std::make_unique<TempConfigDir>();
    }
    void cleanup() { FConfig.reset(); }

    void textsAndDefaults() {
        TCompressForm form;
        QCOMPARE(form.windowTitle(), QString("Compress in ZIP file"));
        auto* header = form.findChild<HeaderBand*>();
        QCOMPARE(header->TitleLabel()->text(), QString("Compress in ZIP file"));
        QCOMPARE(header->DescLabel()->text(),
                 QString("This tool let you compress selected files/folders into a new .ZIP file."));
        QCOMPARE(NamedChild<QGroupBox>(form, "GroupBox1")->title(), QString("Information"));
        QCOMPARE(NamedChild<QLabel>(form, "Label1")->text(), QString("Number of files to add:"));
        QCOMPARE(NamedChild<QLabel>(form, "Label2")->text(), QString("Total uncompressed size:"));
        QCOMPARE(NamedChild<QGroupBox>(form, "GroupBox2")->title(), QString("Path"));
        QCOMPARE(NamedChild<QRadioButton>(form, "Path1CheckBox")->text(),
                 QString("&Do not include path information"));
        QVERIFY(NamedChild<QRadioButton>(form, "Path1CheckBox")->isChecked());
        QCOMPARE(NamedChild<QRadioButton>(form, "Path2CheckBox")->text(),
                 QString("Include &relative path information"));
        QCOMPARE(NamedChild<QRadioButton>(form, "Path3CheckBox")->text(),
                 QString("Include &full path information"));
        QCOMPARE(NamedChild<QGroupBox>(form, "GroupBox3")->title(), QString("Compression"));
        QCOMPARE(NamedChild<QLabel>(form, "Label3")->text(), QString("Compression &Level:"));
        auto* levels = NamedChild<QComboBox>(form, "LevelComboBox");
        QStringList entries;
        for (int i = 0; i < levels->count(); ++i)
            entries << levels->itemText(i);
        QCOMPARE(entries, QStringList({"Maximum (slowest)", "Normal", "Fast", "None"}));
        // The first level entry, "Maximum (slowest)", is selected and stands for level code 3.
        QCOMPARE(levels->currentIndex(), 0);
        QCOMPARE(form.LevelCode(), 3);
        QCOMPARE(NamedChild<QPushButton>(form, "ZipButton")->text(), QString("&ZIP as..."));
        QVERIFY(NamedChild<QPushButton>(form, "ZipButton")->isDefault());
        QCOMPARE(NamedChild<QPushButton>(form, "Button3")->text(), QString("&Cancel"));
    }

    // Counts and bytes with thousands separators, the singular for 0 and 1; nothing to add,
    // nothing to start.
    void countsOfTheSelection_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("size"); // of each file
        QTest::addColumn<QString>("fileLabel");
        QTest::addColumn<QString>("sizeLabel");
        // 0 and 1 take the singular: "0 file", "1 file", "0 byte", "1 byte".
        QTest::addRow("empty folder") << 0 << 0 << "0 file"
                                      << "0 byte";
        QTest::addRow("one empty file") << 1 << 0 << "1 file"
                                        << "0 byte";
        QTest::addRow("one byte") << 1 << 1 << "1 file"
                                  << "1 byte";
        // 1234 files of 1000 bytes each: 1,234,000 bytes.
        QTest::addRow("thousands") << 1234 << 1000 << "1,234 files"
                                   << "1,234,000 bytes";
    }
    void countsOfTheSelection() {
        QFETCH(int, files);
        QFETCH(int, size);
        QFETCH(QString, fileLabel);
        QFETCH(QString, sizeLabel);
        // All files share the name "f"; only their count and sizes matter here.
        OwnedFolder root = NewFolder("/data");
        auto* folder = AddChild<TFileFolderItem>(root.get(), "folder");
        for (int i = 0; i < files; ++i)
            AddFile(folder, "f", size);
        root->RecomputeTotals();
        TCompressForm form;
        Fake(form, {});
        // The checks run while the dialog is up; Button3 then cancels it.
        WhenShown(form, [&] {
            QCOMPARE(NamedChild<QLabel>(form, "FileLabel")->text(), fileLabel);
            QCOMPARE(NamedChild<QLabel>(form, "SizeLabel")->text(), sizeLabel);
            // With nothing to add the ZIP button is disabled.
            QCOMPARE(NamedChild<QPushButton>(form, "ZipButton")->isEnabled(), files > 0);
            Click(form, "Button3");
        });
        QCOMPARE(form.Execute({folder}), TCompressForm::ResultCancel);
        // A cancel before any work shows no message.
        QVERIFY(FShown.empty());
    }

    // Which item holds the file: the file itself, the folder Data or the top folder (the
    // folder an exploration started from, whose parent in the tree is not on disk).
    void archiveNames_data() {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        // Modes are stored as int in the data table and cast back to TPathMode in archiveNames.
        const int none = TCompressForm::PathNone, relative = TCompressForm::PathRelative,
                  full = TCompressForm::PathFull;
        // No path keeps only the file name; with no folder selected, relative and full both give
        // the whole path without its leading "/".
        QTest::addRow("file, no path") << "/home/me"
                                       << "file" << none << "b.txt";
        QTest::addRow("file, relative") << "/home/me"
                                        << "file" << relative << "home/me/Data/Sub/b.txt";
        QTest::addRow("file, full") << "/home/me"
                                    << "file" << full << "home/me/Data/Sub/b.txt";
        QTest::addRow("in folder, no path") << "/home/me"
                                            << "Data" << none << "b.txt";
        // A selected folder's relative names start at that folder: "Data/Sub/b.txt".
        QTest::addRow("in folder, relative") << "/home/me"
                                             << "Data" << relative << "Data/Sub/b.txt";
        QTest::addRow("in folder, full") << "/home/me"
                                         << "Data" << full << "home/me/Data/Sub/b.txt";
        // For the top folder relative names start at its own name, "me", since its parent is not
        // part of the tree; a top folder of "/" has no name, so names start at "Data".
        QTest::addRow("in top folder, relative") << "/home/me"
                                                 << "top" << relative << "me/Data/Sub/b.txt";
        QTest::addRow("in top folder, full") << "/home/me"
                                             << "top" << full << "home/me/Data/Sub/b.txt";
        QTest::addRow("in the root, relative") << "/"
                                               << "top" << relative << "Data/Sub/b.txt";
        // On a "/" path a backslash is part of a name and is kept as it is.
        QTest::addRow("backslash in a name") << "/home/a\\b"
                                             << "Data" << full << "home/a\\b/Data/Sub/b.txt";
        QTest::addRow("backslash, relative") << "/home/a\\b"
                                             << "top" << relative << "a\\b/Data/Sub/b.txt";
        // On a drive path the backslashes separate folders; full names drop the drive
        // ("Users/me/..."), and a server path drops the server ("share/...").
        QTest::addRow("drive, relative") << "C:\\Users\\me"
                                         << "Data" << relative << "Data/Sub/b.txt";
        QTest::addRow("drive, top folder") << "C:\\Users\\me"
                                           << "top" << relative << "me/Data/Sub/b.txt";
        QTest::addRow("drive, full") << "C:\\Users\\me"
                                     << "Data" << full << "Users/me/Data/Sub/b.txt";
        QTest::addRow("server, full") << "\\\\server\\share"
                                      << "Data" << full << "share/Data/Sub/b.txt";
    }
    void archiveNames() {
        QFETCH(QString, root);
        QFETCH(QString, selected);
        QFETCH(int, mode);
        QFETCH(QString, name);
        OwnedFolder top = NewFolder(root);
        auto* data = AddChild<TFileFolderItem>(top.get(), "Data");
        TItem* file = AddFile(AddChild<TFileFolderItem>(data, "Sub"), "b.txt", 1);
        // The "file" rows select no folder and pass an empty base.
        const std::string base = selected == QLatin1String("Data")  ? TCompressForm::FolderBase(data)
                                 : selected == QLatin1String("top") ? TCompressForm::FolderBase(top.get())
                                                                    : std::string();
        QCOMPARE(QString::fromStdString(
                     TCompressForm::ArchiveName(file, base, static_cast<TCompressForm::TPathMode>(mode))),
                 name);
    }

    // Names are bytes: one that is not UTF-8 is stored as it is on disk.
    void archiveNamesKeepTheBytesOfTheirNames() {
        OwnedFolder top = NewFolder(QStringLiteral("/tmp/x/tree"));
        // "\xe9" and "\xff" are not valid UTF-8 on their own; ArchiveName returns std::string and
        // keeps the bytes unchanged.
        TItem* file = AddFile(AddChild<TFileFolderItem>(top.get(), "caf\xe9"), "\xff.txt", 1);
        QCOMPARE(TCompressForm::ArchiveName(file, TCompressForm::FolderBase(top.get()),
                                            TCompressForm::PathRelative),
                 std::string("tree/caf\xe9/\xff.txt"));
        QCOMPARE(TCompressForm::ArchiveName(file, {}, TCompressForm::PathNone), std::string("\xff.txt"));
    }

    // The selected folder's files and the file beside it, read back by another program with
    // the names of each path mode; the choices are kept for the next dialog.
    void archiveReadBackAndChoicesKept_data() {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<int>("level");
        QTest::addColumn<QStringList>("entries");
        const QString prefix = QDir::tempPath().mid(1) + QStringLiteral("/");
        // Level indexes follow the combo order: 0 is Maximum, 2 Fast, 3 None.
        QTest::addRow("no path, maximum")
            << "Path1CheckBox" << 0 << QStringList{"a.txt=alpha", "b.txt=bravo bravo bravo", "c.txt=charlie"};
        QTest::addRow("relative, none")
            << "Path2CheckBox" << 3
            << QStringList{"Data/a.txt=alpha", "Data/Sub/b.txt=bravo bravo bravo", "<c>"};
        QTest::addRow("full, fast") << "Path3CheckBox" << 2
                                    << QStringList{"<dir>/Data/a.txt=alpha",
                                                   "<dir>/Data/Sub/b.txt=bravo bravo bravo", "<c>"};
    }
    void archiveReadBackAndChoicesKept() {
        QFETCH(QString, radio);
        QFETCH(int, level);
        QFETCH(QStringList, entries);
        Tree tree;
        MakeTree(tree);
        // mid(1) drops the leading "/", as the archive names do.
        const QString dirName = tree.dir.path().mid(1);
        for (QString& entry : entries)
            entry.replace("<c>", "<dir>/c.txt=charlie").replace("<dir>", dirName);
        const QString archive = tree.dir.filePath("out.zip");
        {
            TCompressForm form;
            Fake(form, archive);
            WhenShown(form, [&] {
                QCOMPARE(NamedChild<QLabel>(form, "FileLabel")->text(), QString("3 files"));
                // Three files, 5 + 17 + 7 = 29 bytes.
                QCOMPARE(NamedChild<QLabel>(form, "SizeLabel")->text(), QString("29 bytes"));
                NamedChild<QRadioButton>(form, radio.toLatin1().constData())->setChecked(true);
                NamedChild<QComboBox>(form, "LevelComboBox")->setCurrentIndex(level);
                Click(form, "ZipButton");
            });
            // Data with its two files and c.txt beside it form the selection.
            QCOMPARE(form.Execute({tree.data, tree.c}), TCompressForm::ResultOk);
        }
        // Entries follow selection order: Data's a.txt, then Sub/b.txt, then c.txt.
        QCOMPARE(ReadArchive(archive), entries);
        QCOMPARE(FShown.size(), size_t(1));
        QCOMPARE(FShown[0].text, Crlf(QString("ZIP file %1\ncreated successfully!").arg(archive)));
        QCOMPARE(FShown[0].caption, QString("Success"));
        QCOMPARE(FShown[0].kind, MsgKind::Information);

        // A new form must come up with the radio button and level chosen in the first.
        TCompressForm again;
        Fake(again, {});
        WhenShown(again, [&] {
            QVERIFY(NamedChild<QRadioButton>(again, radio.toLatin1().constData())->isChecked());
            QCOMPARE(NamedChild<QComboBox>(again, "LevelComboBox")->currentIndex(), level);
            Click(again, "Button3");
        });
        QCOMPARE(again.Execute({tree.c}), TCompressForm::ResultCancel);
    }

    // A file gone since the exploration stops the run before any archive exists.
    void vanishedFileAsksForARefresh() {
        Tree tree;
        MakeTree(tree);
        // The file goes from the disk after the item tree was built, so the tree still lists it.
        QVERIFY(QFile::remove(tree.dir.filePath("Data/Sub/b.txt")));
        const QString archive = tree.dir.filePath("out.zip");
        TCompressForm form;
        Fake(form, archive);
        WhenShown(form, [&] { Click(form, "ZipButton"); });
        QCOMPARE(form.Execute({tree.data}), TCompressForm::ResultCancel);
        QCOMPARE(FShown.size(), size_t(1));
        QVERIFY2(FShown[0].text.startsWith(
                     Crlf("An error has occurred while creating the file list:\n\nError: File not found.")),
                 qPrintable(FShown[0].text));
        QVERIFY(FShown[0].text.endsWith(Crlf("\n\nTry to refresh your exploration.\n\nOperation aborted!")));
        QCOMPARE(FShown[0].caption, QString("Error"));
        QCOMPARE(FShown[0].kind, MsgKind::Error);
        // The run stops while listing files, before the archive is created.
        QVERIFY(!QFile::exists(archive));
    }

    // A folder that cannot be written: the system's reason, no success, no archive.
    void writeFailureShowsTheReason() {
        Tree tree;
        MakeTree(tree);
        QVERIFY(QDir(tree.dir.path()).mkdir("locked"));
        const std::string locked = QFile::encodeName(tree.dir.filePath("locked")).toStdString();
        // The folder is mounted onto itself, and the test expects a read-only file system error;
        // when the mount cannot be made the test is skipped with its reason.
        ScopedMount mount(locked, locked, true);
        if (!mount.Mounted()) QSKIP(mount.Why().c_str());
        const QString archive = tree.dir.filePath("locked/out.zip");
        TCompressForm form;
        Fake(form, archive);
        WhenShown(form, [&] { Click(form, "ZipButton"); });
        QCOMPARE(form.Execute({tree.c}), TCompressForm::ResultCancel);
        QCOMPARE(FShown.size(), size_t(1));
        QVERIFY2(FShown[0].text.startsWith(Crlf("An error has occurred while creating the ZIP file.\n\n")),
                 qPrintable(FShown[0].text));
        // qt_error_string(EROFS) is the system's text for a read-only file system, which the
        // message must quote.
        QVERIFY2(FShown[0].text.contains(qt_error_string(EROFS)), qPrintable(FShown[0].text));
        QVERIFY(FShown[0].text.endsWith(Crlf("\n\nOperation aborted!")));
        QCOMPARE(FShown[0].caption, QString("File error"));
        QCOMPARE(FShown[0].kind, MsgKind::Error);
        QVERIFY(!QFile::exists(archive));
    }

    // Cancelling keeps the earlier archive of that name whole and leaves nothing beside it.
    void cancelKeepsTheEarlierFile() {
        Tree tree;
        MakeTree(tree);
        const QString archive = tree.dir.filePath("out.zip");
        // An existing archive under the chosen name whose content must survive.
        WriteFile(archive, "earlier");
        const QStringList before = QDir(tree.dir.path()).entryList(QDir::Files);
        TCompressForm form;
        Fake(form, archive);
        // The work runs at once on a progress window already marked cancelled, so it stops at its
        // first check.
        form.RunProgress = [](QWidget*, const std::function<void(IProgressWindow&)>& work) {
            TUnseenProgressWindow window;
            window.Cancelled = true;
            work(window);
        };
        WhenShown(form, [&] { Click(form, "ZipButton"); });
        QCOMPARE(form.Execute({tree.data}), TCompressForm::ResultCancel);
        QCOMPARE(FShown.size(), size_t(1));
        QCOMPARE(FShown[0].text, QString("Operation Cancelled."));
        QCOMPARE(FShown[0].caption, QString("Cancel"));
        QCOMPARE(ReadFile(archive), QByteArray("earlier"));
        // The same file names as before: no temporary or partial archive is left beside the old
        // one.
        QCOMPARE(QDir(tree.dir.path()).entryList(QDir::Files), before);
    }
};

QM_TEST_MAIN(CompressFormTest)
#include "CompressFormTest.moc"
