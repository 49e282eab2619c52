// The rows a closing lister dumps for the program checks: one record of NUL-ended fields per
// lister, names kept byte for byte (a newline, bytes that are not UTF-8), the checksums of
// every extension family and the duplicate group, nothing without the variable.
#include "gui/lister/ListerTestDump.h"
#include "TempConfigDir.h"
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/ItemExtension.h"
#include "gui/app/ProgramStartup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qm;

class ListerTestDumpTest : public QObject {
    Q_OBJECT
  private slots:
    void RecordsHoldEveryRowByteForByte();
};

void ListerTestDumpTest::RecordsHoldEveryRowByteForByte() {
    test::TempConfigDir config;
    TProgramSingletons singletons{QStringList{}};
    QTemporaryDir work;
    const QString dump = work.filePath(QStringLiteral("rows"));

    // The root path is never opened; only its text appears, as the prefix of every dumped row
    // path.
    TFolderItem* root = TItem::Create<TFileFolderItem>("/data/set", nullptr);
    // Each file is added to the root and may carry an extension; returning TItem* lets the rows
    // vector hold them all.
    const auto add = [root](std::string_view name, int64_t size, TItemExtension* extension) {
        TFileItem* file = NewFileItem(root, name, size, false, 0);
        root->AddChild(file);
        if (extension) file->AttachExtension(extension);
        return static_cast<TItem*>(file);
    };
    auto* both = new TMD5CRCItemExtension;
    // Only the first MD5 byte is set, so the digest field is "AB" followed by 30 zeros: 32
    // uppercase hex digits.
    both->MD5[0] = 0xAB;
    both->CRC = 0x1234ABCD;
    auto* group = new TDupItemExtension;
    group->DupGroup = 3;
    auto* dupCrc = new TDupMD5CRCItemExtension;
    dupCrc->DupGroup = 0;
    // CRC 7 is written as "00000007", padded to eight hex digits.
    dupCrc->CRC = 7;
    auto* crcOnly = new TCRCItemExtension;
    crcOnly->CRC = 0xFFFFFFFF;
    // The size 1LL << 40 must appear in full as 1099511627776.
    const std::vector<TItem*> rows = {add("two\nlines.txt", 5, both), add("\xff\xfe raw", 0, group),
                                      add("plain", 1LL << 40, nullptr), add("d", 9, dupCrc),
                                      add("c", 1, crcOnly)};

    qunsetenv("QM_TEST_LISTER_ROWS");
    WriteListerRowsIfAsked(0, rows, nullptr);
    // Without the variable the call writes nothing.
    QVERIFY(!QFile::exists(dump));

    qputenv("QM_TEST_LISTER_ROWS", QFile::encodeName(dump));
    WriteListerRowsIfAsked(610, rows, nullptr);
    // A second call with no rows adds a second record, "LISTER", "100", "0", after the first, so
    // the file is added to and not replaced.
    WriteListerRowsIfAsked(100, {}, nullptr);
    qunsetenv("QM_TEST_LISTER_ROWS");
    // The items are freed before the file is read; the check rests only on the bytes already
    // written.
    FreeItem(root);

    QFile file(dump);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray digest = "AB" + QByteArray(30, '0');
    // Each record is "LISTER", the first argument and the row count, then five fields per row:
    // full path, size, MD5, CRC and duplicate group, with empty fields where the value is absent.
    // That gives 3 + 5 × 5 + 3 = 31 fields.
    const QByteArrayList fields = {"LISTER",
                                   "610",
                                   "5",
                                   "/data/set/two\nlines.txt",
                                   "5",
                                   digest,
                                   "1234ABCD",
                                   "",
                                   "/data/set/\xff\xfe raw",
                                   "0",
                                   "",
                                   "",
                                   "3",
                                   "/data/set/plain",
                                   "1099511627776",
                                   "",
                                   "",
                                   "",
                                   "/data/set/d",
                                   "9",
                                   "",
                                   "00000007",
                                   "0",
                                   "/data/set/c",
                                   "1",
                                   "",
                                   "FFFFFFFF",
                                   "",
                                   "LISTER",
                                   "100",
                                   "0"};
    QByteArray expected;
    // Every field, the last one included, ends with a NUL, so a newline inside a name cannot split
    // a row.
    for (const QByteArray& field : fields)
        expected += field + '\0';
    QCOMPARE(file.readAll(), expected);
}

QM_TEST_MAIN(ListerTestDumpTest)
#include "ListerTestDumpTest.moc"
