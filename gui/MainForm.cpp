#include "gui/MainForm.h"

#include "core/language/KZRWLang.h"
#include "core/settings/Edition.h"
#include "core/settings/Options.h"
#include "core/settings/RegistryAccess.h"
#include "core/settings/SettingsKeys.h"
#include "core/ui/KZRFont.h"
#include "core/ui/KZRWLangComponent.h"
#include "core/ui/MessageKinds.h"
#include "core/ui/ShellUtilUi.h"
#include "core/ui/SkinForm.h"
#include "engine/Column.h"
#include "gui/AboutForm.h"
#include "gui/MainActions.h"
#include "gui/TipsForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace qm {

namespace {

const QString HelpFileName = QStringLiteral("QuarrymapperPro.chm");
const QString BuiltInSkin = QStringLiteral(":/skins/default.qmskin");
constexpr int StatusLabel0Width = 150;

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    FormCreate();
}

TMainForm::~TMainForm() {
    if (ShowTimer.isActive()) QApplication::restoreOverrideCursor(); // start-up never finished
    // The tool windows bound to the root, the clipboard and the exploration tree are freed
    // here once they exist; the frame itself holds nothing else.
}

void TMainForm::FormCreate() {
    HelpFile = QApplication::applicationDirPath() + QLatin1Char('/') + HelpFileName;
    BuildFrame();
    LoadSkin();
    KZRFont1 = new TKZRFont(this);
    KZRWLang1 = new TKZRWLang(this);
    KZRWLang1->OnInitLanguage = [] {
        if (ColumnList) ColumnList->Reset(); // column captions follow the language
    };
    ShowTimer.setSingleShot(true);
    ShowTimer.setInterval(ShowTimerInterval);
    connect(&ShowTimer, &QTimer::timeout, this, &TMainForm::ShowTimerTimer);
}

void TMainForm::BuildFrame() {
    FActions = new TMainActions(this);
    FActions->BuildMenuBar(menuBar());
    connect(FActions, &TMainActions::Triggered, this, &TMainForm::RunCommand);
    if (QMenu* editMenu = FActions->Menu("Edit1"))
        connect(editMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);
    UpdateActions();

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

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

    // The design size of the client area, centred on the screen; the stored size replaces it.
    resize(DesignClientWidth,
           DesignClientHeight + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    Settings.Width = width();
    Settings.Height = height();
    CenterOnScreen();
}

QRect TMainForm::AvailableScreen() const {
    const QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The position is not stored: the window opens centred at its stored size.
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
}

// A maximized or minimized window keeps the size it had before, so a restore comes back to it.
void TMainForm::SaveSettings() {
    if (!FSettingsLoaded) return;
    Settings.Maximized = isMaximized();
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))) {
        Settings.Width = width();
        Settings.Height = height();
    }
    Settings.ShowTips = ShowTips;
    Settings.AskSave = AskSave;
    Settings.ShellIntegration = ShellIntegration;
    Settings.BypassAccessDenied = BypassAccessDenied;
    Settings.Save();
}

// The stored skin file when it loads, else the built-in skin; a file that does not load is
// forgotten when start-up ends (LoadedSkinFile is written back then).
void TMainForm::LoadSkin() {
    FSkinData.LoadFromFile(BuiltInSkin);
    LoadedSkinFile = Options ? Options->GetSkinFile() : QString();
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
    LoadSettings();
    ApplyShellIntegration();
    ApplyBackupPrivilege();
    // Until start-up ends, a crash leaves no skin file behind that might have caused it.
    if (Options) Options->SetSkinFile(QString());
}

void TMainForm::ShowTimerTimer() {
    ShowTimer.stop();
    if (Maximized) showMaximized();
    BuildRootTree();
    LoadFavorites();
    QApplication::restoreOverrideCursor();
    AttachListStatusHook();
    if (Options) Options->SetSkinFile(LoadedSkinFile);
    SelectFirstTreeNode();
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
    WithRegistryKey(RegistryRoot::CurrentUser, MainProgramKey, KeyAccess::Write,
                    [&](TRegistry& registry) { registry.WriteBool(QStringLiteral("AskSave"), AskSave); });
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TMainForm::FormClose() {
    if (FClosed) return;
    FClosed = true;
    SaveSettings();
    SaveFavorites();
}

void TMainForm::UpdateActions() {
    FActions->Apply(qm::UpdateActions(CurrentSelection()));
}

void TMainForm::RunCommand(MainActionId id) {
    switch (id) {
    case MainActionId::Exit:
        close();
        break;
    case MainActionId::Tip:
        ShowTipOfTheDay();
        break;
    case MainActionId::About:
        ShowAbout();
        break;
    default:
        break; // disabled until its window exists
    }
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
