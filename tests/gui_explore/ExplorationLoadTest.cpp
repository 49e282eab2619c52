/*
 * Tests loading saved scans into the item tree and closing loaded files again. Scans are written
 * by the real save path in SaveScan and read back through TExplorationLoad. The Chain helper
 * points the loader's Ask and OnFileLoaded hooks at a MessageRecorder and a list, so each test
 * sees every message and every file the window would be told about. LoadExplorationFiles returns
 * one code per input file, in input order; a failed file is reported once and the remaining files
 * still load. Later cases cover error texts, CloseLoadedFiles with its freed-item notice, and
 * which tool windows close with an item.
 */
#include "ExploreTestSupport.h"
#include "WaitingFifoWriter.h"

#include "core/formatting/ConvertHelp.h"
#include "core/items/ItemFreeSubscription.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/ExplorationLoad.h"
#include "gui/main/ExplorationSave.h"

#include <QTest>

#include <sys/stat.h>

#include <optional>

using namespace qm;
using namespace qm::test;

namespace {

// Saves everything of a small explored tree to path.
void SaveScan(const QString& path, int files) {
    // ExploredTree(n) puts n files under folder a plus two more elsewhere, as the totals below
    // show (3 gives 5, 4 gives 6). AskFileName is replaced so that SaveAll writes to path without
    // a dialog.
    ExploredTree tree(files);
    TExplorationSave save(tree.root.get(), nullptr);
    save.AskFileName = [path](QWidget*) { return path; };
    ProgressScope progress;
    QCOMPARE(save.SaveAll(), TSaveOutcome::SavedAll);
}

// Builds the full load-error text: a fixed heading, CRLF line breaks, then the reason and the
// path. Tests compare it whole.
QString ErrorText(const QString& reason, const QString& file) {
    return QStringLiteral("An error has occurred and the file could not be loaded.\r\n\r\nError: ") + reason +
           QStringLiteral("\r\nFile: ") + file;
}

// A load chain under a fresh root whose messages and loaded nodes are recorded.
struct Chain {
    // load can be built from root here because root is declared before load, and members are
    // initialised in declaration order. messages exists by the time the body assigns it to Ask.
    Chain() : load(root.get(), nullptr) {
        load.Ask = messages;
        // Records each file root in the order the loader announces it.
        load.OnFileLoaded = [this](TFileRootItem* file) { shown.push_back(file); };
    }
    std::vector<QString> LoadedPaths() const {
        std::vector<QString> paths;
        // Lists the file paths under the loaded root in child order; the list is empty when no
        // loaded root exists yet.
        if (TLoadedRootItem* loaded = root->GetLoadedRoot())
            for (int i = 0; i < loaded->GetChildCount(); ++i)
                paths.push_back(static_cast<TFileRootItem*>(loaded->GetChild(i))->GetFilePath());
        return paths;
    }
    std::unique_ptr<TRootItem, ItemFree> root{TItem::Create<TRootItem>(std::string_view("root"))};
    TExplorationLoad load;
    MessageRecorder messages;
    std::vector<TFileRootItem*> shown;
};

// Searches depth first, returning the first item with that name, or null when none is found.
TItem* FindByName(TFolderItem* folder, const char* name) {
    for (int i = 0; i < folder->GetChildCount(); ++i) {
        TItem* child = folder->GetChild(i);
        if (child->GetName() == QLatin1String(name)) return child;
        if (child->IsFolder())
            if (TItem* found = FindByName(static_cast<TFolderItem*>(child), name)) return found;
    }
    return nullptr;
}

} // namespace

class ExplorationLoadTest : public QObject {
    Q_OBJECT

  private slots:
    // The files load in their order; the one that is no saved scan is named once and the
    // others still load.
    void loadsEachFileAndNamesTheOneThatFailed() {
        ItemTablesScope tables;
        QTemporaryDir dir;
        const QStringList files{dir.filePath("first.qmf"), dir.filePath("notes.qmf"),
                                dir.filePath("third.qmf")};
        SaveScan(files[0], 3);
        // A line of plain text repeated 100 times gives a file that is not a saved scan; the
        // expected code for it is kLoadBadMagic.
        WriteAll(files[1], QByteArray("These are only notes, not a saved scan.\n").repeated(100));
        SaveScan(files[2], 4);

        Chain chain;
        ProgressScope progress; // no window open: the chain opens its own
        QCOMPARE(chain.load.LoadExplorationFiles(files), (std::vector<int>{kLoadOK, kLoadBadMagic, kLoadOK}));
        QCOMPARE(chain.LoadedPaths(), (std::vector<QString>{files[0], files[2]}));
        QCOMPARE(chain.shown.size(), size_t(2));
        QCOMPARE(chain.shown[0]->GetFilePath(), files[0]);
        QCOMPARE(chain.shown[1]->GetFilePath(), files[2]);
        // The second good file holds 6 files and the first 5, so the loaded root totals 11; the
        // bad file adds nothing.
        QCOMPARE(chain.shown[1]->GetFileCount(), 6); // loaded and totalled before the window hears
        QCOMPARE(chain.root->GetLoadedRoot()->GetFileCount(), 11);
        // Loaded scans are whole: their root's totals carry no partial mark.
        QVERIFY(chain.root->GetLoadedRoot()->IsComplete());
        QCOMPARE(chain.messages.shown->size(), size_t(1));
        QCOMPARE(chain.messages.shown->front().text, ErrorText("Invalid Quarrymapper file", files[1]));
        QCOMPARE(chain.messages.shown->front().caption, QString("Error"));
        QCOMPARE(chain.messages.shown->front().kind, MsgKind::Error);
    }

    void failedFilesAreNamed_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("reason");
        // damage chooses how bad.qmf is spoiled: flip changes one byte near the end, remove
        // deletes the file, and fifo puts a named pipe in its place.
        QTest::addRow("corrupted") << "flip" << int(kLoadCorrupted) << "This file is corrupted";
        QTest::addRow("missing") << "remove" << int(kLoadCannotOpen) << "Unable to open the file";
        // Never opened: the program waiting to write into it keeps waiting.
        QTest::addRow("FIFO") << "fifo" << int(kLoadCannotOpen)
                              << "Unable to open the file: it is a FIFO, not a regular file";
    }
    void failedFilesAreNamed() {
        QFETCH(QString, damage);
        QFETCH(int, result);
        QFETCH(QString, reason);
        ItemTablesScope tables;
        QTemporaryDir dir;
        const QString good = dir.filePath("good.qmf");
        const QString bad = dir.filePath("bad.qmf");
        SaveScan(good, 2);
        SaveScan(bad, 2);
        if (damage == "flip") {
            QByteArray bytes = ReadAll(bad);
            // A byte ten from the end is altered while the start of the file stays intact; the
            // expected code is kLoadCorrupted, not kLoadBadMagic.
            bytes[bytes.size() - 10] = static_cast<char>(bytes[bytes.size() - 10] ^ 0x5A);
            WriteAll(bad, bytes);
        } else {
            QFile::remove(bad);
        }
        std::optional<WaitingFifoWriter> writer;
        if (damage == "fifo") {
            // Puts a FIFO at the removed file's path and starts a writer on it. The row is
            // skipped, with the writer's reason, if the writer is not left waiting.
            QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
            writer.emplace(QFile::encodeName(bad).toStdString());
            if (!writer->Waiting()) QSKIP(writer->Why().c_str());
        }
        Chain chain;
        ProgressScope progress(1 << 30); // inside an open progress window
        // bad comes first, so the good file is shown to load after a failure. The codes come back
        // in input order.
        QCOMPARE(chain.load.LoadExplorationFiles({bad, good}), (std::vector<int>{result, kLoadOK}));
        QCOMPARE(chain.LoadedPaths(), std::vector<QString>{good});
        QCOMPARE(chain.messages.shown->size(), size_t(1));
        QCOMPARE(chain.messages.shown->front().text, ErrorText(reason, bad));
        // Finish must report false: the load must not have let the waiting writer proceed.
        if (writer) QVERIFY2(!writer->Finish(), "loading let the writer waiting on the FIFO go on");
        // Each file is named in the open window while it loads.
        QCOMPARE(progress.window.lines, (QStringList{"Loading file " + ShortenPath(bad, 55) + "...",
                                                     "Loading file " + ShortenPath(good, 55) + "..."}));
    }

    void cancelledLoadSaysNothing() {
        ItemTablesScope tables;
        QTemporaryDir dir;
        const QString file = dir.filePath("scan.qmf");
        SaveScan(file, 5);
        Chain chain;
        ProgressScope progress(0); // cancelled at once
        // A cancelled load yields kLoadCancelled, with no loaded node and no message.
        QCOMPARE(chain.load.LoadExplorationFiles({file}), std::vector<int>{kLoadCancelled});
        QVERIFY(chain.LoadedPaths().empty());
        QVERIFY(chain.messages.shown->empty());
    }

    void failureMessages() {
        const QString file = QStringLiteral("/scans/<b>week</b>.qmf");
        // kLoadOK and kLoadCancelled map to no message at all; every other code maps to its
        // reason. The path contains markup to check that it is inserted unchanged.
        const std::pair<int, const char*> table[] = {{kLoadOK, ""},
                                                     {kLoadCannotOpen, "Unable to open the file"},
                                                     {kLoadBadMagic, "Invalid Quarrymapper file"},
                                                     {kLoadBadFormat, "Unsupported file version"},
                                                     {kLoadCorrupted, "This file is corrupted"},
                                                     {kLoadCancelled, ""},
                                                     {kLoadBadVersionCode, "Unsupported version"}};
        for (const auto& [result, reason] : table)
            QCOMPARE(LoadFailureMessage(result, file), *reason ? ErrorText(reason, file) : QString());
    }

    // Closing from a folder deep inside a loaded file closes the whole file; the other file
    // stays, and whoever holds items of the closed one hears of it before they go.
    void closingFromADeepFolderClosesTheWholeFile() {
        ItemTablesScope tables;
        QTemporaryDir dir;
        const QStringList files{dir.filePath("one.qmf"), dir.filePath("two.qmf")};
        SaveScan(files[0], 3);
        SaveScan(files[1], 3);
        Chain chain;
        ProgressScope progress;
        chain.load.LoadExplorationFiles(files);
        TLoadedRootItem* loadedRoot = chain.root->GetLoadedRoot();
        auto* one = static_cast<TFileRootItem*>(loadedRoot->GetChild(0));
        auto* two = static_cast<TFileRootItem*>(loadedRoot->GetChild(1));
        // a lies in a folder inside one.qmf, so its parent is not the file root itself.
        TItem* deep = FindByName(one, "a");
        QVERIFY(deep && deep->GetParent() != one);

        // Starting from the deep item, LoadedFilesToClose climbs up to the file root that holds
        // it.
        QCOMPARE(LoadedFilesToClose({deep}), std::vector<TFileRootItem*>{one});
        // From the list: the selected loaded files win over the files that hold other rows.
        QCOMPARE(LoadedFilesToClose({two, deep}), std::vector<TFileRootItem*>{two});
        // The manual root belongs to no loaded file, so there is nothing to close.
        QVERIFY(LoadedFilesToClose({chain.root->GetOrCreateManualRoot()}).empty());

        std::vector<TFileRootItem*> toolWindowsClosed, nodesRemoved;
        bool deepFreedWithNotice = false;
        TItem* held = deep; // as a holder of item references keeps one, dropped on the notice
        // The listener reacts only to a freed batch that covers deep, then drops its reference the
        // way a holder would.
        ItemFreeSubscription listener([&](const TFreedItems& freed) {
            if (!freed.Covers(held)) return;
            deepFreedWithNotice = true;
            held = nullptr;
        });
        const auto closeWindows = [&](TFileRootItem* file) { toolWindowsClosed.push_back(file); };
        const auto removeNode = [&](TFileRootItem* file) { nodesRemoved.push_back(file); };
        // Each closed file is passed once to the window-closing callback and once to the
        // node-removing callback.
        CloseLoadedFiles(chain.root.get(), LoadedFilesToClose({deep}), closeWindows, removeNode);
        QVERIFY(deepFreedWithNotice);
        QCOMPARE(toolWindowsClosed, std::vector<TFileRootItem*>{one});
        QCOMPARE(nodesRemoved, std::vector<TFileRootItem*>{one});
        QCOMPARE(chain.LoadedPaths(), std::vector<QString>{files[1]});
        // Only two.qmf's 5 files remain counted, and the root still holds data and is complete.
        QCOMPARE(loadedRoot->GetFileCount(), 5);
        QVERIFY(loadedRoot->HasData());
        QVERIFY(loadedRoot->IsComplete());

        // A file already closed is not closed twice; the emptied root is left without data.
        CloseLoadedFiles(chain.root.get(), {two, two}, closeWindows, removeNode);
        // two given twice is removed once, so nodesRemoved grows from one entry to two.
        QCOMPARE(nodesRemoved.size(), size_t(2));
        QCOMPARE(loadedRoot->GetChildCount(), 0);
        // Once the last child is gone, the loaded root is neither complete nor holding data.
        QVERIFY(!loadedRoot->IsComplete());
        QVERIFY(!loadedRoot->HasData());
    }

    void toolWindowsThatCloseWithAnItem() {
        ItemTablesScope tables;
        ExploredTree tree;
        TItem* file = tree.a->GetChild(0);
        // The result is true when either item contains the other or both are the same item; a
        // sibling or null gives false.
        QVERIFY(ToolWindowClosesWith(file, tree.manual));   // within
        QVERIFY(ToolWindowClosesWith(tree.manual, tree.a)); // contains
        QVERIFY(ToolWindowClosesWith(tree.a, tree.a));      // the item itself
        QVERIFY(!ToolWindowClosesWith(tree.b, tree.a));     // beside it
        QVERIFY(!ToolWindowClosesWith(nullptr, tree.a));
    }
};

// Builds the runner for this test class; the moc include supplies its Q_OBJECT code.
QM_TEST_MAIN(ExplorationLoadTest)
#include "ExplorationLoadTest.moc"
