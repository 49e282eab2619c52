/*
 * Tests TExplorationSave, which marks the items to save, asks what to save and where, writes a
 * saved scan and clears the marks. SaveChain replaces the file dialog with a fixed answer plus a
 * counter and routes messages to a MessageRecorder; single tests also replace ChooseWhat or Ask.
 * Each case checks the result by reading the file back with FilesInSavedScan, through the recorded
 * messages, and with AnyMarked. After every path shown, saved, refused, cancelled or failed,
 * AnyMarked must find no save mark left. The failure cases also show that an earlier file at the
 * target is kept byte for byte.
 */
#include "ExploreTestSupport.h"
#include "FileSizeLimit.h"

#include "core/language/KZRWLang.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/ui/MessageKinds.h"
#include "gui/main/ExplorationSave.h"
#include "gui/dialogs/SaveForm.h"

#include <QTest>

#include <cerrno>
#include <cstring>

using namespace qm;
using namespace qm::test;

// Registers TSaveOutcome with Qt's meta-type system so it can serve as a QTest data column read by
// QFETCH.
Q_DECLARE_METATYPE(qm::TSaveOutcome)

namespace {

// The files a saved scan holds, read back as a loaded file would be.
int64_t FilesInSavedScan(const QString& path) {
    // Reads the scan into a standalone file root freed through ItemFree. It returns -1 when
    // loading fails, otherwise the file total after RecomputeTotals.
    std::unique_ptr<TFileRootItem, ItemFree> loaded(TItem::Create<TFileRootItem>(path, nullptr, path));
    if (loaded->LoadFromFile(path) != kLoadOK) return -1;
    loaded->RecomputeTotals();
    return loaded->GetFileCount();
}

// True when the folder itself or any of its descendants is still marked for save.
bool AnyMarked(TFolderItem* folder) {
    return folder->IsMarkedForSave() || folder->HasMarkedDescendant();
}

// A save chain whose file dialog answers with `target` and whose messages are recorded.
struct SaveChain {
    // save is built from root in the initialiser list. messages, declared after save, is assigned
    // to Ask only in the body, once all members exist.
    SaveChain(TRootItem* root, const QString& target) : save(root, nullptr) {
        save.Ask = messages;
        // Counts every file dialog, so tests can prove whether one was opened. An empty target, as
        // in noFileChosenClearsTheMarks, leads to NoFileChosen.
        save.AskFileName = [this, target](QWidget*) {
            ++fileDialogs;
            return target;
        };
    }
    TExplorationSave save;
    MessageRecorder messages;
    int fileDialogs = 0;
};

} // namespace

class ExplorationSaveTest : public QObject {
    Q_OBJECT

  private slots:
    // A root holding only a manual root counts as nothing explored: there is one warning, no file
    // dialog, no file and no mark.
    void nothingExploredIsNothingToSave() {
        ItemTablesScope tables;
        std::unique_ptr<TRootItem, ItemFree> root(TItem::Create<TRootItem>(std::string_view("root")));
        root->GetOrCreateManualRoot();
        QTemporaryDir dir;
        SaveChain chain(root.get(), dir.filePath("never.qmf"));
        QCOMPARE(chain.save.SaveAll(), TSaveOutcome::NothingToSave);
        QCOMPARE(chain.messages.shown->size(), size_t(1));
        const TShownMessage& shown = chain.messages.shown->front();
        QCOMPARE(shown.text, QString("Nothing to save (you need to explore first)"));
        QCOMPARE(shown.caption, QString("Nothing to save"));
        QCOMPARE(shown.kind, MsgKind::Warning);
        QCOMPARE(chain.fileDialogs, 0);
        QVERIFY(!AnyMarked(root.get()));
        QVERIFY(!QFile::exists(dir.filePath("never.qmf")));
    }

    // Only a save of everything (the root itself marked) tells the window nothing is unsaved.
    void everythingOrSelection_data() {
        // With ExploredTree(5), tree.a holds 5 of the tree's 7 files, so saving the selection
        // reads back 5 and saving everything reads back 7. A single selected item is shown as its
        // path with a trailing slash.
        QTest::addColumn<bool>("selectedOnly");
        QTest::addColumn<QString>("selectionText");
        QTest::addColumn<TSaveOutcome>("outcome");
        QTest::addColumn<qint64>("files");
        QTest::addRow("everything") << false << "/explored/a/" << TSaveOutcome::SavedAll << qint64(7);
        QTest::addRow("selection") << true << "/explored/a/" << TSaveOutcome::SavedPart << qint64(5);
    }
    void everythingOrSelection() {
        QFETCH(bool, selectedOnly);
        QFETCH(QString, selectionText);
        QFETCH(TSaveOutcome, outcome);
        QFETCH(qint64, files);
        ItemTablesScope tables;
        ExploredTree tree(5);
        QTemporaryDir dir;
        const QString target = dir.filePath("scan.qmf");
        SaveChain chain(tree.root.get(), target);
        QString shownSelection;
        bool preselected = false;
        // Stands in for the TSaveForm dialog. It records the preselection and text it is handed
        // and returns the row's choice through only.
        chain.save.ChooseWhat = [&](QWidget*, bool selectedFirst, const QString& text, bool& only) {
            preselected = selectedFirst;
            shownSelection = text;
            only = selectedOnly;
            return TSaveForm::ResultSave;
        };
        // No progress window is open: the chain opens its own.
        ProgressScope progress;
        // The true passed here must reach the chooser as its preselection.
        QCOMPARE(chain.save.SaveExploration(true, {tree.a}), TSaveForm::ResultSave);
        QVERIFY(preselected);
        QCOMPARE(shownSelection, selectionText);
        QCOMPARE(chain.save.LastOutcome(), outcome);
        QVERIFY(chain.messages.shown->empty());
        QCOMPARE(FilesInSavedScan(target), files);
        QVERIFY(!AnyMarked(tree.root.get()));
    }

    // A file of the chosen name is replaced only after the user said yes; a no keeps it byte
    // for byte and saves nothing.
    void replacingAFileAsksFirst_data() {
        // earlier puts a file at the target first, and answer is what the replace question
        // returns. Without an earlier file no question is asked, so the answer is never used.
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<int>("answer");
        QTest::addColumn<TSaveOutcome>("outcome");
        QTest::addRow("new file") << false << MsgResult::No << TSaveOutcome::SavedAll;
        QTest::addRow("replace: yes") << true << MsgResult::Yes << TSaveOutcome::SavedAll;
        QTest::addRow("replace: no") << true << MsgResult::No << TSaveOutcome::NoFileChosen;
    }
    void replacingAFileAsksFirst() {
        QFETCH(bool, earlier);
        QFETCH(int, answer);
        QFETCH(TSaveOutcome, outcome);
        ItemTablesScope tables;
        ExploredTree tree;
        QTemporaryDir dir;
        const QString target = dir.filePath("scan.qmf");
        const QByteArray before("an earlier file");
        if (earlier) WriteAll(target, before);
        SaveChain chain(tree.root.get(), target);
        std::vector<TShownMessage> questions;
        int buttons = 0;
        chain.save.Ask = [&](const QString& text, const QString& caption, int kind, int asked) {
            questions.push_back({text, caption, kind});
            buttons = asked;
            return answer;
        };
        ProgressScope progress;
        QCOMPARE(chain.save.SaveAll(), outcome);
        QCOMPARE(questions.size(), size_t(earlier ? 1 : 0));
        if (earlier) {
            QVERIFY(
                questions.front().text.endsWith("/scan.qmf already exists.\r\nDo you want to replace it?"));
            QCOMPARE(questions.front().kind, MsgKind::Confirm);
            QCOMPARE(buttons, MsgButton::YesNo | MsgButton::DefaultNo); // Enter keeps the earlier file
        }
        // The target still equals the earlier bytes exactly when the outcome is NoFileChosen: a no
        // keeps it, and every save replaces it.
        QCOMPARE(ReadAll(target) == before, outcome == TSaveOutcome::NoFileChosen);
        // The default tree reads back as 5 files.
        if (outcome == TSaveOutcome::SavedAll) QCOMPARE(FilesInSavedScan(target), qint64(5));
        QVERIFY(!AnyMarked(tree.root.get()));
    }

    void cancelledChoiceSavesNothing() {
        ItemTablesScope tables;
        ExploredTree tree;
        QTemporaryDir dir;
        SaveChain chain(tree.root.get(), dir.filePath("scan.qmf"));
        // A cancelled choice returns ResultCancel before any file dialog opens, and no marks are
        // left behind.
        chain.save.ChooseWhat = [](QWidget*, bool, const QString&, bool&) { return TSaveForm::ResultCancel; };
        QCOMPARE(chain.save.SaveExploration(false, {tree.a}), TSaveForm::ResultCancel);
        QCOMPARE(chain.fileDialogs, 0);
        QVERIFY(!AnyMarked(tree.root.get()));
    }

    void noFileChosenClearsTheMarks() {
        ItemTablesScope tables;
        ExploredTree tree;
        SaveChain chain(tree.root.get(), QString());
        // An empty file-dialog answer gives NoFileChosen after exactly one dialog and with no
        // message.
        QCOMPARE(chain.save.SaveSelection({tree.a, tree.b}), TSaveOutcome::NoFileChosen);
        QCOMPARE(chain.fileDialogs, 1);
        QVERIFY(chain.messages.shown->empty());
        QVERIFY(!AnyMarked(tree.root.get()));
    }

    void selectionCaption() {
        ItemTablesScope tables;
        ExploredTree tree;
        // One item gives its path, several items give a count, and none gives an empty string.
        QCOMPARE(SelectionCaption({tree.a}), QString("/explored/a/"));
        QCOMPARE(SelectionCaption({tree.a, tree.b}), QString("2 items selected"));
        QCOMPARE(SelectionCaption({}), QString());
    }

    // A save that is stopped or fails leaves the file that was there before byte for byte, and
    // says which of the two happened.
    void stoppedSaveKeepsTheEarlierFile_data() {
        // cancel stops the save through the progress scope; otherwise writing is made to fail by a
        // file-size limit. Both must leave the earlier file in place and report what happened.
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<TSaveOutcome>("outcome");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addRow("cancelled") << true << TSaveOutcome::Cancelled
                                   << "Operation cancelled. The file was not saved."
                                   << "Cancel";
        QTest::addRow("write error") << false << TSaveOutcome::Failed << "An error has occurred while saving."
                                     << "Error";
    }
    void stoppedSaveKeepsTheEarlierFile() {
        QFETCH(bool, cancel);
        QFETCH(TSaveOutcome, outcome);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        ItemTablesScope tables;
        QTemporaryDir dir;
        const QString target = dir.filePath("scan.qmf");
        ExploredTree tree(1);
        {
            SaveChain earlier(tree.root.get(), target);
            ProgressScope progress;
            QCOMPARE(earlier.save.SaveAll(), TSaveOutcome::SavedAll);
        }
        const QByteArray before = ReadAll(target);
        // The earlier file is known to be more than 128 bytes before it is compared whole after
        // the stopped save.
        QVERIFY(before.size() > 128);
        ExploredTree::AddFiles(tree.a, 20000); // a save far larger than the earlier file
        tree.root->RecomputeTotals();

        SaveChain chain(tree.root.get(), target);
        TSaveOutcome got;
        if (cancel) {
            ProgressScope progress(1000); // the user presses Cancel after 1,000 files
            got = chain.save.SaveAll();
        } else {
            ProgressScope progress;
            // The process file-size limit sits 4096 bytes above the earlier file, so the save of
            // 20000 more files runs past it and the write fails with EFBIG.
            FileSizeLimit limit(static_cast<rlim_t>(before.size()) + 4096);
            got = chain.save.SaveAll();
        }
        QCOMPARE(got, outcome);
        QCOMPARE(ReadAll(target), before);
        // Only scan.qmf is left in the directory, hidden files included, so no partial or
        // temporary file survives the stop.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"scan.qmf"});
        // The question whether to replace the earlier file (answered yes), then what happened.
        QCOMPARE(chain.messages.shown->size(), size_t(2));
        QCOMPARE(chain.messages.shown->front().kind, MsgKind::Confirm);
        // A failure names the file and the system's reason after the text, and says that the
        // earlier file is kept.
        const QString shown = chain.messages.shown->back().text;
        // The cancel text is compared whole. The error text is checked at both ends only, since
        // the part in between comes from the system.
        if (cancel)
            QCOMPARE(shown, text);
        else
            QVERIFY2(shown.startsWith(text + QLatin1Char('\n') + target + QStringLiteral(": ")) &&
                         shown.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG)) +
                                        QStringLiteral(" (the old file is kept)")),
                     qPrintable(shown));
        QCOMPARE(chain.messages.shown->back().caption, caption);
        QCOMPARE(chain.messages.shown->back().kind, MsgKind::Error);
        // Even a stopped or failed save leaves no save mark anywhere in the tree.
        QVERIFY(!AnyMarked(tree.root.get()));
    }
};

// Builds the runner for this test class; the moc include supplies its Q_OBJECT code.
QM_TEST_MAIN(ExplorationSaveTest)
#include "ExplorationSaveTest.moc"
