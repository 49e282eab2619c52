// The main window of quarrymapperpro: created by the program (FormCreate runs in the
// constructor), shown (FormShow), finished by a one-shot start-up timer (ShowTimerTimer), and
// closed through the save question (FormCloseQuery, FormClose). The tree, the list window,
// the favourites, the command line and the tip of the day arrive with their own windows:
// the steps that need them call the seams below, which they fill.
#pragma once

#include "core/shell/ClipboardFileList.h"
#include "core/shell/DesktopIntegration.h"
#include "core/shell/FileOperations.h"
#include "core/ui/ModalStepDepth.h"
#include "core/ui/SkinData.h"
#include "gui/main/ActionEnabling.h"
#include "gui/main/ExplorationAsks.h"
#include "gui/main/MainFormSettings.h"
#include "gui/main/ToolWindows.h"

#include <QMainWindow>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QDrag;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QMimeData;
class QSplitter;

namespace qm {

class TCoolBar;
class TExplorationTreeModel;
class TExplorationTreeView;
class TFileRootItem;
class TFolderItem;
class TItem;
class TKZRFont;
class TKZRWLang;
class TListViewForm;
class TMainActions;
class TMainPopupMenus;
class TManualScanForm;
class TMainLayout;
class TMainViewSwitcher;
class TRootItem;
class TRootTopItem;
class TSearchForm;
class TTreePanel;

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

    // The window's commands, shared by its menus, tool bar and popup menus.
    TMainActions& Actions() const { return *FActions; }
    // Enables the commands and sets their varying captions from the current selection; the
    // tool bar follows unless menusOnly.
    void UpdateActions(bool menusOnly = false);

    // The exploration tree and the list beside it. The tree's root is the main program's root
    // item, or in the viewer the loaded explorations; Root() is null in the viewer.
    TRootItem* Root() const;
    TRootTopItem* TreeRoot() const { return RootItem; }
    TExplorationTreeView* TreeView() const { return FTreeView; }
    TExplorationTreeModel* TreeModel() const { return FTreeModel; }
    TListViewForm* ListWindow() const { return FListWindow; }
    QModelIndex SelectedNode() const;
    void SelectNode(const QModelIndex& node);
    // The item the selected node shows; null for none.
    TItem* SelectedNodeItem() const;

    // Fills the list, the path bar and the status bar for the selected node.
    void RefreshView();
    void UpdateStatusBar();
    // Rebuild a folder node's rows after exploring it, refreshing it, or without either.
    void ExploreNode(const QModelIndex& node);
    void ReexploreNode(const QModelIndex& node);
    void RebuildNode(const QModelIndex& node);
    // Expands the selected node (listing it first when needed) or collapses it.
    void OpenOrToggleNode(bool expand);
    // The direct child of the selected node that holds the item; invalid when none does.
    QModelIndex FindSelectedChildNode(const TItem* item) const;
    // The item tool commands act on: with the list focused and a row selected, its first
    // selected row when that is a folder (none for a file); else the selected node's item.
    TItem* GetTargetItem() const;
    QString StatusText(int panel) const;
    // Where the window's and its list's file operations go (the desktop's unless replaced).
    void SetFileOperations(std::shared_ptr<IFileOperations> operations);
    // Takes a folder node and its item out of the tree and frees the item; while a tree popup
    // menu is open, only once it closed.
    void RemoveNode(const QModelIndex& node);
    // The popup menu of each kind.
    TMainPopupMenus* PopupMenus() const { return FPopupMenus; }
    // What the window shows, for the program's self-check: the selected node and its
    // totals, the nodes below it, the list's row count and the status bar.
    QStringList SelfCheckLines() const;
    // The list's view (0 to 4), -1 before the first.
    int CurrentView() const;

    QString LoadedSkinFile; // the skin file loaded at creation; empty for the built-in skin
    QString HelpFile;
    bool ShowTips = false;
    bool AskSave = true;
    bool ShellIntegration = true;
    bool BypassAccessDenied = true;
    bool Maximized = false;
    // An exploration was made or changed since the last complete save.
    bool Unsaved = false;
    // Everything the window stores. The frame applies its size and copies the options above in
    // and out; the tree, the list and the options dialog take the rest from here.
    TMainFormSettings Settings{DesignClientWidth, DesignClientHeight};

    // The program's parameters after its name, acted on once when start-up ends.
    QStringList CommandLine;
    // What the exploration commands ask through; tests replace the dialogs.
    TExplorationAsks ExplorationAsks;
    // The windows the tool commands open; tests replace them.
    TToolWindows ToolWindows;
    // Runs a drag started from the tree until it ends (the windowing system's drag loop) and
    // returns what the target did; tests replace it to hover and drop without one.
    std::function<Qt::DropAction(QDrag& drag, Qt::DropActions actions)> RunTreeDrag = ExecTreeDrag;
    static Qt::DropAction ExecTreeDrag(QDrag& drag, Qt::DropActions actions);
    // Writes (on) or removes (off) the file managers' entries for the running program and
    // returns what failed; tests replace it.
    std::function<TIntegrationFailures(bool on)> WriteDesktopIntegration = WriteProgramIntegration;
    static TIntegrationFailures WriteProgramIntegration(bool on);
    // Takes manual or favourite explorations off their list (the delete gate's answer for
    // them); their folders on disk stay as they are.
    void RemoveEntryItems(const std::vector<TItem*>& entries);

    // The saved scans a drop offers: every dropped file, when all are local .qmf files; else none.
    static QStringList DroppedSavedScans(const QMimeData* data);

  signals:
    // The start-up timer has done its steps (the window is ready for the user).
    void StartupFinished();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The viewer loads saved scans dropped on its window and refuses anything else.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The steps of start-up and shutdown that tests may replace.
    virtual void LoadSettings();          // the window's stored layout and options
    virtual void SaveSettings();          // written back when closing
    virtual void ApplyShellIntegration(); // the folder context-menu entries
    virtual void ApplyBackupPrivilege();  // reading past access rights when allowed
    virtual void BuildRootTree();         // the exploration tree and its root
    virtual void LoadFavorites();         // favourites, exploring those flagged
    virtual void SaveFavorites();         // written back when closing
    virtual void AttachListStatusHook();  // list selection updates status bar and commands
    virtual void SelectFirstTreeNode();   // the first node below the root, expanded
    virtual bool ProcessCommandLine();    // true: start-up ends there
    virtual void ShowTipOfTheDay();
    virtual bool HasUnsavedExplorations() const { return Unsaved; }
    // Saves every exploration after asking which; true only when they were saved.
    virtual bool SaveExploration();
    // The rows the commands act on, from the focused side.
    virtual MainSelection CurrentSelection() const;
    // Runs a chosen command.
    virtual void RunCommand(MainActionId id);

  private:
    void FormCreate();
    void BuildFrame();
    void BuildClientArea();
    void AttachListHooks();
    QRect AvailableScreen() const;
    void CenterOnScreen();
    void LoadSkin();
    void FormShow();
    void ApplyStartupSettings();
    // The viewer's own start-up steps: no real icons, and no command that explores or
    // changes files.
    void ApplyViewerStartup();
    void ShowTimerTimer();
    void FormClose();
    void StoreAskSave();
    void ShowAbout();

    // The tree's events.
    void TreeViewChange(const QModelIndex& node);
    void ListFolderOfNode(TFolderItem* folder);
    void TreeViewDblClick(const QModelIndex& node);
    void TreeViewDeletePressed(const QModelIndex& node, bool shiftOnly);
    // The list's hooks.
    void OnListViewDblClick();
    void OnListViewKeyDown(int& key, Qt::KeyboardModifiers modifiers);
    void OnListViewUpdateStatus();
    TFolderItem* OnListViewGetDropFolder();
    // Views, units and the path bar.
    void ShowFolder(TFolderItem* folder);
    void ShowDisplayUnit(bool forList);
    void UnitCommand(MainActionId id);
    void UpdatePathBar(TItem* item);
    // Commands of the Go menu and the Explore/Refresh command.
    void UpOneLevel();
    void CollapseAll();
    void RefreshExplore();
    void RefreshListedFolders(const std::vector<TItem*>& items, const QModelIndex& returnNode);
    bool ListFocused() const;
    bool TreeFocused() const;

    // Exploring, keeping, saving and loading explorations (MainFormExplorations.cpp): true
    // when the command was one of them.
    bool RunExplorationCommand(MainActionId id);
    void ReselectContextNode();
    void NewManualExploration();
    void AddFavorite();
    // Explores the dialog's path as a new manual (or favourite) exploration and shows it
    // selected; null when the path is empty or the exploration was cancelled.
    TFolderItem* AddManualExploration(const TManualScanForm& dialog, bool favourite = false);
    void ShowNewEntry(TFolderItem* entryRoot, TFolderItem* entry);
    void AddCurrentToFavorites();
    void ToggleAutoExplore();
    void NewFromPopup();
    void RemoveManualEntries(const std::vector<TItem*>& items, bool favourites);
    void UpdateFavoritesComplete();
    // Asks what to save and saves it: the save dialog's result (1 save, 2 cancel).
    int SaveExploration(bool selectedFirst);
    std::vector<TItem*> ItemsToSave() const;
    void OpenLoadDialog();
    void LoadExplorationFiles(const QStringList& files);
    void CloseLoadedExploration();
    void CloseLoadedFiles(const std::vector<TFileRootItem*>& files);
    void CloseToolWindowsFor(TItem* item);
    // Closes every window a tool command left open beside this one (the viewer's listers,
    // analyzers and compare windows), which are windows of their own: they go with this one,
    // and the program ends.
    void CloseAllToolWindows();
    // 0 explored, -2 the path cannot be explored, -3 its exploration was cancelled.
    int ExploreParamPath(const QString& path);
    QModelIndex TopNodeOf(const TItem* topItem) const;
    bool FFavoritesLoaded = false; // favourites are written back only after they were read
    bool FLastSaveWrote = false;   // the last save wrote its file

    // The tool commands (MainFormTools.cpp): true when the command was one of them.
    bool RunToolCommand(MainActionId id);
    TItem* TakeToolTarget();
    int RunListerOn(TItem* target, int32_t mode, const SharedSearchForm& searchForm = nullptr);
    // What the listers and analyzers the window opens use of it.
    TListerHost ListerHost();
    int RunAnalyzerOn(TItem* target, const SharedSearchForm& searchForm);
    void AnalyzerCommand();
    void SearchAnalyzerCommand();
    void ShowToolTarget(TItem* target);
    void ListerCommand(int32_t mode);
    void FolderListerCommand();
    // The confirmed search dialog, or null. The windows it is handed to share it: it goes with
    // the last of them (at once when cancelled or handed to nothing).
    SharedSearchForm AskToolSearch(TItem* target, int32_t dialogMode);
    void SearchCommand(int32_t dialogMode, int32_t listerMode);
    void DuplicatesCommand();
    std::vector<TItem*> ItemsForChecksums();
    void CalculateCommand();
    void ExportCommand();
    void PrintCommand();
    bool TakeListOutput(std::vector<TItem*>& rows, QString& subtitle);
    void CompressCommand();
    void FileManagerCommand();
    void TerminalCommand();
    void HelpCommand(const QString& helpFile);

    // The Options command (MainFormOptions.cpp).
    void OptionsCommand();
    TOptionsValues CurrentOptionValues() const;
    void ApplyOptionValues(const TOptionsValues& before, const TOptionsValues& after);
    void OfferRestart();
    // Says what the last ApplyShellIntegration could not write or remove, once.
    void ShowIntegrationFailures();
    QString FIntegrationFailures; // the report not shown yet; empty when all went well

    // File operations, popup menus, the clipboard and drag and drop of the tree
    // (MainFormFileOps.cpp, MainFormClipboard.cpp): true when the command was one of them.
    bool RunFileCommand(MainActionId id);
    // Popup menus, tree label editing, the list's file hooks, the tree's drags and drops.
    void AttachFileOperationHooks();
    void TreeViewContextPopup(const QModelIndex& node, const QPoint& globalPos);
    void OnListViewGetPopupMenu(TListViewForm* list, TItem* item, QMenu*& menu, bool& useShellMenu);
    void TreeShellContextMenu(QMenu* menu, const QPoint& globalPos);
    enum class CommandSide { None, Tree, List };
    CommandSide TakeCommandSide();
    void DeleteCommand();
    void ShellDelete(CommandSide side, bool recycle);
    void DeleteNode(const QModelIndex& node, bool recycle);
    void RemoveTimerTimer();
    void RenameCommand();
    bool CanEditNode(const QModelIndex& node) const;
    bool TreeViewEdited(TFolderItem* folder, const QString& name);
    void PropertiesCommand();
    void CopyNameCommand(MainActionId id);
    // The clipboard (MainFormClipboard.cpp).
    void CopyCommand();
    void CutCommand();
    bool PutOnClipboard(bool cut);
    void OfferClipboardSource();
    void ReleaseClipboard();
    void ClipboardChanged();
    void FollowMove(const std::vector<TItem*>& items, bool fromList);
    void Paste1Click();
    void Paste2Click();
    void PasteFiles(const QModelIndex& node);
    FileOpReport DropFiles(const QModelIndex& node, bool move, const QByteArrayList& files);
    void OnListViewAfterDrop(TFolderItem* folder);
    // Drags out of and drops onto the tree.
    void AttachTreeDragAndDrop();
    bool TreeViewportEvent(QEvent* event);
    bool TreeAcceptsDropOn(const QModelIndex& node) const;
    // The node is a folder being dragged out of this tree, or lies below one.
    bool InsideTreeDrag(const QModelIndex& node) const;
    void StartTreeDrag();
    Qt::DropAction TreeDragOver(const QMimeData* data, const QPoint& point, Qt::DropActions offered,
                                Qt::KeyboardModifiers keys);
    void TreeDrop(const QMimeData* data, const QPoint& point, Qt::DropAction action);

    TSkinData FSkinData;
    QTimer ShowTimer;
    QLabel* StatusLabel0 = nullptr;
    QLabel* StatusLabel1 = nullptr;
    TKZRFont* KZRFont1 = nullptr;
    TKZRWLang* KZRWLang1 = nullptr;
    TMainActions* FActions = nullptr;
    TCoolBar* FCoolBar = nullptr;
    TTreePanel* FTreePanel = nullptr;
    TExplorationTreeView* FTreeView = nullptr;
    TExplorationTreeModel* FTreeModel = nullptr;
    QSplitter* FSplitter = nullptr;
    TListViewForm* FListWindow = nullptr;
    TMainLayout* FLayout = nullptr;
    std::unique_ptr<TMainViewSwitcher> FViews;
    TRootTopItem* RootItem = nullptr; // owned; freed after the tree and the list let go
    QPersistentModelIndex LastShownNode;
    QPersistentModelIndex ContextNode;
    // File operations of the tree and the popup menus.
    TMainPopupMenus* FPopupMenus = nullptr;
    std::shared_ptr<IFileOperations> FFileOps;
    bool PopupOpen = false;
    QPersistentModelIndex PendingRemoveNode; // removed once the open popup menu closed
    QTimer RemoveTimer;
    // The modal steps the window's and its list's commands run; what would free items
    // meanwhile waits for them.
    ModalStepDepth FModalSteps;
    // What was cut or copied (shared with the list, which draws a pending cut), the data put
    // on the clipboard for it, and the tree drag under way. Both lists forget freed items.
    ClipboardFileList ClipboardSource;
    QPointer<QMimeData> FClipboardData;
    ClipboardFileList DragItems;
    bool ItemsFromList = false;
    bool FTreeDragging = false; // a drag out of the tree runs
    bool FTreeDropping = false; // a drop on the tree copies or moves
    bool FDragArmed = false;
    QPoint FDragStart;
    bool FShown = false;
    bool FClosed = false;
    bool FCloseConfirmed = false; // the save question was answered before a restart
    bool FSettingsLoaded = false; // a window never shown writes nothing back over the store
};

} // namespace qm
