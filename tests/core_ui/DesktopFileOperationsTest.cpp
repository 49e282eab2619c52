/*
 * Tests the desktop implementation of IFileOperations against a real temporary folder, and the
 * test fake that records calls instead of touching the disk. Each case works through an
 * IFileOperations reference, so only the interface's behaviour is checked. The fake's public
 * fields (status, launchError, calls) let a case choose outcomes and then inspect what was asked
 * of it.
 */
#include "core/ui/DesktopFileOperations.h"
#include "FakeFileOperations.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

class DesktopFileOperationsTest : public QObject {
    Q_OBJECT

    static QByteArray Read(const QByteArray& path) {
        QFile file(QFile::decodeName(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

  private slots:
    void copiesAndRenamesThroughTheInterface() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray base = QFile::encodeName(dir.path());
        QFile source(dir.filePath(QStringLiteral("a.txt")));
        QVERIFY(source.open(QIODevice::WriteOnly) && source.write("a") == 1);
        source.close();

        DesktopFileOperations desktop;
        IFileOperations& operations = desktop;
        // Copying into the source's own folder cannot reuse the name, so the copy gets " (2)"
        // before the extension: a.txt becomes "a (2).txt".
        const FileOpReport copied = operations.Copy({base + "/a.txt"}, base, {});
        QVERIFY(copied.AllDone());
        QCOMPARE(copied.entries[0].destination, base + "/a (2).txt");
        QCOMPARE(Read(base + "/a (2).txt"), QByteArray("a"));

        // Rename takes a bare new name, not a path; renaming onto the existing a.txt must fail
        // with a message and leave a.txt's content as it was.
        const FileOpEntry renamed = operations.Rename(base + "/a (2).txt", "a.txt");
        QCOMPARE(renamed.status, FileOpStatus::Failed);
        QVERIFY(!renamed.message.isEmpty());
        QCOMPARE(Read(base + "/a.txt"), QByteArray("a"));
    }

    void refusesToOpenWhatIsNotThere() {
        DesktopFileOperations desktop;
        // The launch methods report a problem as a non-empty string; a relative path fails just as
        // a missing one does.
        QVERIFY(!desktop.Open("/no/such/file/anywhere").isEmpty());
        QVERIFY(!desktop.Open("relative").isEmpty());
        QVERIFY(!desktop.ShowInFileManager("/no/such/folder").isEmpty());
        QVERIFY(!desktop.OpenTerminal("").isEmpty());
    }

    void theFakeRecordsEveryCall() {
        test::FakeFileOperations fake;
        IFileOperations& operations = fake;
        // One Trash call with two paths is recorded once, so the six operations below yield six
        // entries.
        operations.Trash({"/d/a", "/d/b"}, {});
        const FileOpReport moved = operations.Move({"/d/a"}, "/e", {});
        const FileOpEntry renamed = operations.Rename("/d/b", "c");
        // Changing status before Delete makes that call's entry report Failed.
        fake.status = FileOpStatus::Failed;
        const FileOpReport deleted = operations.Delete({"/d/c"}, {});
        fake.launchError = QStringLiteral("no terminal");
        QCOMPARE(operations.OpenTerminal("/d"), QStringLiteral("no terminal"));
        operations.ShowProperties({"/d/x", "/d/y"});

        QCOMPARE(fake.calls.size(), size_t(6));
        QCOMPARE(fake.calls[0].operation, QStringLiteral("Trash"));
        QCOMPARE(fake.calls[0].paths, QByteArrayList({"/d/a", "/d/b"}));
        QCOMPARE(fake.calls[1].target, QByteArray("/e"));
        // The fake derives destinations: Move appends the base name to the target and Rename
        // replaces the last component, giving /e/a and /d/c.
        QCOMPARE(moved.entries[0].destination, QByteArray("/e/a"));
        QCOMPARE(renamed.destination, QByteArray("/d/c"));
        QCOMPARE(deleted.entries[0].status, FileOpStatus::Failed);
        QCOMPARE(fake.calls[5].operation, QStringLiteral("ShowProperties"));
    }
};

QM_TEST_MAIN(DesktopFileOperationsTest)
#include "DesktopFileOperationsTest.moc"
