// The main window of quarrymapperpro: created by the program (FormCreate runs in the
// constructor), shown (FormShow), finished by a one-shot start-up timer (ShowTimerTimer), and
// closed through the save question (FormCloseQuery, FormClose). The tree, the list window,
// the favourites, the command line and the tip of the day arrive with their own windows:
// the steps that need them call the seams below, which they fill.
#pragma once

#include "core/ui/SkinData.h"
#include "gui/ActionEnabling.h"
#include "gui/MainFormSettings.h"

#include <QMainWindow>
#include <QTimer>

class QLabel;

namespace qm {

class TKZRFont;
class TKZRWLang;
class TMainActions;

class TMainForm : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr int DesignClientWidth = 1047;
    static constexpr int DesignClientHeight = 564;
    static constexpr int ShowTimerInterval = 100; // ms

    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The save question: true when the window may close. A ticked "do not show again" turns
    // AskSave off and is stored at once.
    bool FormCloseQuery();

    // The skin applied at creation: the stored skin file's, else the built-in one.
    const TSkinData& SkinData() const { return FSkinData; }

    // The window's commands, shared by its menus.
    TMainActions& Actions() const { return *FActions; }
    // Enables the commands and sets their varying captions from the current selection.
    void UpdateActions();

    QString LoadedSkinFile; // the skin file loaded at creation; empty for the built-in skin
    QString HelpFile;
    bool ShowTips = false;
    bool AskSave = true;
    bool ShellIntegration = true;
    bool BypassAccessDenied = true;
    bool Maximized = false;
    int CurrentView = -1; // none shown yet
    // Everything the window stores. The frame applies its size and copies the options above in
    // and out; the tree, the list and the options dialog take the rest from here.
    TMainFormSettings Settings{DesignClientWidth, DesignClientHeight};

  signals:
    // The start-up timer has done its steps (the window is ready for the user).
    void StartupFinished();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // Seams for the windows that later parts of the program bring. Each says what will
    // happen there; until then the program has no explorations, tree, favourites, command
    // line handling or tips.
    virtual void LoadSettings();                        // the window's stored layout and options
    virtual void SaveSettings();                        // written back when closing
    virtual void ApplyShellIntegration() {}             // the folder context-menu entries
    virtual void ApplyBackupPrivilege() {}              // reading past access rights when allowed
    virtual void BuildRootTree() {}                     // the exploration tree and its root
    virtual void LoadFavorites() {}                     // favourites, exploring those flagged
    virtual void SaveFavorites() {}                     // written back when closing
    virtual void AttachListStatusHook() {}              // list selection updates status bar and commands
    virtual void SelectFirstTreeNode() {}               // the first node below the root, expanded
    virtual bool ProcessCommandLine() { return false; } // true: start-up ends there
    virtual void ShowTipOfTheDay();
    virtual bool HasUnsavedExplorations() const { return false; }
    // Saves every exploration after asking which; true only when they were saved.
    virtual bool SaveExploration() { return false; }
    // The rows the commands act on (the tree and the list fill it); none yet.
    virtual MainSelection CurrentSelection() const { return {}; }
    // Runs a chosen command. The frame runs Exit, Tip of the Day and About; every other
    // command is disabled until the window that runs it overrides this.
    virtual void RunCommand(MainActionId id);

  private:
    void FormCreate();
    void BuildFrame();
    QRect AvailableScreen() const; // empty when no screen is known
    void CenterOnScreen();
    void LoadSkin();
    void FormShow();
    void ApplyStartupSettings();
    void ShowTimerTimer();
    void FormClose();
    void StoreAskSave();
    void ShowAbout();

    TSkinData FSkinData;
    QTimer ShowTimer;
    QLabel* StatusLabel0 = nullptr;
    QLabel* StatusLabel1 = nullptr;
    TKZRFont* KZRFont1 = nullptr;
    TKZRWLang* KZRWLang1 = nullptr;
    TMainActions* FActions = nullptr;
    bool FShown = false;
    bool FClosed = false;
    bool FSettingsLoaded = false; // a window never shown writes nothing back over the store
};

} // namespace qm
