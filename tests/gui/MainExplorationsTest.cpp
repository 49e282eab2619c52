// The main window's explorations on real folders: the command line, manual and favourite
// explorations and their round trip through the settings, saving and loading with their
// messages, and closing loaded files. Dialogs and message boxes are answered by the test.
#include "MessageBoxAnswer.h"
#include "Patience.h"
#include "TempConfigDir.h"
#include "core/items/FolderItem.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/FavoritesStore.h"
#include "core/topitems/ManualEntries.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/MountedVolumes.h"
#include "core/topitems/TopItem.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/SkinForm.h"
#include "gui/app/ProgramStartup.h"
#include "gui/dialogs/ManualScanForm.h"
#include "gui/dialogs/SaveForm.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainForm.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"
#include "platform/LosslessText.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

using namespace qm;

namespace {

struct DiskTotals {
    int64_t files = 0;
    int64_t folders = 0;
    int64_t bytes = 0;
    bool operator==(const DiskTotals&) const = default;
};

char* toString(const DiskTotals& totals) {
    return QTest::toString(QStringLiteral("%1 files, %2 folders, %3 bytes")
                               .arg(totals.files)
                               .arg(totals.folders)
                               .arg(totals.bytes));
}

DiskTotals CountOnDisk(const QString& top) {
    DiskTotals totals;
    QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        if (info.isDir()) {
            ++totals.folders;
        } else {
            ++totals.files;
            totals.bytes += info.size();
        }
    }
    return totals;
}

DiskTotals TotalsOf(const TItem* item) {
    return {item->GetFileCount(), item->GetFolderCount(), item->GetSize()};
}

void PutFile(const QString& path, qint64 size) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(QByteArray(size, 'q')) == size);
}

// Nested folders, a hidden file, an empty file and a name with blanks.
void MakeExplorationTree(const QString& top) {
    QVERIFY(QDir().mkpath(top + "/letters/old"));
    QVERIFY(QDir().mkpath(top + "/photos"));
    PutFile(top + "/letters/old/a.txt", 1200);
    PutFile(top + "/letters/b c.txt", 300);
    PutFile(top + "/photos/.thumbs", 70);
    PutFile(top + "/empty", 0);
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(file.write(bytes) == bytes.size());
}

// Fresh settings, the program's singletons and a scratch folder holding the tree in "tree".
struct Scratch {
    Scratch() { MakeExplorationTree(path); }
    test::TempConfigDir config;
    TProgramSingletons singletons{QStringList()};
    QTemporaryDir top;
    const QString path = top.filePath("tree");
};

struct ExplorationShown {
    QString text;
    QString caption;
};

// The window with its message box, dialogs and start-up under the test's control.
class Window {
  public:
    explicit Window(const QStringList& commandLine = {}) {
        form.CommandLine = commandLine;
        form.AskSave = false;
        auto shown = messages;
        form.ExplorationAsks.Ask = [shown](const QString& text, const QString& caption, int, int) {
            shown->push_back({text, caption});
            return MsgResult::OK;
        };
        form.ExplorationAsks.SaveFileName = [this](QWidget*) { return saveTo; };
        form.ExplorationAsks.ChooseWhatToSave = [this](QWidget*, bool, const QString&, bool& selectedOnly) {
            selectedOnly = saveSelectionOnly;
            return TSaveForm::ResultSave;
        };
        form.ExplorationAsks.LoadFileNames = [this](QWidget*) { return loadFiles; };
        // A tool switch before /E runs its window on the new exploration; not this test's matter.
        form.ToolWindows.RunAnalyzer = [](QWidget*, const TListerHost&, TItem*, TItem*,
                                          const SharedSearchForm&) { return 0; };
    }

    void StartUp() {
        QSignalSpy finished(&form, &TMainForm::StartupFinished);
        form.show();
        QVERIFY(finished.wait(test::WaitLimitMs()));
        form.AskSave = false;
    }

    // The path dialog answers with path (and the auto-explore box) and presses its button.
    void AnswerPathDialog(const QString& path, bool autoExplore = false) {
        form.ExplorationAsks.PathDialog = [path, autoExplore](TManualScanForm& dialog, bool favourite) {
            dialog.Prepare(favourite);
            dialog.SetPath(path);
            dialog.findChild<QCheckBox*>(QStringLiteral("AutoCheckBox"))->setChecked(autoExplore);
            return dialog.ValidatePath() ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    }

    bool Trigger(MainActionId id) {
        form.UpdateActions();
        QAction* action = form.Actions().Get(id);
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
    }

    void Select(const TItem* item) {
        form.SelectNode(form.TreeModel()->IndexOf(item));
        form.TreeView()->setFocus();
    }

    // The Delete command with the question answered Yes.
    bool DeleteAnsweringYes() {
        TSkinForm skin;
        SkinForm = &skin;
        test::AnswerNextMessageBox(QStringLiteral("YesButton"));
        const bool ran = Trigger(MainActionId::Delete);
        SkinForm = nullptr;
        return ran;
    }

    TItem* Selected() const { return form.SelectedNodeItem(); }
    int NodeRows(const TItem* item) const {
        return form.TreeModel()->rowCount(form.TreeModel()->IndexOf(item));
    }

    TMainForm form;
    std::shared_ptr<std::vector<ExplorationShown>> messages =
        std::make_shared<std::vector<ExplorationShown>>();
    QString saveTo;
    bool saveSelectionOnly = false;
    QStringList loadFiles;
};

// A loaded file holds the saved folder as its one child.
const TItem* SavedFolderOf(const TItem* loadedFile) {
    return static_cast<const TFolderItem*>(loadedFile)->GetChild(0);
}

TFolderItem* FirstFolderChild(TFolderItem* folder) {
    for (TItem* child : folder->GetChildren())
        if (child->IsFolder()) return static_cast<TFolderItem*>(child);
    return nullptr;
}

} // namespace

class MainExplorationsTest : public QObject {
    Q_OBJECT

  private slots:
    // "/E DIR" explores DIR as a manual exploration, with the totals of what is on disk, and
    // selects it; the switch ignores case, a tool switch may come first, and a path with
    // blanks is one parameter.
    void commandLineExploresTheFolder_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("folder");
        QTest::addRow("explore") << QStringList{"/E"} << "tree";
        QTest::addRow("lower case") << QStringList{"/e"} << "tree";
        QTest::addRow("tool first") << QStringList{"/A", "/E"} << "tree";
        QTest::addRow("blanks") << QStringList{"/E"} << "my saved tree";
    }
    void commandLineExploresTheFolder() {
        QFETCH(QStringList, before);
        QFETCH(QString, folder);
        Scratch scratch;
        const QString path = scratch.top.filePath(folder);
        MakeExplorationTree(path);
        Window window(before + QStringList{path});
        window.StartUp();
        auto* explored = dynamic_cast<TManualItem*>(window.Selected());
        QVERIFY(explored);
        QVERIFY(explored->GetParent() == window.form.Root()->GetManualRoot());
        QCOMPARE(explored->GetFullPath(), path + "/");
        QVERIFY(explored->IsComplete());
        QCOMPARE(TotalsOf(explored), CountOnDisk(path));
        QCOMPARE(TotalsOf(explored), (DiskTotals{4, 3, 1570}));
        QVERIFY(window.form.TreeView()->hasFocus());
        QVERIFY(window.messages->empty());
    }

    // A folder whose name is not UTF-8 is explored under its own bytes.
    void commandLineExploresAFolderNamedInOtherBytes() {
        Scratch scratch;
        const QByteArray bytes = QFile::encodeName(scratch.top.path()) + "/tr\xff\xfe";
        QCOMPARE(::rename(QFile::encodeName(scratch.path).constData(), bytes.constData()), 0);
        // QTemporaryDir removes by decoded names, which miss these bytes: remove by the bytes.
        const auto removeTree = qScopeGuard([&bytes] {
            std::error_code ignored;
            std::filesystem::remove_all(bytes.toStdString(), ignored);
        });
        Window window({QStringLiteral("/E"), LosslessDecode(bytes)});
        window.StartUp();
        QVERIFY(window.messages->empty());
        auto* explored = dynamic_cast<TManualItem*>(window.Selected());
        QVERIFY(explored);
        QCOMPARE(QByteArray::fromStdString(explored->GetFullPathUTF8()), bytes + "/");
        QVERIFY(explored->IsComplete());
        QCOMPARE(TotalsOf(explored), (DiskTotals{4, 3, 1570}));
    }

    // A path that cannot be explored is named in an "Invalid Path" message and adds nothing;
    // a folder named like a switch is still the argument of "/E", never a switch.
    void commandLineInvalidPathSaysSo_data() {
        QTest::addColumn<QString>("path");
        QTest::addRow("missing") << "/no/such/folder";
        QTest::addRow("named like a switch") << "/a";
        QTest::addRow("relative") << "relative/folder";
    }
    void commandLineInvalidPathSaysSo() {
        QFETCH(QString, path);
        Scratch scratch;
        Window window({"/E", path, "/P"});
        window.StartUp();
        QCOMPARE(window.messages->size(), size_t(1));
        QCOMPARE(window.messages->front().caption, QString("Invalid Path"));
        QCOMPARE(window.messages->front().text, QString("Invalid path in parameter:\r\n\r\n") + path);
        QCOMPARE(window.form.Root()->GetManualRoot()->GetChildCount(), 0);
    }

    // "/L" loads a saved scan with its totals; a corrupted one is named and loads nothing.
    void commandLineLoadsAFile() {
        Scratch scratch;
        const QString& path = scratch.path;
        const QString good = scratch.top.filePath("good.qmf");
        const QString corrupted = scratch.top.filePath("corrupted.qmf");
        {
            Window window({"/E", path});
            window.StartUp();
            window.saveTo = good;
            window.saveSelectionOnly = true;
            QVERIFY(window.Trigger(MainActionId::Save));
            QVERIFY(window.messages->empty());
        }
        QByteArray bytes = ReadBytes(good);
        QVERIFY(bytes.size() > 64);
        bytes[bytes.size() - 10] = char(bytes[bytes.size() - 10] ^ 0x5A);
        WriteBytes(corrupted, bytes);
        {
            Window window({"/l", good});
            window.StartUp();
            TLoadedRootItem* loaded = window.form.Root()->GetLoadedRoot();
            QCOMPARE(loaded->GetChildCount(), 1);
            QCOMPARE(TotalsOf(SavedFolderOf(loaded->GetChild(0))), CountOnDisk(path));
            QVERIFY(window.Selected() == loaded);
            QVERIFY(window.messages->empty());
        }
        {
            Window window({"/L", corrupted, "/E", path});
            window.StartUp();
            QCOMPARE(window.messages->size(), size_t(1));
            QCOMPARE(window.messages->front().text,
                     QString("An error has occurred and the file could not be "
                             "loaded.\r\n\r\nError: This file is corrupted\r\nFile: ") +
                         corrupted);
            QCOMPARE(window.form.Root()->GetLoadedRoot()->GetChildCount(), 0);
            QCOMPARE(window.form.Root()->GetManualRoot()->GetChildCount(), 0); // the first switch wins
        }
    }

    // Several files at once: each failure is named, the good files load with their nodes,
    // and the loaded explorations' node is opened and selected. Closing from a folder deep
    // inside one loaded file closes that whole file.
    void loadsSeveralFilesAndClosesOne() {
        Scratch scratch;
        const QString& path = scratch.path;
        const QStringList files{scratch.top.filePath("one.qmf"), scratch.top.filePath("notes.qmf"),
                                scratch.top.filePath("bad.qmf"), scratch.top.filePath("two.qmf")};
        Window window({"/E", path});
        window.StartUp();
        window.saveSelectionOnly = true;
        for (const QString& file : {files[0], files[3]}) {
            window.saveTo = file;
            QVERIFY(window.Trigger(MainActionId::Save));
        }
        WriteBytes(files[1], QByteArray("only notes, no saved scan\n").repeated(50));
        QByteArray bad = ReadBytes(files[0]);
        bad[bad.size() - 10] = char(bad[bad.size() - 10] ^ 0x5A);
        WriteBytes(files[2], bad);

        window.loadFiles = files;
        QVERIFY(window.Trigger(MainActionId::Load));
        TLoadedRootItem* loaded = window.form.Root()->GetLoadedRoot();
        QCOMPARE(loaded->GetChildCount(), 2);
        QCOMPARE(static_cast<TFileRootItem*>(loaded->GetChild(0))->GetFilePath(), files[0]);
        QCOMPARE(static_cast<TFileRootItem*>(loaded->GetChild(1))->GetFilePath(), files[3]);
        QCOMPARE(TotalsOf(SavedFolderOf(loaded->GetChild(1))), CountOnDisk(path));
        QVERIFY(window.Selected() == loaded);
        QVERIFY(window.form.TreeView()->isExpanded(window.form.SelectedNode()));
        QCOMPARE(window.NodeRows(loaded), 2);
        QCOMPARE(window.messages->size(), size_t(2));
        // Each box names the file that failed.
        QVERIFY(
            window.messages->at(0).text.endsWith("Error: Invalid Quarrymapper file\r\nFile: " + files[1]));
        QVERIFY(window.messages->at(1).text.endsWith("Error: This file is corrupted\r\nFile: " + files[2]));

        // A folder two levels down inside the first file.
        TFolderItem* deep =
            FirstFolderChild(FirstFolderChild(static_cast<TFolderItem*>(loaded->GetChild(0))));
        QVERIFY(deep);
        window.Select(deep);
        QVERIFY(window.Selected() == deep);
        QVERIFY(window.Trigger(MainActionId::Close));
        QCOMPARE(loaded->GetChildCount(), 1);
        QCOMPARE(static_cast<TFileRootItem*>(loaded->GetChild(0))->GetFilePath(), files[3]);
        QCOMPARE(window.NodeRows(loaded), 1);
        QVERIFY(window.Selected() == loaded);
    }

    // Favourites: added from the path dialog with their auto-explore choice, the flag toggled
    // on the node, stored when the window closes and read back at the next start, where the
    // flagged one is explored. Removing a favourite leaves its folder on disk; the stored
    // list is renumbered. A command line that explores skips the automatic exploration.
    void favouritesRoundTrip() {
        Scratch scratch;
        const QString autoPath = scratch.top.filePath("auto");
        const QString plainPath = scratch.top.filePath("plain");
        MakeExplorationTree(autoPath);
        MakeExplorationTree(plainPath);
        {
            Window window;
            window.StartUp();
            window.AnswerPathDialog(autoPath, true);
            QVERIFY(window.Trigger(MainActionId::AddFav));
            TItem* first = window.Selected();
            bool flag = false;
            QVERIFY(IsFavoriteEntry(first, &flag) && flag);
            QCOMPARE(TotalsOf(first), CountOnDisk(autoPath));
            QCOMPARE(window.form.SelectedNode().data(kTreeStateImageRole).toInt(), 1);

            window.AnswerPathDialog(plainPath, false);
            QVERIFY(window.Trigger(MainActionId::AddFav));
            TItem* second = window.Selected();
            QVERIFY(IsFavoriteEntry(second, &flag) && !flag);
            window.form.TreeView()->setFocus();
            QVERIFY(window.Trigger(MainActionId::Auto));
            QVERIFY(IsFavoriteEntry(second, &flag) && flag);
            QCOMPARE(window.form.SelectedNode().data(kTreeStateImageRole).toInt(), 1);
            QVERIFY(window.Trigger(MainActionId::Auto));
            QVERIFY(IsFavoriteEntry(second, &flag) && !flag);
            QCOMPARE(window.form.SelectedNode().data(kTreeStateImageRole).toInt(), 2);
            QCOMPARE(window.NodeRows(window.form.Root()->GetFavoritesRoot()), 2);
            QVERIFY(window.form.close());
        }
        QCOMPARE(ReadFavoriteEntries(),
                 (std::vector<FavoriteEntry>{{true, (autoPath + "/").toStdString()},
                                             {false, (plainPath + "/").toStdString()}}));
        {
            Window window;
            window.StartUp();
            TPreferredRootItem* favourites = window.form.Root()->GetFavoritesRoot();
            QCOMPARE(favourites->GetChildCount(), 2);
            auto* autoOne = static_cast<TFolderItem*>(favourites->GetChild(0));
            auto* plainOne = static_cast<TFolderItem*>(favourites->GetChild(1));
            QVERIFY(autoOne->IsComplete());
            QCOMPARE(TotalsOf(autoOne), CountOnDisk(autoPath));
            QVERIFY(!plainOne->IsComplete());
            QCOMPARE(window.NodeRows(favourites), 2);

            window.Select(plainOne);
            QVERIFY(window.DeleteAnsweringYes());
            QCOMPARE(favourites->GetChildCount(), 1);
            QCOMPARE(window.NodeRows(favourites), 1);
            QVERIFY(window.Selected() == favourites);
            QVERIFY(favourites->IsComplete()); // its one favourite is explored
            QCOMPARE(CountOnDisk(plainPath), (DiskTotals{4, 3, 1570}));
            QVERIFY(window.form.close());
        }
        QCOMPARE(ReadFavoriteEntries(), (std::vector<FavoriteEntry>{{true, (autoPath + "/").toStdString()}}));
        {
            Window window({"/E", plainPath});
            window.StartUp();
            TPreferredRootItem* favourites = window.form.Root()->GetFavoritesRoot();
            QCOMPARE(favourites->GetChildCount(), 1);
            QVERIFY(!static_cast<TFolderItem*>(favourites->GetChild(0))->IsComplete());
            QCOMPARE(window.form.Root()->GetManualRoot()->GetChildCount(), 1);
        }
    }

    // "Add to My Favorite Explorations" on a manual exploration adds it unexplored and
    // without auto-explore; a manual entry removed from the list side leaves its folder.
    void currentFolderJoinsTheFavourites() {
        Scratch scratch;
        const QString& path = scratch.path;
        Window window({"/E", path});
        window.StartUp();
        TItem* manual = window.Selected();
        QVERIFY(window.Trigger(MainActionId::AddToFav));
        TPreferredRootItem* favourites = window.form.Root()->GetFavoritesRoot();
        QCOMPARE(favourites->GetChildCount(), 1);
        TItem* favourite = favourites->GetChild(0);
        bool flag = true;
        QVERIFY(IsFavoriteEntry(favourite, &flag) && !flag);
        QCOMPARE(favourite->GetFullPath(), path + "/");
        QVERIFY(window.Selected() == favourite);

        window.Select(manual);
        QVERIFY(window.DeleteAnsweringYes());
        QCOMPARE(window.form.Root()->GetManualRoot()->GetChildCount(), 0);
        QVERIFY(window.Selected() == window.form.Root()->GetManualRoot());
        QCOMPARE(CountOnDisk(path), (DiskTotals{4, 3, 1570}));
    }

    // Manual Exploration from the path dialog; a dialog that is cancelled adds nothing.
    void manualExplorationFromTheDialog() {
        Scratch scratch;
        const QString& path = scratch.path;
        Window window;
        window.StartUp();
        window.AnswerPathDialog(scratch.top.filePath("missing"));
        QVERIFY(window.Trigger(MainActionId::Manual));
        QCOMPARE(window.form.Root()->GetManualRoot()->GetChildCount(), 0);
        window.AnswerPathDialog(path + "/letters/..");
        QVERIFY(window.Trigger(MainActionId::Manual));
        TManualRootItem* manualRoot = window.form.Root()->GetManualRoot();
        QCOMPARE(manualRoot->GetChildCount(), 1);
        QVERIFY(window.Selected() == manualRoot->GetChild(0));
        QCOMPARE(window.Selected()->GetFullPath(), path + "/");
        QCOMPARE(TotalsOf(window.Selected()), CountOnDisk(path));
        QVERIFY(manualRoot->IsComplete());
        QVERIFY(window.form.Unsaved); // a new exploration is unsaved work
    }

    // Whether the chosen path is a drive's root and which drive it is come from one reading of
    // the mount table: a mount taken down right after that reading still gives the drive seen.
    void aDriveRootComesFromOneReadingOfTheMountTable() {
        Scratch scratch;
        Window window;
        window.StartUp();
        const auto restore = qScopeGuard([] { MountedVolumesSource = nullptr; });
        const QString path = scratch.path;
        window.form.ExplorationAsks.PathDialog = [path](TManualScanForm& dialog, bool favourite) {
            dialog.Prepare(favourite);
            dialog.SetPath(path);
            Volume drive;
            drive.mountPoint = QFile::encodeName(path).toStdString();
            auto readings = std::make_shared<int>(0);
            MountedVolumesSource = [drive, readings] {
                return (*readings)++ == 0 ? std::vector<Volume>{drive} : std::vector<Volume>{};
            };
            return int(QDialog::Accepted);
        };
        QVERIFY(window.Trigger(MainActionId::Manual));
        QVERIFY(dynamic_cast<TManualDriveItem*>(window.Selected()));
        QCOMPARE(window.Selected()->GetFullPath(), path + "/");
    }

    // A save of nothing explored says so and asks for no file.
    void savingNothingSaysSo() {
        Scratch scratch;
        Window window;
        window.StartUp();
        window.Select(window.form.Root()->GetManualRoot());
        window.saveSelectionOnly = true;
        window.saveTo = scratch.top.filePath("nothing.qmf");
        QVERIFY(window.Trigger(MainActionId::Save));
        QCOMPARE(window.messages->size(), size_t(1));
        QCOMPARE(window.messages->front().text, QString("Nothing to save (you need to explore first)"));
        QCOMPARE(window.messages->front().caption, QString("Nothing to save"));
        QVERIFY(!QFile::exists(window.saveTo));
    }

    // An exploration of a folder holding one file is saved, whole or as the selection, and
    // loads back with that file.
    void anExplorationOfOneFileIsSaved_data() {
        QTest::addColumn<bool>("selectedOnly");
        QTest::addRow("everything") << false;
        QTest::addRow("selection") << true;
    }
    void anExplorationOfOneFileIsSaved() {
        QFETCH(bool, selectedOnly);
        Scratch scratch;
        const QString single = scratch.top.filePath("single");
        QVERIFY(QDir().mkpath(single));
        PutFile(single + "/only.txt", 42);
        Window window({"/E", single});
        window.StartUp();
        window.saveSelectionOnly = selectedOnly;
        window.saveTo = scratch.top.filePath("single.qmf");
        QVERIFY(window.Trigger(MainActionId::Save));
        QVERIFY(window.messages->empty());
        window.loadFiles = {window.saveTo};
        QVERIFY(window.Trigger(MainActionId::Load));
        QVERIFY(window.messages->empty());
        TLoadedRootItem* loaded = window.form.Root()->GetLoadedRoot();
        QCOMPARE(loaded->GetChildCount(), 1);
        QCOMPARE(loaded->GetChild(0)->GetFileCount(), 1);
        QCOMPARE(loaded->GetChild(0)->GetSize(), 42);
    }

    // Saving a selection keeps the window's unsaved flag; saving everything clears it.
    void onlyASaveOfEverythingClearsUnsaved() {
        Scratch scratch;
        const QString& path = scratch.path;
        Window window({"/E", path});
        window.StartUp();
        QVERIFY(window.Trigger(MainActionId::Refresh));
        QVERIFY(window.form.Unsaved);
        window.saveSelectionOnly = true;
        window.saveTo = scratch.top.filePath("part.qmf");
        QVERIFY(window.Trigger(MainActionId::Save));
        QVERIFY(QFile::exists(window.saveTo));
        QVERIFY(window.form.Unsaved);
        window.saveSelectionOnly = false;
        window.saveTo = scratch.top.filePath("all.qmf");
        QVERIFY(window.Trigger(MainActionId::Save));
        QVERIFY(QFile::exists(window.saveTo));
        QVERIFY(!window.form.Unsaved);
        QVERIFY(window.messages->empty());
    }

    // Closing asks to save after a new manual exploration, from the dialog or from "/E", as
    // after a refresh; favourites explored at start-up come back from the stored list and
    // ask nothing.
    void closeAsksToSaveANewManualExploration_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("asks");
        QTest::addRow("manual exploration") << "manual" << true;
        QTest::addRow("/E") << "/E" << true;
        QTest::addRow("favourite at start-up") << "favourite" << false;
        QTest::addRow("nothing explored") << "" << false;
    }
    void closeAsksToSaveANewManualExploration() {
        QFETCH(QString, how);
        QFETCH(bool, asks);
        Scratch scratch;
        const QString& path = scratch.path;
        if (how == "favourite") {
            Window first;
            first.StartUp();
            first.AnswerPathDialog(path, true);
            QVERIFY(first.Trigger(MainActionId::AddFav));
            QVERIFY(first.form.close());
        }
        Window window(how == "/E" ? QStringList{"/E", path} : QStringList());
        window.StartUp();
        if (how == "manual") {
            window.AnswerPathDialog(path);
            QVERIFY(window.Trigger(MainActionId::Manual));
        }
        if (how == "favourite")
            QVERIFY(
                static_cast<TFolderItem*>(window.form.Root()->GetFavoritesRoot()->GetChild(0))->IsComplete());
        window.form.AskSave = true;
        const test::BoxAnswers answers({QStringLiteral("NoButton")});
        QVERIFY(window.form.close());
        QCOMPARE(answers.Texts(), asks ? QStringList{"Some explorations have not been saved.\nDo you want "
                                                     "to save them now?"}
                                       : QStringList());
    }

    // Yes to the close question closes only once the explorations were saved: a failed save
    // keeps the window open and the flag set.
    void closeQuestionClosesOnlyAfterASave() {
        Scratch scratch;
        const QString& path = scratch.path;
        Window window({"/E", path});
        window.StartUp();
        QVERIFY(window.Trigger(MainActionId::Refresh));
        window.form.AskSave = true;
        window.saveTo = scratch.top.filePath("no/such/folder/all.qmf");
        test::AnswerNextMessageBox(QStringLiteral("YesButton"));
        QVERIFY(!window.form.close());
        QVERIFY(window.form.isVisible());
        QVERIFY(window.form.Unsaved);
        QCOMPARE(window.messages->size(), size_t(1));
        const QString text = window.messages->front().text;
        QVERIFY2(text.startsWith("An error has occurred while saving.\n" + window.saveTo + ": ") &&
                     text.endsWith(QString::fromLocal8Bit(std::strerror(ENOENT))),
                 qPrintable(text));

        window.saveTo = scratch.top.filePath("all.qmf");
        test::AnswerNextMessageBox(QStringLiteral("YesButton"));
        QVERIFY(window.form.close());
        QVERIFY(QFile::exists(window.saveTo));
        QVERIFY(!window.form.Unsaved);
    }
};

QM_TEST_MAIN(MainExplorationsTest)
#include "MainExplorationsTest.moc"
