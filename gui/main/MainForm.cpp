#include "gui/main/MainForm.h"

#include "core/items/IconManager.h"
#include "core/language/KZRWLang.h"
#include "core/settings/Edition.h"
#include "core/settings/Options.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "core/topitems/TopItem.h"
#include "core/ui/HelpTopic.h"
#include "core/ui/KZRFont.h"
#include "core/ui/KZRWLangComponent.h"
#include "core/ui/MenuSeparators.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/ShellUtilUi.h"
#include "core/ui/SkinForm.h"
#include "engine/columns/Column.h"
#include "gui/dialogs/AboutForm.h"
#include "gui/dialogs/TipsForm.h"
#include "gui/list/ListTreeView.h"
#include "gui/list/ListViewForm.h"
#include "gui/main/CoolBar.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainLayout.h"
#include "gui/main/MainToolBar.h"
#include "gui/main/MainViewSwitcher.h"
#include "gui/main/ViewerCommands.h"
#include "gui/options/OptionsFileLists.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"
#include "gui/tree/TreePanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int StatusLabel0Width = 150;

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    FormCreate();
}

TMainForm::~TMainForm() {
    if (ShowTimer.isActive()) QApplication::restoreOverrideCursor(); // start-up never finished
    // The tree and the list let go of the items before the tree of items is freed.
    FListWindow->Clear();
    FTreeModel->SetRoot(nullptr);
    if (RootItem) FreeItem(RootItem);
}

TRootItem* TMainForm::Root() const {
    return dynamic_cast<TRootItem*>(RootItem);
}

void TMainForm::FormCreate() {
    HelpFile = QApplication::applicationDirPath() + QLatin1Char('/') + HelpFileName(); // the edition's
    BuildFrame();
    LoadSkin();
    KZRFont1 = new TKZRFont(this);
    KZRWLang1 = new TKZRWLang(this);
    KZRWLang1->OnInitLanguage = [this] {
        if (ColumnList) ColumnList->Reset(); // column captions follow the language
        if (FCoolBar) FCoolBar->ToolBar()->LayoutToolbarButtons();
    };
    ShowTimer.setSingleShot(true);
    ShowTimer.setInterval(ShowTimerInterval);
    connect(&ShowTimer, &QTimer::timeout, this, &TMainForm::ShowTimerTimer);
    if (IsViewerEdition()) {
        setAcceptDrops(true);
        FListWindow->Tree()->viewport()->setAcceptDrops(false); // the window takes the drop
        FListWindow->Tree()->installEventFilter(this);
    }
}

void TMainForm::BuildFrame() {
    FActions = new TMainActions(this);
    FActions->BuildMenuBar(menuBar());
    connect(FActions, &TMainActions::Triggered, this, &TMainForm::RunCommand);
    if (QMenu* editMenu = FActions->Menu("Edit1"))
        connect(editMenu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });

    BuildClientArea();

    StatusLabel0 = new QLabel(this);
    StatusLabel0->setObjectName(QStringLiteral("StatusLabel0"));
    StatusLabel0->setTextFormat(Qt::PlainText);
    StatusLabel0->setMinimumWidth(StatusLabel0Width);
    StatusLabel1 = new QLabel(this);
    StatusLabel1->setObjectName(QStringLiteral("StatusLabel1"));
    StatusLabel1->setTextFormat(Qt::PlainText);
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    statusBar()->addWidget(StatusLabel0);
    statusBar()->addWidget(StatusLabel1, 1);

    FLayout = new TMainLayout({FActions, FCoolBar, FTreePanel, FSplitter, statusBar()}, Settings, this);
    UpdateActions();

    // The design size of the client area, centred on the screen; the stored size replaces it.
    resize(DesignClientWidth,
           DesignClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    Settings.Width = width();
    Settings.Height = height();
    CenterOnScreen();
}

// The cool bar over the tree panel and the list window, side by side in a splitter.
void TMainForm::BuildClientArea() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(client);

    FCoolBar = new TCoolBar(*FActions, client);
    FCoolBar->setObjectName(QStringLiteral("CoolBar1"));
    layout->addWidget(FCoolBar);

    FSplitter = new QSplitter(Qt::Horizontal, client);
    FSplitter->setObjectName(QStringLiteral("Splitter1"));
    FSplitter->setChildrenCollapsible(false);
    layout->addWidget(FSplitter, 1);

    FTreePanel = new TTreePanel(FSplitter);
    FTreePanel->setObjectName(QStringLiteral("Panel4"));
    FTreeModel = new TExplorationTreeModel(this);
    FTreeModel->SetListingHook([this](TFolderItem* folder) { ListFolderOfNode(folder); });
    FTreeView = new TExplorationTreeView;
    FTreeView->setObjectName(QStringLiteral("TreeView"));
    FTreeView->setModel(FTreeModel);
    FTreePanel->SetContent(FTreeView);
    FTreeView->installEventFilter(this);
    connect(FTreeView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { TreeViewChange(current); });
    connect(FTreeView, &TExplorationTreeView::NodeDoubleClicked, this, &TMainForm::TreeViewDblClick);
    connect(FTreeView, &TExplorationTreeView::EnterPressed, this, [this] { RunCommand(MainActionId::Open); });
    connect(FTreeView, &TExplorationTreeView::DeletePressed, this, &TMainForm::TreeViewDeletePressed);

    auto* listPanel = new QWidget(FSplitter);
    listPanel->setObjectName(QStringLiteral("Panel5"));
    auto* listLayout = new QVBoxLayout(listPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    FListWindow = new TListViewForm(listPanel);
    listLayout->addWidget(FListWindow);
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    // The smallest window (400 x 200) still fits: the tool bar clips its last buttons and the
    // tree and list shrink to nothing rather than holding the window open.
    FCoolBar->ToolBar()->setSizePolicy(QSizePolicy::Ignored,
                                       FCoolBar->ToolBar()->sizePolicy().verticalPolicy());
    FSplitter->setMinimumSize(1, 1);

    FViews = std::make_unique<TMainViewSwitcher>(FListWindow);
    FViews->InitDefaults();
    // The list opens without a root; its first view comes with the first selected node.
    const TMainViewDefaults& first = MainViewDefaults(kViewRoot);
    FListWindow->SetColumns(Translate(QString::fromLatin1(first.Caption)),
                            std::vector<int32_t>(first.Columns.begin(), first.Columns.end()),
                            first.VisibleCount);
    FListWindow->Open(nullptr, IsViewerEdition(), nullptr);
    FViews->OnShowDisplayUnit = [this](bool forList) { ShowDisplayUnit(forList); };
    AttachListHooks();
}

void TMainForm::AttachListHooks() {
    FViews->InstallSortHook();
    FListWindow->OnUpdateDisplayMode = [this](TListViewForm*) { ShowDisplayUnit(true); };
    FListWindow->OnDblClick = [this](TListViewForm*) { OnListViewDblClick(); };
    FListWindow->OnKeyDown = [this](TListViewForm*, int& key, Qt::KeyboardModifiers modifiers) {
        OnListViewKeyDown(key, modifiers);
    };
    FListWindow->OnGetDropFolder = [this](TListViewForm*, TFolderItem*& folder) {
        folder = OnListViewGetDropFolder();
    };
    FListWindow->OnAfterDelete = [this](TListViewForm*) {
        const QModelIndex node = SelectedNode();
        RebuildNode(node);
        FTreeView->expand(node);
    };
    FListWindow->OnRenameFolder = [this](TListViewForm*) {
        TItem* target = GetTargetItem();
        const QModelIndex node = SelectedNode();
        RebuildNode(node);
        FTreeView->expand(node);
        if (target) FListWindow->SelectItem(target);
    };
    AttachFileOperationHooks();
}

// Attached once start-up is over, so the list's first fills do not update the status bar.
void TMainForm::AttachListStatusHook() {
    FListWindow->OnUpdateStatus = [this](TListViewForm*) { OnListViewUpdateStatus(); };
}

// The tree getting the focus updates the commands and the status bar.
// The viewer puts nothing on the clipboard: with its Cut, Copy and Paste gone, the views would
// copy their current row's text themselves.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && IsViewerEdition() &&
        (watched == FTreeView || watched == FListWindow->Tree())) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
            key->matches(QKeySequence::Paste))
            return true;
    }
    if (watched == FTreeView && event->type() == QEvent::FocusIn) {
        UpdateActions();
        UpdateStatusBar();
    }
    return QMainWindow::eventFilter(watched, event);
}

QRect TMainForm::AvailableScreen() const {
    const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The position is not stored: the window opens centred at its stored size.
QStringList TMainForm::DroppedSavedScans(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    QStringList files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        const QString file = url.toLocalFile();
        if (!file.endsWith(QStringLiteral(".qmf"), Qt::CaseInsensitive)) return {};
        files.append(file);
    }
    return files;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (IsViewerEdition() && !DroppedSavedScans(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMainForm::dragMoveEvent(QDragMoveEvent* event) {
    if (IsViewerEdition() && !DroppedSavedScans(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QStringList files = IsViewerEdition() ? DroppedSavedScans(event->mimeData()) : QStringList();
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The drag source waits for the drop to return: the files load once it has.
    QTimer::singleShot(0, this, [this, files] { LoadExplorationFiles(files); });
}

void TMainForm::CenterOnScreen() {
    const QRect screen = AvailableScreen();
    if (!screen.isEmpty()) move(screen.center() - rect().center());
}

void TMainForm::LoadSettings() {
    Settings.Load(AvailableScreen());
    FSettingsLoaded = true;
    resize(Settings.Width, Settings.Height);
    CenterOnScreen();
    Maximized = Settings.Maximized;
    ShowTips = Settings.ShowTips;
    AskSave = Settings.AskSave;
    ShellIntegration = Settings.ShellIntegration;
    BypassAccessDenied = Settings.BypassAccessDenied;
    FViews->TakeStoredColumns(Settings.Columns);
    FLayout->ApplySettings();
    ApplySharedSettings(Settings);
    UpdateActions();
}

// A maximized or minimized window keeps the size it had before, so a restore comes back to it.
void TMainForm::SaveSettings() {
    if (!FSettingsLoaded) return;
    Settings.Maximized = isMaximized();
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        Settings.Width = width();
        Settings.Height = height();
    }
    FViews->StoreCurrent();
    Settings.Columns = FViews->ViewColumns;
    Settings.ShowTips = ShowTips;
    Settings.AskSave = AskSave;
    Settings.ShellIntegration = ShellIntegration;
    Settings.BypassAccessDenied = BypassAccessDenied;
    TakeSharedSettings(Settings);
    Settings.Save();
}

// The stored skin file when it loads, else the built-in skin. The setting is emptied before
// the file is read, so a skin that hangs or brings the program down is not tried again on the
// next start; the file that loaded is written back when start-up ends.
void TMainForm::LoadSkin() {
    FSkinData.LoadFromFile(BuiltInSkinPath());
    LoadedSkinFile = Options ? Options->GetSkinFile() : QString();
    if (Options && !LoadedSkinFile.isEmpty()) Options->SetSkinFile(QString());
    if (!LoadedSkinFile.isEmpty() && !FSkinData.LoadFromFile(LoadedSkinFile)) LoadedSkinFile.clear();
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        FSkinData.Apply(*application);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TMainForm::FormShow() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ApplyStartupSettings();
    ShowTimer.start();
}

void TMainForm::ApplyStartupSettings() {
    setWindowTitle(ProgramTitle());
    if (IsViewerEdition()) ApplyViewerStartup();
    LoadSettings();
    ApplyShellIntegration();
    ApplyBackupPrivilege();
}

// The viewer does not read its settings for these switches, so they are turned off here and
// stay off whatever its settings apply afterwards.
void TMainForm::ApplyViewerStartup() {
    Settings.UseLocalRealIcon = Settings.UseRemovableRealIcon = Settings.UseNetworkRealIcon = false;
    if (IconManager)
        IconManager->UseLocalRealIcon = IconManager->UseRemovableRealIcon = IconManager->UseNetworkRealIcon =
            false;
    TMainToolBar* toolBar = FCoolBar->ToolBar();
    for (ToolButtonId id : ViewerHiddenButtons())
        toolBar->Button(id)->setVisible(false);
    toolBar->SetFileButtonsShown(true);
    toolBar->LayoutToolbarButtons();
    for (MainActionId id : ViewerHiddenActions()) {
        FActions->Get(id)->setVisible(false);
        FActions->Get(id)->setEnabled(false);
    }
    for (const MainMenuSpec& spec : MainMenus())
        if (QMenu* menu = FActions->Menu(spec.Name)) HideSpareSeparators(*menu);
}

void TMainForm::ShowTimerTimer() {
    ShowTimer.stop();
    const bool viewer = IsViewerEdition();
    if (!viewer) FListWindow->EnableDropTarget(Settings.DragDrop);
    if (Maximized) showMaximized();
    BuildRootTree();
    if (!viewer) LoadFavorites();
    QApplication::restoreOverrideCursor();
    AttachListStatusHook();
    if (Options) Options->SetSkinFile(LoadedSkinFile);
    if (!viewer) SelectFirstTreeNode();
    ShowIntegrationFailures();
    if (!ProcessCommandLine() && ShowTips) ShowTipOfTheDay();
    emit StartupFinished();
}

bool TMainForm::FormCloseQuery() {
    if (!AskSave || !HasUnsavedExplorations()) return true;
    bool showAgain = AskSave;
    TSkinForm fallback;
    TSkinForm& skinForm = SkinForm ? *SkinForm : fallback;
    const int answer = skinForm.MessageBoxShowAgain(
        Translate(QStringLiteral("Some explorations have not been saved.\\nDo you want to save them now?")),
        Translate(QStringLiteral("Save")), showAgain, MsgKind::Confirm, MsgButton::YesNoCancel);
    if (showAgain != AskSave) {
        AskSave = showAgain;
        StoreAskSave();
    }
    // Only an answer that did what it asked closes: a cancelled or failed save keeps the
    // explorations and the window.
    if (answer == MsgResult::Yes) return SaveExploration();
    return answer == MsgResult::No;
}

void TMainForm::StoreAskSave() {
    if (IsViewerEdition()) return; // the viewer keeps no AskSave value
    WithRegistryKey(RegistryRoot::CurrentUser, MainProgramKey, KeyAccess::Write,
                    [&](TRegistry& registry) { registry.WriteBool(QStringLiteral("AskSave"), AskSave); });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!FCloseConfirmed && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    CloseAllToolWindows();
    FormClose();
    event->accept();
}

void TMainForm::FormClose() {
    if (FClosed) return;
    FClosed = true;
    SaveSettings();
    if (!IsViewerEdition()) SaveFavorites();
}

void TMainForm::ShowAbout() {
    TInitForm about(this);
    TShellUtilUi::CenterForm(&about, this);
    about.Execute(true);
}

// The tip of the day over the main window; its check box decides whether it comes back.
void TMainForm::ShowTipOfTheDay() {
    TTipsForm tips(this);
    TShellUtilUi::CenterForm(&tips, this);
    tips.Execute(ShowTips);
    ShowTips = tips.ShowAtStartup();
}

} // namespace qm
