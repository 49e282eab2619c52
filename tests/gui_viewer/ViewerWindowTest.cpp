// The viewer's main window, run as the viewer: the loaded explorations as the tree's root, the
// commands it hides, its command line and settings, its tool windows (modeless, top-level, closed
// with the scan they show) and its read-only paths (no key, command, drag or paste reaches a file
// operation; a dropped saved scan loads).
#include "FakeFileOperations.h"
#include "Patience.h"
#include "TempConfigDir.h"
#include "core/OwnedItems.h"
#include "core/items/FileItem.h"
#include "core/items/IconManager.h"
#include "core/settings/Edition.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "core/topitems/LoadedItems.h"
#include "core/topitems/TopItem.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/SkinForm.h"
#include "engine/columns/Column.h"
#include "gui/app/ProgramStartup.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewForm.h"
#include "gui/lister/FileListerForm.h"
#include "gui/main/CoolBar.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainForm.h"
#include "gui/main/MainToolBar.h"
#include "gui/main/MainViews.h"
#include "gui/main/ViewerCommands.h"
#include "gui/search/SearchForm.h"
#include "gui/tools/analyzer/AnalyzerForm.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QUrl>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace qm;

namespace {

// Writes a saved scan holding one folder root `top` with a subfolder and `files` files.
void WriteScan(const QString& path, const char* top, int files) {
    // The root is held by a unique_ptr with ItemFree, so it is released when WriteScan returns,
    // also on the early return a failed QVERIFY makes.
    std::unique_ptr<TLoadedRootItem, ItemFree> root{
        TItem::Create<TLoadedRootItem>(std::string_view("scan"), nullptr)};
    // The scan's file root is built with `path`, the file the root is saved to at the end.
    auto* scan = TItem::Create<TFileRootItem>(std::string_view("scan"), root.get(), path);
    root->AddChild(scan);
    auto* folder = TItem::Create<TLoadedFolderRootItem>(std::string_view(top), scan);
    scan->AddChild(folder);
    auto* sub = TItem::Create<TFileFolderItem>(std::string_view("sub"), folder);
    folder->AddChild(sub);
    for (int i = 0; i < files; ++i) {
        // Odd-numbered files go straight into the folder root and even-numbered ones into "sub".
        // With files = 5, for example, file0, file2 and file4 (100, 102 and 104 bytes) land in
        // sub, and file1 and file3 (101 and 103 bytes) land in the folder root.
        TFolderItem* parent = i % 2 ? static_cast<TFolderItem*>(folder) : sub;
        TFileItem* file = NewFileItem(parent, "file" + std::to_string(i) + ".txt", 100 + i, false, 0);
        parent->AddChild(file);
    }
    // Sub, folder root and scan are all marked complete. CommandLineOpensOneScanOnly relies on
    // this when it expects status texts with no "**" mark of partial totals.
    for (TFolderItem* complete : std::initializer_list<TFolderItem*>{sub, folder, scan})
        complete->SetComplete(true);
    // Totals are recomputed only after every file has been added, so that they count the files.
    root->RecomputeFromTop();
    root->SetMarkedForSave(true);
    // QVERIFY in a helper records the failure and returns from WriteScan only. The calling test
    // goes on and fails later, when the scan does not load.
    QVERIFY(root->SaveToFile(path));
}

// Fresh settings, the singletons and a started viewer window whose file operations are recorded.
class ViewerWindow {
  public:
    // With scansOnCommandLine set, the command line is ScanA alone and `commandLine` is ignored.
    // Both scans are written before the form exists. Members are built in declaration order before
    // this body runs, so Config and Singletons are ready before the skin and main forms are made.
    explicit ViewerWindow(const QStringList& commandLine = {}, bool scansOnCommandLine = false) {
        ScanA = FScans.filePath(QStringLiteral("a.qmf"));
        ScanB = FScans.filePath(QStringLiteral("b.qmf"));
        WriteScan(ScanA, "/data/a/", 5);
        WriteScan(ScanB, "/data/b/", 3);
        FSkin = std::make_unique<TSkinForm>();
        // SkinForm, which this class does not declare, is pointed at the skin form that FSkin
        // owns. The destructor clears it before FSkin is destroyed.
        SkinForm = FSkin.get();
        Form = std::make_unique<TMainForm>();
        Form->CommandLine = scansOnCommandLine ? QStringList{ScanA} : commandLine;
        // Each question the form asks is recorded in Messages and answered OK, so no dialog waits
        // for a user. Tests then check Messages to prove that nothing was asked.
        Form->ExplorationAsks.Ask = [this](const QString& text, const QString&, int, int) {
            Messages << text;
            return MsgResult::OK;
        };
        // The spy is created before show(), so a StartupFinished emitted while the window is shown
        // is not missed. The wait is bounded by test::WaitLimitMs().
        QSignalSpy finished(Form.get(), &TMainForm::StartupFinished);
        Form->show();
        finished.wait(test::WaitLimitMs());
        // The recording file operations are set only after startup has finished.
        // NoCommandKeyOrPasteReachesAFileOperation later expects Ops to hold no calls.
        Form->SetFileOperations(Ops);
    }
    ~ViewerWindow() {
        // By declaration order alone, Form would be destroyed after Messages and Ops, while the
        // Ask handler above still writes to Messages. Resetting Form first makes it go while every
        // other member still exists.
        Form.reset();
        // SkinForm is cleared here because FSkin, which owns the form it points at, is destroyed
        // right after this body.
        SkinForm = nullptr;
    }

    TExplorationTreeModel& Model() const { return *Form->TreeModel(); }
    TRootTopItem* Root() const { return Form->TreeRoot(); }
    // The Load action takes `files` from the swapped-in LoadFileNames instead of a file dialog.
    // Each call replaces the previous list.
    void Load(const QStringList& files) {
        Form->ExplorationAsks.LoadFileNames = [files](QWidget*) { return files; };
        Form->Actions().Get(MainActionId::Load)->trigger();
    }
    // NodeOf looks only two levels below the root: the scans and their direct children. Each scan
    // it passes is expanded before its rows are read. An item that is deeper, or not found at all,
    // gives an invalid QModelIndex.
    QModelIndex NodeOf(const TItem* item) const {
        const QModelIndex root = Model().RootNode();
        if (item == Root()) return root;
        for (int row = 0; row < Model().rowCount(root); ++row) {
            const QModelIndex scan = Model().index(row, 0, root);
            if (Model().ItemOf(scan) == item) return scan;
            Form->TreeView()->expand(scan);
            for (int inner = 0; inner < Model().rowCount(scan); ++inner)
                if (Model().ItemOf(Model().index(inner, 0, scan)) == item)
                    return Model().index(inner, 0, scan);
        }
        return {};
    }
    // The root's child is cast to TFolderItem without any check; `index` must be below
    // GetChildCount().
    TFolderItem* Scan(int index) const { return static_cast<TFolderItem*>(Root()->GetChild(index)); }
    // Focus moves to the tree, so commands act on the tree node. The tests focus the list
    // separately when they want the list's rows.
    void Select(const TItem* item) {
        Form->SelectNode(NodeOf(item));
        Form->TreeView()->setFocus();
    }
    // UpdateActions runs first, so isEnabled reflects the current selection. A false result means
    // the command is unavailable here, so QVERIFY(Run(id)) asserts that the viewer offers it.
    bool Run(MainActionId id) {
        Form->UpdateActions();
        QAction* action = Form->Actions().Get(id);
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
    }
    // findChildren searches recursively, so it finds every tool window parented to the form,
    // nested ones too.
    template <class T> QList<T*> Windows() const { return Form->findChildren<T*>(); }

    // Config is the first member, so the fresh settings directory exists before Singletons and the
    // forms read settings. It is destroyed last.
    test::TempConfigDir Config;
    QTemporaryDir FScans;
    QString ScanA;
    QString ScanB;
    TProgramSingletons Singletons{QStringList{}};
    std::unique_ptr<TSkinForm> FSkin;
    std::unique_ptr<TMainForm> Form;
    std::shared_ptr<test::FakeFileOperations> Ops = std::make_shared<test::FakeFileOperations>();
    QStringList Messages;
};

// Only visible actions count. The check is false when a separator comes first, follows another
// separator, or ends the menu. For [A, sep, sep, B] it fails at the second sep. For [A, hidden B,
// sep] it fails at the end, because the hidden B is skipped and the separator is left last.
bool SeparatorsTidy(const QMenu& menu) {
    bool entryBefore = false;
    bool separatorBefore = false;
    for (const QAction* action : menu.actions()) {
        if (!action->isVisible()) continue;
        if (action->isSeparator()) {
            if (!entryBefore || separatorBefore) return false;
            separatorBefore = true;
        } else {
            entryBefore = true;
            separatorBefore = false;
        }
    }
    // A separator that was the last visible entry leaves separatorBefore set, so it fails here.
    return !separatorBefore;
}

} // namespace

class ViewerWindowTest : public QObject {
    Q_OBJECT
  private slots:
    // The product name and title are set once, before the first test builds a window.
    void initTestCase() {
        SetProductName(QString::fromLatin1(kProductViewer));
        SetProgramTitle(QString::fromLatin1(kTitleViewer));
    }
    void StartsOnTheLoadedExplorationsWithoutFileCommands();
    void CommandLineOpensOneScanOnly_data();
    void CommandLineOpensOneScanOnly();
    void SettingsGoUnderTheViewersKeyOnly();
    void ToolCommandsOpenModelessWindowsOfTheirOwn_data();
    void ToolCommandsOpenModelessWindowsOfTheirOwn();
    void ToolsAndTitlesUseTheViewersRoot();
    void ClosingAScanClosesTheToolWindowsShowingIt();
    void ExitClosesEveryToolWindow();
    void NoCommandKeyOrPasteReachesAFileOperation();
    void DropsLoadSavedScansOnly_data();
    void DropsLoadSavedScansOnly();
    void SearchDialogsGoWithTheLastWindowReadingThem();
};

void ViewerWindowTest::StartsOnTheLoadedExplorationsWithoutFileCommands() {
    ViewerWindow window;
    QCOMPARE(window.Form->windowTitle(), QStringLiteral("Quarrymapper Viewer"));
    QVERIFY(dynamic_cast<TLoadedRootItem*>(window.Root()));
    QCOMPARE(window.Root()->GetName(), QStringLiteral("My Loaded Explorations"));
    // The tree root is the loaded root returned by TreeRoot(), while Form->Root() stays null in
    // the viewer.
    QVERIFY(!window.Form->Root());
    QCOMPARE(window.Model().ItemOf(window.Model().RootNode()), static_cast<TItem*>(window.Root()));
    // Each hidden command must be both invisible and disabled. Being invisible alone would still
    // let a shortcut fire it.
    for (MainActionId id : ViewerHiddenActions()) {
        QAction* action = window.Form->Actions().Get(id);
        QVERIFY2(!action->isVisible() && !action->isEnabled(), qPrintable(action->objectName()));
    }
    TMainToolBar* toolBar = window.Form->findChild<TCoolBar*>()->ToolBar();
    for (ToolButtonId id : ViewerHiddenButtons())
        QVERIFY(toolBar->Button(id)->isHidden());
    // Load and Save stay visible as the two buttons the viewer keeps.
    QVERIFY(!toolBar->Button(ToolButtonId::Load)->isHidden());
    QVERIFY(!toolBar->Button(ToolButtonId::Save)->isHidden());
    for (QMenu* menu : window.Form->menuBar()->findChildren<QMenu*>())
        QVERIFY2(SeparatorsTidy(*menu), qPrintable(menu->objectName()));
    // No real-icon lookup is enabled for local, removable or network items.
    QVERIFY(!IconManager->UseLocalRealIcon && !IconManager->UseRemovableRealIcon &&
            !IconManager->UseNetworkRealIcon);
    // The default file/folder view must have exactly 24 columns, and neither MD5 nor CRC32 may be
    // among them.
    const auto columns = MainViewDefaults(kViewFileFolder).Columns;
    QCOMPARE(columns.size(), std::size_t{24});
    QVERIFY(std::find(columns.begin(), columns.end(), kColMD5) == columns.end());
    QVERIFY(std::find(columns.begin(), columns.end(), kColCRC32) == columns.end());
}

// Only the row with scanOnly true puts ScanA, alone, on the command line, and only that row
// expects one loaded scan. A switch with a folder, a switch with a file name, or an empty command
// line loads nothing.
void ViewerWindowTest::CommandLineOpensOneScanOnly_data() {
    QTest::addColumn<QStringList>("commandLine");
    QTest::addColumn<bool>("scanOnly");
    QTest::addColumn<int>("loaded");
    QTest::newRow("the scan alone") << QStringList() << true << 1;
    QTest::newRow("explore switch and folder")
        << QStringList{QStringLiteral("/E"), QStringLiteral("/tmp")} << false << 0;
    QTest::newRow("two parameters") << QStringList{QStringLiteral("/L"), QStringLiteral("x.qmf")} << false
                                    << 0;
    QTest::newRow("none") << QStringList() << false << 0;
}

void ViewerWindowTest::CommandLineOpensOneScanOnly() {
    QFETCH(QStringList, commandLine);
    QFETCH(bool, scanOnly);
    QFETCH(int, loaded);
    ViewerWindow window(commandLine, scanOnly);
    QCOMPARE(window.Root()->GetChildCount(), loaded);
    QCOMPARE(window.Model().rowCount(window.Model().RootNode()), loaded);
    // No row may have led to a question, including the rows whose command line is refused.
    QVERIFY(window.Messages.isEmpty());
    // Rows that load nothing stop here; the remaining checks need a scan.
    if (!loaded) return;
    QCOMPARE(static_cast<TFileRootItem*>(window.Scan(0))->GetFilePath(), window.ScanA);
    // The tree shows the scan's node below the expanded root, and the totals are whole.
    const QModelIndex root = window.Model().RootNode();
    QVERIFY(window.Form->TreeView()->isExpanded(root));
    // The tree may lay out its rows only after events run, hence the retry. The scan being the row
    // directly below the root shows that the root is expanded and the scan is its first row.
    QTRY_COMPARE_WITH_TIMEOUT(window.Form->TreeView()->indexBelow(root), window.Model().index(0, 0, root),
                              test::WaitLimitMs());
    QVERIFY(window.Form->TreeView()->visualRect(window.Model().index(0, 0, root)).isValid());
    // "**" marks partial totals. Neither status text has one, because WriteScan marked every
    // folder of the scan complete.
    QVERIFY(!window.Form->StatusText(1).contains(QStringLiteral("**")));
    QVERIFY(!window.Form->StatusText(0).contains(QStringLiteral("**")));
}

void ViewerWindowTest::SettingsGoUnderTheViewersKeyOnly() {
    ViewerWindow window;
    // Closing the form is what stores the window settings that are read back below.
    window.Form->close();
    QStringList names;
    // Names are compared without regard to case. The viewer's key must hold the window and view
    // settings and none of the listed settings the viewer does not use.
    QVERIFY(WithRegistryKey(RegistryRoot::CurrentUser, ViewerProgramKey, KeyAccess::Read,
                            [&](TRegistry& registry) { names = registry.GetValueNames(); }));
    for (const char* stored : {"Columns 0", "Columns 3", "Width", "Height", "Maximized", "TreeViewWidth",
                               "ShowTreeView", "ShowToolbar", "ShowButtonLabel", "ShowPath", "ShowStatusBar",
                               "ShowTips", "SizeListView", "SizeAnalyzer", "SizeDrive"})
        QVERIFY2(names.contains(QLatin1String(stored), Qt::CaseInsensitive), stored);
    for (const char* absent : {"ShowMap", "AskSave", "ShellIntegration", "BypassAccessDenied", "DragDrop",
                               "OwnerInformation", "UseLocalRealIcon", "ExcludeFolderList", "Favorites"})
        QVERIFY2(!names.contains(QLatin1String(absent), Qt::CaseInsensitive), absent);
    QStringList mainNames;
    // The result of this call is not checked; the test asks only that the main program's key holds
    // none of the viewer's names.
    WithRegistryKey(RegistryRoot::CurrentUser, MainProgramKey, KeyAccess::Read,
                    [&](TRegistry& registry) { mainNames = registry.GetValueNames(); });
    for (const char* window : {"Columns 0", "Width", "ShowTips", "AskSave", "Favorites"})
        QVERIFY2(!mainNames.contains(QLatin1String(window), Qt::CaseInsensitive), window);
}

// listerMode is the Mode() each opened lister must report. -1 marks the rows whose command opens
// an analyzer rather than a lister.
void ViewerWindowTest::ToolCommandsOpenModelessWindowsOfTheirOwn_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("listerMode"); // -1: the analyzer
    using Id = MainActionId;
    QTest::newRow("file lister") << int(Id::FileLister) << 0;
    QTest::newRow("folder lister") << int(Id::FolderLister) << 200;
    QTest::newRow("top 100") << int(Id::Top100) << 100;
    QTest::newRow("search files") << int(Id::SearchFile) << 300;
    QTest::newRow("search folders") << int(Id::SearchFolder) << 400;
    QTest::newRow("size at zero") << int(Id::SizeAtZero) << 500;
    QTest::newRow("duplicates") << int(Id::Duplicates) << 610;
    QTest::newRow("analyzer") << int(Id::Analyzer) << -1;
    QTest::newRow("search and analyzer") << int(Id::SearchAnalyzer) << -1;
}

void ViewerWindowTest::ToolCommandsOpenModelessWindowsOfTheirOwn() {
    QFETCH(int, command);
    QFETCH(int, listerMode);
    ViewerWindow window;
    window.Load({window.ScanA});
    std::optional<bool> hideContent;
    // The search dialog is set up for the selected item and accepted without being shown.
    window.Form->ToolWindows.AskSearch = [](TSearchForm& dialog, TItem* item, int32_t mode,
                                            const QString& path) {
        dialog.SetupMode(item, mode, path);
        return true;
    };
    // The duplicates criteria dialog is replaced; it records the hide flag it was given and
    // answers 10.
    window.Form->ToolWindows.AskDuplicateCriteria = [&](QWidget*, const QString&, bool hide) {
        hideContent = hide;
        return 10;
    };
    window.Select(window.Scan(0));
    // Two of each: the first stays open beside the second.
    for (int round = 0; round < 2; ++round)
        QVERIFY(window.Run(static_cast<MainActionId>(command)));
    std::vector<QWidget*> opened;
    if (listerMode < 0) {
        for (TAnalyzerForm* analyzer : window.Windows<TAnalyzerForm>())
            opened.push_back(analyzer);
    } else {
        for (TFileListerForm* lister : window.Windows<TFileListerForm>()) {
            QCOMPARE(lister->Mode(), listerMode);
            QVERIFY(lister->IsModeless());
            opened.push_back(lister);
        }
        // Of the rows here, only duplicates (610) reaches 600, and its criteria dialog must have
        // been asked with hide set.
        if (listerMode >= 600) QCOMPARE(hideContent, std::optional<bool>(true));
    }
    QCOMPARE(opened.size(), std::size_t{2});
    for (QWidget* tool : opened) {
        // Each tool window is visible, top-level and not modal. It is parented to the form, so
        // findChildren finds it, yet it has no transient parent, so it is not kept above the main
        // window.
        QVERIFY(tool->isVisible() && tool->isWindow() && !tool->isModal());
        QCOMPARE(tool->parentWidget(), window.Form.get());
        QVERIFY(tool->windowHandle());
        QVERIFY(!tool->windowHandle()->transientParent());
    }
}

void ViewerWindowTest::ToolsAndTitlesUseTheViewersRoot() {
    ViewerWindow window;
    window.Load({window.ScanA});
    TItem* listerRoot = nullptr;
    TItem* analyzerRoot = nullptr;
    QString exportSubtitle;
    QString printSubtitle;
    TToolWindows& tools = window.Form->ToolWindows;
    // The stubs record the root each tool was given and the subtitle of the export and print
    // requests. No real window or output is made.
    tools.RunLister = [&](QWidget*, const TListerHost&, const TListerRun& run) {
        listerRoot = run.Root;
        return 0;
    };
    tools.RunAnalyzer = [&](QWidget*, const TListerHost&, TItem*, TItem* root, const SharedSearchForm&) {
        analyzerRoot = root;
        return 1;
    };
    tools.ExportData = [&](QWidget*, const TExportRequest& request) {
        exportSubtitle = request.Subtitle;
        return 0;
    };
    tools.PrintData = [&](QWidget*, const TPrintRequest& request) {
        printSubtitle = request.Subtitle;
        return 0;
    };
    // With the loaded root itself selected, each of the four commands must be enabled and must
    // receive that root. Export and print must be subtitled with its name.
    window.Select(window.Root());
    for (MainActionId id :
         {MainActionId::FileLister, MainActionId::Analyzer, MainActionId::Export, MainActionId::Print})
        QVERIFY(window.Run(id));
    QCOMPARE(listerRoot, static_cast<TItem*>(window.Root()));
    QCOMPARE(analyzerRoot, static_cast<TItem*>(window.Root()));
    QCOMPARE(exportSubtitle, QStringLiteral("My Loaded Explorations"));
    QCOMPARE(printSubtitle, QStringLiteral("My Loaded Explorations"));
}

// Two listers (one of them hidden) and an analyzer on scan A, a lister on scan B: closing A
// takes A's three windows and leaves B's; then the window goes with B's lister still open.
void ViewerWindowTest::ClosingAScanClosesTheToolWindowsShowingIt() {
    ViewerWindow window;
    window.Load({window.ScanA, window.ScanB});
    QCOMPARE(window.Root()->GetChildCount(), 2);
    TFolderItem* scanA = window.Scan(0);
    // folderA is the scan's first child: the folder root that WriteScan put under the scan.
    TItem* folderA = scanA->GetChild(0);
    window.Select(folderA);
    QVERIFY(window.Run(MainActionId::FileLister));
    QVERIFY(window.Run(MainActionId::Top100));
    QVERIFY(window.Run(MainActionId::Analyzer));
    // QPointer reads null once its window is deleted. This lets the checks after Close tell closed
    // windows from ones that are only hidden.
    std::vector<QPointer<QWidget>> ofA;
    for (TFileListerForm* lister : window.Windows<TFileListerForm>())
        ofA.emplace_back(lister);
    for (TAnalyzerForm* analyzer : window.Windows<TAnalyzerForm>())
        ofA.emplace_back(analyzer);
    QCOMPARE(ofA.size(), std::size_t{3});
    // One of A's windows is hidden first, and it must still be closed along with the others.
    ofA.front()->hide();
    window.Select(window.Scan(1)->GetChild(0));
    QVERIFY(window.Run(MainActionId::FileLister));
    // Three listers: the two on A and the new one on B.
    QCOMPARE(window.Windows<TFileListerForm>().size(), qsizetype{3});

    window.Select(scanA);
    QVERIFY(window.Run(MainActionId::Close));
    QCOMPARE(window.Root()->GetChildCount(), 1);
    // Each of A's windows, the hidden one included, must be deleted, not just hidden.
    for (const QPointer<QWidget>& tool : ofA)
        QVERIFY(!tool);
    const auto left = window.Windows<TFileListerForm>();
    QCOMPARE(left.size(), qsizetype{1});
    // B's lister is the only one left, and it is still shown.
    QVERIFY(left.front()->isVisible());
    QCoreApplication::processEvents();
}

// Tool windows are windows of their own, each of which would keep the program running: File >
// Exit takes them with the main window, nested ones too, so no window of the program stays.
void ViewerWindowTest::ExitClosesEveryToolWindow() {
    ViewerWindow window;
    window.Load({window.ScanA});
    window.Select(window.Scan(0)->GetChild(0));
    QVERIFY(window.Run(MainActionId::FileLister));
    QVERIFY(window.Run(MainActionId::Analyzer));
    QCOMPARE(window.Windows<TFileListerForm>().size(), qsizetype{1});
    QCOMPARE(window.Windows<TAnalyzerForm>().size(), qsizetype{1});
    QVERIFY(window.Run(MainActionId::Exit));
    QVERIFY(!window.Form->isVisible());
    // Deferred deletes are run first, so windows closed with deleteLater are gone before the
    // top-level widgets are listed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList shown;
    // Any top-level widget still visible after Exit is listed by name. The expected result is an
    // empty list.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible()) shown << widget->objectName();
    QCOMPARE(shown, QStringList());
}

void ViewerWindowTest::NoCommandKeyOrPasteReachesAFileOperation() {
    ViewerWindow window;
    window.Load({window.ScanA});
    TFolderItem* folder = static_cast<TFolderItem*>(window.Scan(0)->GetChild(0));
    // The clipboard takes ownership of the mime data. Its known text, with no URLs, is what
    // clipboardUntouched checks for after every copy or cut the viewer might attempt.
    auto* clipboardData = new QMimeData;
    clipboardData->setText(QStringLiteral("untouched"));
    QGuiApplication::clipboard()->setMimeData(clipboardData);
    const auto clipboardUntouched = [] {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->text() == QLatin1String("untouched") && !data->hasUrls();
    };

    // Every hidden command, forced on and fired, on a tree node and on list rows.
    window.Select(folder);
    // The hidden commands are disabled, so each is forced on before it is triggered. The first
    // pass acts on the tree's folder, the second on all list rows with the list focused.
    for (MainActionId id : ViewerHiddenActions()) {
        QAction* action = window.Form->Actions().Get(id);
        action->setEnabled(true);
        action->trigger();
    }
    QVERIFY(clipboardUntouched());
    TListViewForm& list = *window.Form->ListWindow();
    list.SelectAll();
    list.Tree()->setFocus();
    for (MainActionId id : ViewerHiddenActions()) {
        QAction* action = window.Form->Actions().Get(id);
        action->setEnabled(true);
        action->trigger();
    }

    QVERIFY(clipboardUntouched());
    // The keys, on the tree and on the list.
    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // The keys tried are Delete, Shift+Delete, F2 (rename), Ctrl+X, Ctrl+C, Ctrl+V and Return.
    const Key keys[] = {{Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Delete, Qt::ShiftModifier},
                        {Qt::Key_F2, Qt::NoModifier},     {Qt::Key_X, Qt::ControlModifier},
                        {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
                        {Qt::Key_Return, Qt::NoModifier}};
    for (QWidget* target :
         {static_cast<QWidget*>(window.Form->TreeView()), static_cast<QWidget*>(list.Tree())}) {
        for (const Key& key : keys) {
            // The same selection and focus are restored before each key, so every key starts from
            // one state.
            if (target == window.Form->TreeView())
                window.Select(folder);
            else
                list.SelectAll();
            target->setFocus();
            QTest::keyClick(target, key.key, key.modifiers);
            QVERIFY(clipboardUntouched());
            // No key may start a label edit or leave focus in a line editor.
            QVERIFY(!window.Form->TreeView()->IsEditingLabel());
            QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        }
    }
    // Pending events run before the final checks, so a file operation queued by a key would
    // already show up in Ops.
    QCoreApplication::processEvents();
    QVERIFY(window.Ops->calls.empty());
    QVERIFY(clipboardUntouched());
    // The scan is still loaded, and the folder still sits under it, so nothing was closed or
    // moved.
    QCOMPARE(window.Root()->GetChildCount(), 1);
    QCOMPARE(folder->GetParent(), window.Scan(0));
}

// Only the local a.qmf and B.QMF should load. A mixed drop, another file, or a URL that is not
// local loads nothing.
void ViewerWindowTest::DropsLoadSavedScansOnly_data() {
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("loads");
    QTest::newRow("a saved scan") << QStringList{QStringLiteral("a.qmf")} << true << true;
    QTest::newRow("upper-case suffix") << QStringList{QStringLiteral("B.QMF")} << true << true;
    QTest::newRow("another file") << QStringList{QStringLiteral("notes.txt")} << true << false;
    QTest::newRow("a scan and another file")
        << QStringList{QStringLiteral("a.qmf"), QStringLiteral("notes.txt")} << true << false;
    QTest::newRow("not a local file") << QStringList{QStringLiteral("a.qmf")} << false << false;
}

void ViewerWindowTest::DropsLoadSavedScansOnly() {
    QFETCH(QStringList, names);
    QFETCH(bool, local);
    QFETCH(bool, loads);
    ViewerWindow window;
    // B.QMF is a copy of ScanB with an upper-case name, for the upper-case suffix row.
    QFile::copy(window.ScanB, window.FScans.filePath(QStringLiteral("B.QMF")));
    QList<QUrl> urls;
    for (const QString& name : names)
        urls << (local ? QUrl::fromLocalFile(window.FScans.filePath(name))
                       : QUrl(QStringLiteral("https://example.invalid/") + name));
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    // DroppedSavedScans returns either every dropped name or none. In the mixed row, the one scan
    // alone is not taken.
    QCOMPARE(TMainForm::DroppedSavedScans(data.get()).size(), loads ? names.size() : qsizetype{0});

    // Both the drag enter and the drop must be accepted exactly when the drop loads.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.Form.get(), &enter);
    QCOMPARE(enter.isAccepted(), loads);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.Form.get(), &drop);
    QCOMPARE(drop.isAccepted(), loads);
    // The load may finish only after events run, so the test waits for the scan before its count
    // is compared.
    if (loads) QTRY_COMPARE_WITH_TIMEOUT(window.Root()->GetChildCount(), 1, test::WaitLimitMs());
    QCoreApplication::processEvents();
    QCOMPARE(window.Root()->GetChildCount(), loads ? 1 : 0);
    // The tree and the list take no drop themselves: it goes to the window.
    QVERIFY(!window.Form->TreeView()->viewport()->acceptDrops());
    QVERIFY(!window.Form->ListWindow()->Tree()->viewport()->acceptDrops());
}

// A lister's search opens a results lister that outlives it; the results keep reading the
// search (Modify Search, a rebuild) after the lister that asked is gone. Every search dialog
// goes with the last window reading it, and a cancelled one at once.
void ViewerWindowTest::SearchDialogsGoWithTheLastWindowReadingThem() {
    ViewerWindow window;
    window.Load({window.ScanA});
    bool accept = false;
    QPointer<TSearchForm> asked;
    // The dialog last asked is recorded through a QPointer, which reads null once the dialog is
    // deleted. It is accepted only when `accept` is set and its filter builds.
    const auto answer = [&](TSearchForm& form) {
        asked = &form;
        return accept && form.BuildFilter();
    };
    window.Form->ToolWindows.AskSearch = [&](TSearchForm& form, TItem* item, int32_t mode,
                                             const QString& path) {
        form.SetupMode(item, mode, path);
        return answer(form);
    };
    window.Select(window.Scan(0));
    // The first search is cancelled, because accept is still false. After deferred deletes, its
    // dialog must already be gone.
    QVERIFY(window.Run(MainActionId::SearchFile)); // cancelled
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!asked);

    accept = true;
    QVERIFY(window.Run(MainActionId::FileLister));
    QPointer<TFileListerForm> first = window.Windows<TFileListerForm>().front();
    // The lister's own search request is answered by the same handler, so `asked` then tracks this
    // lister's dialog.
    first->Dialogs.Search = answer;
    QTRY_VERIFY_WITH_TIMEOUT(first->List()->RowCount() > 0, test::WaitLimitMs());
    // SearchRows needs the rows waited for above. It opens a second lister, found below as the one
    // that is not `first`.
    first->SearchRows();
    QPointer<TFileListerForm> results;
    for (TFileListerForm* lister : window.Windows<TFileListerForm>())
        if (lister != first) results = lister;
    QVERIFY(results && asked);
    QCOMPARE(results->Mode(), ListerMode::SearchFiles);
    QTRY_VERIFY_WITH_TIMEOUT(results->List()->RowCount() > 0, test::WaitLimitMs());
    const int rows = results->List()->RowCount();

    // After the asking lister is destroyed, its search dialog must remain, because the results
    // lister still reads it.
    first->close();
    QTRY_VERIFY_WITH_TIMEOUT(!first, test::WaitLimitMs());
    QVERIFY(asked);
    results->ModifySearch();
    // The results are rebuilt at Level1 and then at LevelAll. They must stay a search with the
    // same row count as before, so the search is still being read.
    results->SetLevel(ListerActionId::Level1);
    results->RebuildList();
    QCOMPARE(results->Mode(), ListerMode::SearchFiles);
    results->SetLevel(ListerActionId::LevelAll);
    results->RebuildList();
    QCOMPARE(results->List()->RowCount(), rows);

    // Once the last reader closes, the dialog must be deleted, and no search form may remain under
    // the main window.
    results->close();
    QTRY_VERIFY_WITH_TIMEOUT(!results, test::WaitLimitMs());
    QVERIFY(!asked);
    QVERIFY(window.Windows<TSearchForm>().isEmpty());

    // From the main window: the search lister and the search analyzer each take theirs along.
    for (MainActionId id : {MainActionId::SearchFile, MainActionId::SearchAnalyzer}) {
        QVERIFY(window.Run(id));
        QVERIFY(asked);
        for (QWidget* tool : window.Windows<TFileListerForm>())
            tool->close();
        for (QWidget* tool : window.Windows<TAnalyzerForm>())
            tool->close();
        QTRY_VERIFY_WITH_TIMEOUT(!asked, test::WaitLimitMs());
    }
    QVERIFY(window.Windows<TSearchForm>().isEmpty());
}

QM_TEST_MAIN(ViewerWindowTest)
#include "ViewerWindowTest.moc"
