// The main window's tool commands on an explored scratch folder: which window each opens with
// which mode, item, root and host, what the view does afterwards, the checksum columns, the
// desktop commands, the help without installed pages, and "/F" on the command line. The
// windows themselves are replaced through ToolWindows; the test records what they were given.
#include "EntryNode.h"
#include "FakeFileOperations.h"
#include "MessageBoxAnswer.h"
#include "Patience.h"
#include "TempConfigDir.h"
#include "core/items/FolderItem.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/SkinForm.h"
#include "engine/columns/ChecksumColumns.h"
#include "engine/columns/ColumnGroup.h"
#include "gui/app/ProgramStartup.h"
#include "gui/dialogs/SaveForm.h"
#include "gui/list/ItemListModel.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewForm.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainForm.h"
#include "gui/search/SearchForm.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

using namespace qm;

namespace {

struct Shown {
    QString text;
    QString caption;
};

// What one replaced lister was given.
struct ListerCall {
    TListerRun run;
    TListerHost host;
    QWidget* owner = nullptr;
    bool stepRunning = false; // the window held a modal step while the lister ran
};

// Fresh settings, the singletons and a started window whose manual exploration of a scratch
// folder (docs/a.txt, docs/b.txt, music/x.ogg, notes.txt) is explored, open and selected, the
// tree focused. Every tool window is replaced by a recorder.
class ToolsWindow {
  public:
    explicit ToolsWindow(const QStringList& commandLine = {}) {
        QDir dir(Top());
        dir.mkpath(QStringLiteral("docs"));
        dir.mkpath(QStringLiteral("music"));
        for (const char* name : {"docs/a.txt", "docs/b.txt", "music/x.ogg", "notes.txt"})
            Write(QString::fromLatin1(name));
        FSkin = std::make_unique<TSkinForm>();
        SkinForm = FSkin.get();
        Form.CommandLine = commandLine;
        Form.AskSave = false;
        Form.ExplorationAsks.Ask = [this](const QString& text, const QString& caption, int, int) {
            Messages.push_back({text, caption});
            return MsgResult::OK;
        };
        ReplaceToolWindows();
        QSignalSpy finished(&Form, &TMainForm::StartupFinished);
        Form.show();
        finished.wait(test::WaitLimitMs());
        Form.AskSave = false;
        Form.SetFileOperations(Ops);
        if (commandLine.isEmpty()) {
            Node = test::AddEntryNode(Form, Top());
            Form.TreeView()->setFocus();
            Run(MainActionId::Refresh);
            Form.TreeView()->expand(Node);
        }
    }
    ~ToolsWindow() { SkinForm = nullptr; }

    QString Top() const { return FTop.path(); }
    void Write(const QString& relative) const {
        QFile file(Top() + QLatin1Char('/') + relative);
        if (file.open(QIODevice::WriteOnly)) file.write("data");
    }
    TExplorationTreeModel& Model() const { return *Form.TreeModel(); }
    TFolderItem* Entry() const { return Model().FolderOf(Node); }
    TItem* Child(const QString& name) const { return Entry()->FindChild(name); }
    QStringList NodeNames() const {
        QStringList names;
        for (int row = 0; row < Model().rowCount(Node); ++row)
            names << Model().index(row, 0, Node).data().toString();
        return names;
    }
    // Rows of the entry selected in the list; the list gets the focus when asked.
    void SelectRows(const std::vector<TItem*>& items, bool focusList) {
        Form.SelectNode(Node);
        TListViewForm& list = *Form.ListWindow();
        list.ClearSelection();
        for (TItem* item : items)
            list.Tree()->selectionModel()->select(list.Model()->index(list.Model()->RowOf(item), 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (focusList)
            list.Tree()->setFocus();
        else
            Form.TreeView()->setFocus();
    }
    // Runs the command when the window enables it; false when it is disabled.
    bool Run(MainActionId id) {
        Form.UpdateActions();
        QAction* action = Form.Actions().Get(id);
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
    }

    TMainForm Form;
    std::shared_ptr<test::FakeFileOperations> Ops = std::make_shared<test::FakeFileOperations>();
    QPersistentModelIndex Node;
    std::vector<Shown> Messages;
    // The listers run, and what the next one answers (-1: files changed).
    std::vector<ListerCall> Listers;
    int ListerResult = 0;
    std::function<void(const TListerRun&)> WhileListing;
    // The search dialog: its setup and the answer.
    struct {
        int calls = 0;
        TSearchForm* dialog = nullptr;
        TItem* item = nullptr;
        int32_t mode = 0;
        QString path;
        bool accept = true;
    } Search;
    // The criteria dialog: its arguments and the mask it answers (0 = cancelled).
    struct {
        int calls = 0;
        QString path;
        std::optional<bool> hideContent;
        int32_t answer = 10;
    } Criteria;
    // The checksum dialog: the items it got and the kinds it answers (0 = cancelled).
    struct {
        int calls = 0;
        std::vector<TItem*> items;
        int32_t answer = 1;
    } Hash;
    // The export dialogs asked for.
    std::vector<TExportRequest> Exports;
    std::vector<TPrintRequest> Prints;
    // The compress dialog: the items it got.
    struct {
        int calls = 0;
        std::vector<TItem*> items;
    } Compress;
    std::vector<TItem*> Analyzed;

  private:
    void ReplaceToolWindows() {
        TToolWindows& tools = Form.ToolWindows;
        tools.RunLister = [this](QWidget* owner, const TListerHost& host, const TListerRun& run) {
            Listers.push_back({run, host, owner, host.ModalSteps && host.ModalSteps->Running()});
            if (WhileListing) WhileListing(run);
            return ListerResult;
        };
        tools.AskSearch = [this](TSearchForm& dialog, TItem* item, int32_t mode, const QString& path) {
            ++Search.calls;
            Search.dialog = &dialog;
            Search.item = item;
            Search.mode = mode;
            Search.path = path;
            return Search.accept;
        };
        tools.AskDuplicateCriteria = [this](QWidget*, const QString& path, bool hideContent) {
            ++Criteria.calls;
            Criteria.path = path;
            Criteria.hideContent = hideContent;
            return Criteria.answer;
        };
        tools.CalculateChecksums = [this](QWidget*, const std::vector<TItem*>& items) {
            ++Hash.calls;
            Hash.items = items;
            return Hash.answer;
        };
        tools.ExportData = [this](QWidget*, const TExportRequest& request) {
            Exports.push_back(request);
            return TExportDataForm::ResultCancel;
        };
        tools.PrintData = [this](QWidget*, const TPrintRequest& request) {
            Prints.push_back(request);
            return TPrintForm::ResultCancel;
        };
        tools.CompressItems = [this](QWidget*, const std::vector<TItem*>& items) {
            ++Compress.calls;
            Compress.items = items;
            return 1;
        };
        tools.RunAnalyzer = [this](QWidget*, const TListerHost&, TItem* item, TItem*,
                                   const SharedSearchForm&) {
            Analyzed.push_back(item);
            return 0;
        };
    }

    test::TempConfigDir FConfig;
    QTemporaryDir FTop;
    TProgramSingletons FSingletons{QStringList{}};
    std::unique_ptr<TSkinForm> FSkin;
};

} // namespace

class MainToolsTest : public QObject {
    Q_OBJECT
  private slots:
    void ListerCommandsPassTheirModeItemRootAndHost_data();
    void ListerCommandsPassTheirModeItemRootAndHost();
    void TargetIsAFolderRowOrTheNode();
    void ViewFollowsOnlyWhenTheListerChangedFiles_data();
    void ViewFollowsOnlyWhenTheListerChangedFiles();
    void FolderListerRebuildsTheNodeKeepingItsExpansion_data();
    void FolderListerRebuildsTheNodeKeepingItsExpansion();
    void CancelledDialogsOpenNoLister();
    void DuplicatesHideContentInsideALoadedExploration();
    void ChecksumColumnsFollowTheChosenKinds_data();
    void ChecksumColumnsFollowTheChosenKinds();
    void ChecksumsAndCompressTakeTheListsSelectedRows_data();
    void ChecksumsAndCompressTakeTheListsSelectedRows();
    void FileManagerAndTerminalOpenExistingFoldersOnly();
    void HelpSaysSoWhenNoPagesAreInstalled();
    void CommandsWithoutTheirWindowsStayDisabled();
    void CompareAsksLoadsAndShowsOnlyWhatLoaded();
    void FileListerSwitchListsTheExploredFolder();
    void ExportPassesTheListsRowsColumnsAndTitles();
    void PrintPassesTheListsRowsColumnsAndTitles();
};

void MainToolsTest::ListerCommandsPassTheirModeItemRootAndHost_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("listerMode");
    QTest::addColumn<int>("searchMode"); // 0: no search dialog
    QTest::newRow("file lister") << int(MainActionId::FileLister) << 0 << 0;
    QTest::newRow("folder lister") << int(MainActionId::FolderLister) << 200 << 0;
    QTest::newRow("top 100") << int(MainActionId::Top100) << 100 << 0;
    QTest::newRow("size at zero") << int(MainActionId::SizeAtZero) << 500 << 0;
    QTest::newRow("search for files") << int(MainActionId::SearchFile) << 300 << 1;
    QTest::newRow("search for folders") << int(MainActionId::SearchFolder) << 400 << 3;
    QTest::newRow("duplicates by content") << int(MainActionId::Duplicates) << 610 << 0;
}

void MainToolsTest::ListerCommandsPassTheirModeItemRootAndHost() {
    QFETCH(int, command);
    QFETCH(int, listerMode);
    QFETCH(int, searchMode);
    ToolsWindow window;
    QVERIFY(window.Run(MainActionId(command)));
    QCOMPARE(window.Listers.size(), size_t(1));
    const ListerCall& call = window.Listers.front();
    QCOMPARE(call.run.Mode, listerMode);
    QCOMPARE(call.run.Item, static_cast<TItem*>(window.Entry()));
    QCOMPARE(call.run.Root, static_cast<TItem*>(window.Form.Root()));
    QCOMPARE(call.owner, static_cast<QWidget*>(&window.Form));
    QVERIFY(call.stepRunning);
    QVERIFY(call.host.Clipboard);
    QCOMPARE(call.host.FileOperations.get(), window.Ops.get());
    QVERIFY(call.host.RefreshView);
    if (searchMode) {
        QCOMPARE(window.Search.calls, 1);
        QCOMPARE(window.Search.mode, searchMode);
        QCOMPARE(window.Search.item, static_cast<TItem*>(window.Entry()));
        QCOMPARE(window.Search.path, window.Entry()->GetFullPath());
        QCOMPARE(call.run.SearchForm.get(), window.Search.dialog);
    } else {
        QVERIFY(!call.run.SearchForm);
    }
}

// A file row of the focused list is no target: nothing opens. A folder row is.
void MainToolsTest::TargetIsAFolderRowOrTheNode() {
    ToolsWindow window;
    TItem* notes = window.Child(QStringLiteral("notes.txt"));
    TItem* docs = window.Child(QStringLiteral("docs"));
    window.SelectRows({notes}, true);
    window.Form.UpdateActions();
    window.Form.Actions().Get(MainActionId::FileLister)->setEnabled(true); // whatever the enabling says
    window.Form.Actions().Get(MainActionId::FileLister)->trigger();
    QVERIFY(window.Listers.empty());

    window.SelectRows({docs}, true);
    QVERIFY(window.Run(MainActionId::FileLister));
    QCOMPARE(window.Listers.size(), size_t(1));
    QCOMPARE(window.Listers.front().run.Item, docs);
    // Afterwards the target's row is selected again.
    QCOMPARE(window.Form.ListWindow()->GetSelectedItems(), std::vector<TItem*>{docs});
}

// The list's selection shows whether the view was refreshed and the target selected: that
// clears a row selected before, since the target (the node's folder) is no row of its own.
void MainToolsTest::ViewFollowsOnlyWhenTheListerChangedFiles_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("follows");
    QTest::newRow("top 100, nothing changed") << int(MainActionId::Top100) << 0 << false;
    QTest::newRow("top 100, files changed") << int(MainActionId::Top100) << -1 << true;
    QTest::newRow("size at zero, nothing changed") << int(MainActionId::SizeAtZero) << 0 << false;
    QTest::newRow("size at zero, files changed") << int(MainActionId::SizeAtZero) << -1 << true;
    QTest::newRow("file lister, nothing changed") << int(MainActionId::FileLister) << 0 << true;
    QTest::newRow("search for files, nothing changed") << int(MainActionId::SearchFile) << 0 << true;
    QTest::newRow("duplicates, nothing changed") << int(MainActionId::Duplicates) << 0 << true;
}

void MainToolsTest::ViewFollowsOnlyWhenTheListerChangedFiles() {
    QFETCH(int, command);
    QFETCH(int, result);
    QFETCH(bool, follows);
    ToolsWindow window;
    TItem* notes = window.Child(QStringLiteral("notes.txt"));
    window.SelectRows({notes}, false);
    window.ListerResult = result;
    QVERIFY(window.Run(MainActionId(command)));
    QCOMPARE(window.Listers.size(), size_t(1));
    QCOMPARE(window.Form.ListWindow()->GetSelectedItems().empty(), follows);
}

void MainToolsTest::FolderListerRebuildsTheNodeKeepingItsExpansion_data() {
    QTest::addColumn<bool>("expanded");
    QTest::newRow("open") << true;
    QTest::newRow("closed") << false;
}

// The lister changed the folders below the node (here: one made and the folder refreshed);
// the node shows them afterwards, open or closed as before.
void MainToolsTest::FolderListerRebuildsTheNodeKeepingItsExpansion() {
    QFETCH(bool, expanded);
    ToolsWindow window;
    window.Form.TreeView()->setExpanded(window.Node, expanded);
    window.WhileListing = [&](const TListerRun& run) {
        QVERIFY(QDir(window.Top()).mkdir(QStringLiteral("made")));
        static_cast<TFolderItem*>(run.Item)->Refresh();
    };
    QVERIFY(window.Run(MainActionId::FolderLister));
    QVERIFY(window.Node.isValid());
    QVERIFY(window.NodeNames().contains(QStringLiteral("made")));
    QCOMPARE(window.Form.TreeView()->isExpanded(window.Node), expanded);
    QCOMPARE(window.Form.SelectedNodeItem(), static_cast<TItem*>(window.Entry()));
}

void MainToolsTest::CancelledDialogsOpenNoLister() {
    ToolsWindow window;
    window.Search.accept = false;
    window.Criteria.answer = 0;
    QVERIFY(window.Run(MainActionId::SearchFile));
    QVERIFY(window.Run(MainActionId::SearchFolder));
    QVERIFY(window.Run(MainActionId::Duplicates));
    QCOMPARE(window.Search.calls, 2);
    QCOMPARE(window.Criteria.calls, 1);
    QVERIFY(window.Listers.empty());
}

// Files of a loaded exploration are not on this disk: their content cannot be compared. The
// exploration is saved and loaded back to get one.
void MainToolsTest::DuplicatesHideContentInsideALoadedExploration() {
    ToolsWindow window;
    QVERIFY(window.Run(MainActionId::Duplicates));
    QCOMPARE(window.Criteria.hideContent, std::optional<bool>(false));
    QCOMPARE(window.Criteria.path, window.Entry()->GetFullPath());

    const QString saved = window.Top() + QStringLiteral("/../saved-tools.qmf");
    window.Form.ExplorationAsks.SaveFileName = [&](QWidget*) { return saved; };
    window.Form.ExplorationAsks.ChooseWhatToSave = [](QWidget*, bool, const QString&, bool& selectedOnly) {
        selectedOnly = false;
        return TSaveForm::ResultSave;
    };
    window.Form.ExplorationAsks.LoadFileNames = [&](QWidget*) { return QStringList{saved}; };
    QVERIFY(window.Run(MainActionId::Save));
    QVERIFY(QFile::exists(saved));
    QVERIFY(window.Run(MainActionId::Load));
    QFile::remove(saved);
    TItem* loaded = window.Form.SelectedNodeItem();
    QVERIFY(loaded && loaded->IsInLoadedRoot());
    window.Form.TreeView()->setFocus();
    QVERIFY(window.Run(MainActionId::Duplicates));
    QCOMPARE(window.Criteria.hideContent, std::optional<bool>(true));
    QCOMPARE(window.Listers.back().run.Item, loaded);
}

// Whatever the column set showed, the list ends with what showing the chosen kinds makes of
// the set it stored first, the header rebuilt from it; a cancelled dialog changes nothing.
void MainToolsTest::ChecksumColumnsFollowTheChosenKinds_data() {
    QTest::addColumn<int>("kinds");
    QTest::addColumn<bool>("md5Visible");
    QTest::newRow("MD5, hidden") << 1 << false;
    QTest::newRow("MD5, already visible") << 1 << true;
    QTest::newRow("CRC-32, hidden") << 2 << false;
    QTest::newRow("both, hidden") << 3 << false;
    QTest::newRow("both, MD5 visible") << 3 << true;
    QTest::newRow("cancelled") << 0 << false;
}

void MainToolsTest::ChecksumColumnsFollowTheChosenKinds() {
    QFETCH(int, kinds);
    QFETCH(bool, md5Visible);
    ToolsWindow window;
    TListViewForm& list = *window.Form.ListWindow();
    TColumnGroup& columns = *list.Columns();
    if (md5Visible) {
        columns.ShowColumn(34);
        list.ApplyColumns();
    }
    list.StoreColumns();
    const std::vector<int32_t> before = columns.SaveToArray();
    std::vector<int32_t> ids;
    for (int position = 0; position < columns.TotalCount(); ++position)
        ids.push_back(columns.ColumnIdAt(position));
    TColumnGroup expected(nullptr, columns.Name, ids, columns.VisibleCount());
    QVERIFY(expected.LoadFromArray(before));
    if (kinds) ShowChecksumColumns(expected, kinds);

    window.Hash.answer = kinds;
    QVERIFY(window.Run(MainActionId::Calculate));
    QCOMPARE(window.Hash.calls, 1);
    list.StoreColumns(); // what the header shows now
    QCOMPARE(columns.SaveToArray(), expected.SaveToArray());
    if (md5Visible && kinds == 1) QCOMPARE(columns.SaveToArray(), before);
}

void MainToolsTest::ChecksumsAndCompressTakeTheListsSelectedRows_data() {
    QTest::addColumn<bool>("compress");
    QTest::newRow("hash") << false;
    QTest::newRow("compress") << true;
}

// With the list focused its selected rows are hashed or compressed, files too, in display
// order; with the tree focused the node's folder.
void MainToolsTest::ChecksumsAndCompressTakeTheListsSelectedRows() {
    QFETCH(bool, compress);
    ToolsWindow window;
    const MainActionId command = compress ? MainActionId::Compress : MainActionId::Calculate;
    const std::vector<TItem*>& items = compress ? window.Compress.items : window.Hash.items;
    TItem* notes = window.Child(QStringLiteral("notes.txt"));
    TItem* docs = window.Child(QStringLiteral("docs"));
    window.SelectRows({notes, docs}, true);
    window.Form.UpdateActions();
    QVERIFY(window.Form.Actions().Get(command)->isEnabled());
    QVERIFY(window.Run(command));
    QCOMPARE(items, (std::vector<TItem*>{docs, notes}));

    window.SelectRows({notes}, false);
    QVERIFY(window.Run(command));
    QCOMPARE(items, std::vector<TItem*>{window.Entry()});
    QCOMPARE(compress ? window.Compress.calls : window.Hash.calls, 2);
}

// The paths go to the desktop as they are on disk; a folder that is not there (gone since the
// scan, as a loaded scan's folders are) gets a message and starts nothing.
void MainToolsTest::FileManagerAndTerminalOpenExistingFoldersOnly() {
    ToolsWindow window;
    TItem* docs = window.Child(QStringLiteral("docs"));
    const QByteArray top = QFile::encodeName(window.Top());
    window.SelectRows({docs}, true);
    QVERIFY(window.Run(MainActionId::Prompt));
    QVERIFY(window.Run(MainActionId::OpenInWindows)); // the node's folder, not the row
    QCOMPARE(window.Ops->calls.size(), size_t(2));
    QCOMPARE(window.Ops->calls[0].operation, QStringLiteral("OpenTerminal"));
    QCOMPARE(window.Ops->calls[0].paths, QByteArrayList{top + "/docs"});
    QCOMPARE(window.Ops->calls[1].operation, QStringLiteral("ShowInFileManager"));
    QCOMPARE(window.Ops->calls[1].paths, QByteArrayList{top});

    QVERIFY(QDir(window.Top() + QStringLiteral("/docs")).removeRecursively());
    window.SelectRows({docs}, true);
    test::TSeenMessage seen;
    test::AnswerNextMessageBox(QStringLiteral("OKButton"), {}, &seen);
    QVERIFY(window.Run(MainActionId::Prompt));
    QCOMPARE(window.Ops->calls.size(), size_t(2));
    QVERIFY2(seen.text.contains(QStringLiteral("does not exist")), qPrintable(seen.text));
}

void MainToolsTest::HelpSaysSoWhenNoPagesAreInstalled() {
    ToolsWindow window;
    for (MainActionId id : {MainActionId::Contents, MainActionId::CommandHelp, MainActionId::ReportHelp,
                            MainActionId::OnlineHelp}) {
        window.Messages.clear();
        QVERIFY2(window.Run(id), window.Form.Actions().Get(id)->objectName().toLatin1());
        QCOMPARE(window.Messages.size(), size_t(1));
        QVERIFY(window.Messages.front().text.contains(QStringLiteral("not installed")));
    }
}

// Their windows come later, and this system has no network drive dialog nor web pages of the
// product: with a folder selected, none of these can run.
void MainToolsTest::CommandsWithoutTheirWindowsStayDisabled() {
    ToolsWindow window;
    window.Form.UpdateActions();
    for (MainActionId id : {MainActionId::Map, MainActionId::Disconnect, MainActionId::Web,
                            MainActionId::OnlineSupport, MainActionId::Promo})
        QVERIFY2(!window.Form.Actions().Get(id)->isEnabled(),
                 window.Form.Actions().Get(id)->objectName().toLatin1());
}

// Compare is always enabled; a cancelled dialog loads nothing, a file that cannot be read
// is named in one error box and opens no window.
void MainToolsTest::CompareAsksLoadsAndShowsOnlyWhatLoaded() {
    ToolsWindow window;
    window.Form.UpdateActions();
    QVERIFY(window.Form.Actions().Get(MainActionId::Compare)->isEnabled());
    TCompareCommand& compare = window.Form.ToolWindows.CompareFiles;
    const QString notScan = window.Top() + QStringLiteral("/notes.txt");
    bool answer = false;
    int asked = 0;
    int shown = 0;
    std::vector<QString> errors;
    compare.AskFiles = [&](QWidget*, QString& file1, QString& file2) {
        ++asked;
        file1 = file2 = notScan;
        return answer;
    };
    compare.Load.Ask = [&](const QString& text, const QString&, int, int) {
        errors.push_back(text);
        return MsgResult::OK;
    };
    compare.ShowWindow = [&](QWidget*, std::unique_ptr<TCompareRootItem>) { ++shown; };
    QVERIFY(window.Run(MainActionId::Compare));
    QCOMPARE(asked, 1);
    QVERIFY(errors.empty());
    answer = true;
    QVERIFY(window.Run(MainActionId::Compare));
    QCOMPARE(asked, 2);
    QCOMPARE(errors.size(), size_t(1));
    QVERIFY(errors.front().contains(notScan));
    QCOMPARE(shown, 0);
}

// "/F" after "/E" lists the files of the new exploration; "/A" analyses it.
void MainToolsTest::FileListerSwitchListsTheExploredFolder() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    {
        ToolsWindow window({QStringLiteral("/E"), folder.path(), QStringLiteral("/F")});
        QCOMPARE(window.Listers.size(), size_t(1));
        QCOMPARE(window.Listers.front().run.Mode, ListerMode::Files);
        QVERIFY(window.Listers.front().run.Item);
        QCOMPARE(QDir::cleanPath(window.Listers.front().run.Item->GetFullPath()), folder.path());
    }
    ToolsWindow window({QStringLiteral("/E"), folder.path(), QStringLiteral("/A")});
    QVERIFY(window.Listers.empty());
    QCOMPARE(window.Analyzed.size(), size_t(1));
    QCOMPARE(QDir::cleanPath(window.Analyzed.front()->GetFullPath()), folder.path());
}

// What export and print both get from the main window: the rows in display order, the list's
// own column set, "File listing" with the selected folder as subtitle, no analyzer rows.
template <class Request> void CheckListRequest(ToolsWindow& window, const Request& request) {
    QCOMPARE(request.Mode, uint8_t(TExportDataForm::ModeMainList));
    QCOMPARE(request.Title, QStringLiteral("File listing"));
    QCOMPARE(request.Subtitle, window.Entry()->GetFullPath());
    QCOMPARE(request.Columns, window.Form.ListWindow()->Columns());
    QVERIFY(!request.AnalyzerRows);
    QVERIFY(!request.ColumnContext.Folder);
    QVERIFY(!request.ColumnContext.Groups);
    const std::vector<TItem*> shown = window.Form.ListWindow()->GetAllItems();
    QCOMPARE(request.Rows.size(), shown.size());
    QVERIFY(!shown.empty());
    for (size_t row = 0; row < shown.size(); ++row)
        QCOMPARE(request.Rows[row].Item, shown[row]);
}

// "/X" after "/E" exports the new exploration's list.
void MainToolsTest::ExportPassesTheListsRowsColumnsAndTitles() {
    {
        ToolsWindow window;
        window.Form.SelectNode(window.Node);
        QVERIFY(window.Run(MainActionId::Export));
        QCOMPARE(window.Exports.size(), size_t(1));
        CheckListRequest(window, window.Exports.front());
    }
    QTemporaryDir folder;
    ToolsWindow window({QStringLiteral("/E"), folder.path(), QStringLiteral("/X")});
    QCOMPARE(window.Exports.size(), size_t(1));
    QCOMPARE(QDir::cleanPath(window.Exports.front().Subtitle), folder.path());
}

// Print Data gets the same, without duplicate shading; "/P" after "/E" prints the new
// exploration's list.
void MainToolsTest::PrintPassesTheListsRowsColumnsAndTitles() {
    {
        ToolsWindow window;
        window.Form.SelectNode(window.Node);
        QVERIFY(window.Form.Actions().Get(MainActionId::Print)->isEnabled());
        QVERIFY(window.Run(MainActionId::Print));
        QCOMPARE(window.Prints.size(), size_t(1));
        CheckListRequest(window, window.Prints.front());
        QVERIFY(!window.Prints.front().DuplicatesMode);
    }
    QTemporaryDir folder;
    ToolsWindow window({QStringLiteral("/E"), folder.path(), QStringLiteral("/P")});
    QCOMPARE(window.Prints.size(), size_t(1));
    QCOMPARE(QDir::cleanPath(window.Prints.front().Subtitle), folder.path());
}

QM_TEST_MAIN(MainToolsTest)
#include "MainToolsTest.moc"
