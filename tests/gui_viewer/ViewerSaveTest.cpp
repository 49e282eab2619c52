// Saving "All Loaded Items" in the viewer: its loaded-explorations root writes the root record
// around the tops of every loaded scan, byte for byte as the main program's root writes the
// same scans, and the file reads back (our loader, the independent reader) as one scan holding
// the tops of all of them.
#include "gui_explore/ExploreTestSupport.h"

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
};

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
    std::unique_ptr<TLoadedRootItem, ItemFree> viewer{
        TItem::Create<TLoadedRootItem>(std::string_view("My Loaded Explorations"), nullptr)};
    AddTwoScans(viewer.get());
    {
        ProgressScope progress;
        viewer->SetMarkedForSave(true);
        QVERIFY(viewer->SaveToFile(path));
        viewer->ClearSaveMarks();
    }

    // Read back under another viewer root: one loaded scan whose tops are those of both.
    std::unique_ptr<TLoadedRootItem, ItemFree> reader{
        TItem::Create<TLoadedRootItem>(std::string_view("My Loaded Explorations"), nullptr)};
    TExplorationLoad load(reader.get(), nullptr);
    MessageRecorder messages;
    load.Ask = messages;
    QCOMPARE(load.LoadExplorationFiles({path}), std::vector<int>{0});
    QCOMPARE(reader->GetChildCount(), 1);
    auto* combined = static_cast<TFolderItem*>(reader->GetChild(0));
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
    QVERIFY(reader2.waitForFinished(60000));
    QCOMPARE(reader2.exitCode(), 0);
    const qint64 bytes = viewer->GetSize();
    QCOMPARE(QString::fromUtf8(reader2.readAllStandardOutput()).trimmed(),
             QStringLiteral("files 10, folders 2, bytes %1").arg(bytes));
}

QTEST_MAIN(ViewerSaveTest)
#include "ViewerSaveTest.moc"
