// Saving "All Loaded Items" in the viewer: its loaded-explorations root writes the root record
// around the tops of every loaded scan, byte for byte as the main program's root writes the
// same scans, and the file reads back (our loader, the independent reader) as one scan holding
// the tops of all of them.
#include "gui_explore/ExploreTestSupport.h"

#include "Patience.h"
#include "core/settings/Edition.h"
#include "core/streams/MemoryStream.h"
#include "core/topitems/LoadedItems.h"
#include "core/ui/ExplorationLoad.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

// Two loaded scans under `loaded`: the first with a drive record (whose save date comes from
// the tree's root) and a folder root, the second with a folder root.
void AddTwoScans(TLoadedRootItem* loaded) {
    auto* first = TItem::Create<TFileRootItem>(std::string_view("/scans/one.qmf"), loaded,
                                               QStringLiteral("/scans/one.qmf"));
    loaded->AddChild(first);
    auto* drive = TItem::Create<TLoadedDriveItem>(std::string_view("/data/"), first);
    first->AddChild(drive);
    ExploredTree::AddFiles(ExploredTree::AddFolder(drive, "photos"), 3);
    ExploredTree::AddFiles(drive, 1);
    auto* home = TItem::Create<TLoadedFolderRootItem>(std::string_view("/home/ann/"), first);
    first->AddChild(home);
    ExploredTree::AddFiles(home, 2);

    auto* second = TItem::Create<TFileRootItem>(std::string_view("/scans/two.qmf"), loaded,
                                                QStringLiteral("/scans/two.qmf"));
    loaded->AddChild(second);
    auto* work = TItem::Create<TLoadedFolderRootItem>(std::string_view("/srv/work/"), second);
    second->AddChild(work);
    ExploredTree::AddFiles(ExploredTree::AddFolder(work, "reports"), 4);
    for (TFolderItem* folder : std::initializer_list<TFolderItem*>{drive, home, work, first, second})
        folder->SetComplete(true);
    loaded->RecomputeFromTop();
}

using ViewerRoot = std::unique_ptr<TLoadedRootItem, ItemFree>;

ViewerRoot NewViewerRoot() {
    return ViewerRoot{TItem::Create<TLoadedRootItem>(std::string_view("My Loaded Explorations"), nullptr)};
}

// "All Loaded Items" saved to the file.
bool SaveEverything(TLoadedRootItem& root, const QString& path) {
    ProgressScope progress;
    root.SetMarkedForSave(true);
    const bool saved = root.SaveToFile(path);
    root.ClearSaveMarks();
    return saved;
}

// The file read back under the reader: the one scan it became, or null.
TFolderItem* LoadBack(TLoadedRootItem& reader, const QString& path) {
    TExplorationLoad load(&reader, nullptr);
    MessageRecorder messages;
    load.Ask = messages;
    if (load.LoadExplorationFiles({path}) != std::vector<int>{0} || reader.GetChildCount() != 1)
        return nullptr;
    return static_cast<TFolderItem*>(reader.GetChild(0));
}

QByteArray WrittenTree(TFolderItem* root) {
    TMemoryStream stream;
    root->SetMarkedForSave(true);
    root->SaveToStream(stream);
    root->ClearSaveMarks();
    return stream.Data();
}

} // namespace

class ViewerSaveTest : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { SetProductName(QString::fromLatin1(kProductViewer)); }
    void AllLoadedScansAreWrittenAsTheMainProgramsRootWritesThem();
    void TheCombinedFileLoadsAsOneScanHoldingEveryTop();
    void AFolderRootAtTheLengthLimitSavesAndLoadsAgain();
    void AScanThatCannotBeWrittenIsNamedWithTheReason();
};

namespace {

// A loaded scan whose one top is a folder root of that path (as the reader names it: with
// the separator), holding one file.
TFolderItem* AddFolderRootScan(TLoadedRootItem* loaded, const std::string& path) {
    auto* scan = TItem::Create<TFileRootItem>(std::string_view("/scans/long.qmf"), loaded,
                                              QStringLiteral("/scans/long.qmf"));
    loaded->AddChild(scan);
    auto* top = TItem::Create<TLoadedFolderRootItem>(std::string_view(path + '/'), scan);
    scan->AddChild(top);
    ExploredTree::AddFiles(top, 1);
    top->SetComplete(true);
    scan->SetComplete(true);
    loaded->RecomputeFromTop();
    return top;
}

} // namespace

// A path of 65,535 bytes is the longest a saved scan holds; the separator a loaded folder root
// gets must not keep it from being saved again.
void ViewerSaveTest::AFolderRootAtTheLengthLimitSavesAndLoadsAgain() {
    ItemTablesScope tables;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long.qmf"));
    const std::string longest = '/' + std::string(65534, 'p');
    ViewerRoot viewer = NewViewerRoot();
    AddFolderRootScan(viewer.get(), longest);
    QVERIFY2(SaveEverything(*viewer, path), qPrintable(viewer->LastSaveError()));
    ViewerRoot reader = NewViewerRoot();
    TFolderItem* scan = LoadBack(*reader, path);
    QVERIFY(scan);
    QVERIFY(std::string(scan->GetChild(0)->GetNameUTF8()) == longest + '/');
}

// A path longer than a saved scan holds: the save fails and says which scan and why.
void ViewerSaveTest::AScanThatCannotBeWrittenIsNamedWithTheReason() {
    ItemTablesScope tables;
    QTemporaryDir dir;
    const std::string tooLong = "/toolong/" + std::string(70000, 'q');
    ViewerRoot viewer = NewViewerRoot();
    AddFolderRootScan(viewer.get(), tooLong);
    QVERIFY(!SaveEverything(*viewer, dir.filePath(QStringLiteral("long.qmf"))));
    const QString error = viewer->LastSaveError();
    QVERIFY2(error.startsWith(QStringLiteral("/toolong/qqq")), qPrintable(error.left(200)));
    QVERIFY2(error.endsWith(QStringLiteral("String too long to be stored (more than 65535 bytes)")),
             qPrintable(error.right(200)));
    QVERIFY(dir.isValid() && QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void ViewerSaveTest::AllLoadedScansAreWrittenAsTheMainProgramsRootWritesThem() {
    ItemTablesScope tables;
    const QString name = QStringLiteral("My Loaded Explorations");
    std::unique_ptr<TLoadedRootItem, ItemFree> viewer{TItem::Create<TLoadedRootItem>(name, nullptr)};
    AddTwoScans(viewer.get());
    std::unique_ptr<TRootItem, ItemFree> main{TItem::Create<TRootItem>(name)};
    AddTwoScans(main->GetOrCreateLoadedRoot());
    main->RecomputeFromTop();
    // The save date both roots hand to the records they stamp.
    viewer->SetCreated(46000.5);
    main->SetCreated(46000.5);

    const QByteArray written = WrittenTree(viewer.get());
    QCOMPARE(written, WrittenTree(main.get()));
    // One root record (kind 1) whose name is the root's, and the drive stamped with its date.
    QCOMPARE(static_cast<uint8_t>(written.at(0)) & 0x07, 1);
    TLoadedDriveItem* drive =
        static_cast<TLoadedDriveItem*>(static_cast<TFolderItem*>(viewer->GetChild(0))->GetChild(0));
    QCOMPARE(drive->GetCreated(), 46000.5);
}

void ViewerSaveTest::TheCombinedFileLoadsAsOneScanHoldingEveryTop() {
    ItemTablesScope tables;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("combined.qmf"));
    ViewerRoot viewer = NewViewerRoot();
    AddTwoScans(viewer.get());
    QVERIFY(SaveEverything(*viewer, path));

    // Read back under another viewer root: one loaded scan whose tops are those of both.
    ViewerRoot reader = NewViewerRoot();
    TFolderItem* combined = LoadBack(*reader, path);
    QVERIFY(combined);
    QStringList tops;
    for (int i = 0; i < combined->GetChildCount(); ++i)
        tops << combined->GetChild(i)->GetName();
    QCOMPARE(tops, (QStringList{QStringLiteral("/data/"), QStringLiteral("/home/ann/"),
                                QStringLiteral("/srv/work/")}));
    QCOMPARE(combined->GetFileCount(), viewer->GetFileCount());
    QCOMPARE(combined->GetSize(), viewer->GetSize());

    // The independent reader agrees: 10 files in 2 folders below the tops.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) QSKIP("python3 is not installed");
    QProcess reader2;
    reader2.start(python, {QStringLiteral(QM_SOURCE_DIR "/tests/tools/qmf-totals.py"), path});
    QVERIFY(reader2.waitForFinished(test::WaitLimitMs()));
    QCOMPARE(reader2.exitCode(), 0);
    const qint64 bytes = viewer->GetSize();
    QCOMPARE(QString::fromUtf8(reader2.readAllStandardOutput()).trimmed(),
             QStringLiteral("files 10, folders 2, bytes %1").arg(bytes));
}

QM_TEST_MAIN(ViewerSaveTest)
#include "ViewerSaveTest.moc"
