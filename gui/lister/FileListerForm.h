// The flat lister: one window listing, across all levels of a folder, the files or folders one
// question selects (all files, an analyzer row's files, the 100 biggest, all folders, search
// results, files of size zero, duplicates), hosting one item list window and the commands
// that act on its rows. The caller creates it with the main window as owner, calls Execute
// and, when it ran modally, frees it.
#pragma once

#include "core/ui/MessageAsk.h"
#include "core/ui/ProgressRun.h"
#include "gui/lister/ListerActionTable.h"
#include "gui/search/SharedSearchForm.h"
#include "output/ui/ExportDataForm.h"
#include "output/ui/PrintForm.h"

#include <QMainWindow>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QEventLoop;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

namespace qm {

class ClipboardFileList;
class IFileOperations;
class ModalStepDepth;
class TAnalyzerDataGroup;
class TCalculateHashForm;
class TCompressForm;
class TCustomLevelForm;
class TDuplicatesSelectForm;
class TItem;
class TListViewForm;
class TSearchForm;

// What a lister needs from the window that opened it; a nested lister gets its opener's host.
struct TListerHost {
    // Rows' items left the exploration tree (deleted or moved): the main window refreshes its view.
    std::function<void()> RefreshView;
    // The main window's clipboard source, so a cut or copy survives the lister.
    ClipboardFileList* Clipboard = nullptr;
    // The main window's count of running modal steps.
    ModalStepDepth* ModalSteps = nullptr;
    // Where the rows' file operations go; null means the desktop's own.
    std::shared_ptr<IFileOperations> FileOperations;
};

// The lister's modes; the duplicates modes are DuplicatesBase + the criteria mask (1 to 15).
namespace ListerMode {
inline constexpr int32_t Files = 0;
inline constexpr int32_t Top100 = 100;
inline constexpr int32_t Folders = 200;
inline constexpr int32_t SearchFiles = 300;
inline constexpr int32_t SearchFolders = 400;
inline constexpr int32_t SizeZero = 500;
inline constexpr int32_t DuplicatesBase = 600;
} // namespace ListerMode

// The nested dialogs, each replaceable so tests answer them without the real window. A nested
// lister inherits its opener's.
struct TListerDialogs {
    // The search dialog (set up already) shown modally; true on OK.
    std::function<bool(TSearchForm&)> Search;
    // The custom level dialog (preset already); true on OK.
    std::function<bool(TCustomLevelForm&)> Level;
    // The hash dialog over the items; its result.
    std::function<int(TCalculateHashForm&, const std::vector<TItem*>&)> Hash;
    // The compress dialog over the items; its result.
    std::function<int(TCompressForm&, const std::vector<TItem*>&)> Compress;
    // The duplicate criteria dialog for the path, without content when asked; its result.
    std::function<int(TDuplicatesSelectForm&, const QString&, bool hideContent)> Duplicates;
    // The common message box.
    TAskMessage Ask;
    // Runs the build inside a progress window.
    TProgressRunner Progress;
    // The export dialog owned by the lister, on the request; its result.
    std::function<int(QWidget* owner, const TExportRequest& request)> Export;
    // The print dialog owned by the lister, on the request; its result.
    std::function<int(QWidget* owner, const TPrintRequest& request)> Print;
};

TListerDialogs DefaultListerDialogs();

class TFileListerForm : public QMainWindow {
    Q_OBJECT
  public:
    explicit TFileListerForm(QWidget* owner = nullptr);
    ~TFileListerForm() override;

    // Sets the lister up and shows it. Returns -1 when a modal lister closed after files were
    // deleted, moved or may have changed (the caller refreshes its views), else 0; a modeless
    // lister returns 0 at once. group and ids serve the analyzer modes 2 to 10; searchForm
    // selects the rows of modes 300 and 400 and narrows any other mode; ownsItem makes the
    // lister free item when it goes.
    // Called before Execute.
    void SetHost(TListerHost host) { FHost = std::move(host); }
    const TListerHost& Host() const { return FHost; }

    int Execute(TItem* item, TItem* root, int32_t mode, TAnalyzerDataGroup* group,
                const std::vector<int32_t>& ids, bool modeless, SharedSearchForm searchForm, bool ownsItem);

    // Execute's set-up without showing: false when an analyzer mode lacks its group or ids.
    // Execute calls it; pictures and benchmarks build the rows after it with RebuildList.
    bool Setup(TItem* item, TItem* root, int32_t mode, TAnalyzerDataGroup* group,
               const std::vector<int32_t>& ids, bool modeless, SharedSearchForm searchForm, bool ownsItem);

    TListerDialogs Dialogs = DefaultListerDialogs();
    // Called after every build, with the lister (tests act on a modal lister from here).
    std::function<void(TFileListerForm&)> OnBuilt;

    // What the window shows, for its owner and tests.
    TListViewForm* List() const { return FList; }
    QAction* Action(ListerActionId id) const { return FActions[static_cast<size_t>(id)]; }
    QToolBar* ToolBar() const { return FToolBar; }
    QString StatusText() const;
    QString LevelText() const;
    bool LevelPanelShown() const;
    const QString& Title() const { return FTitle; }
    int32_t Mode() const { return FMode; }
    int32_t LevelLimit() const { return FLevelLimit; }
    int64_t ListedSize() const { return FListedSize; }
    bool Cancelled() const { return FCancelled; }
    bool FilesChanged() const { return FFilesChanged; }
    bool IsModeless() const { return FModeless; }
    TItem* Item() const { return FItem; }

    // The commands that need more than one call on the list.
    void RebuildList();
    void SetLevel(ListerActionId level);
    void CustomLevel();
    void OpenInLister();
    void OpenRows();
    void SearchRows();
    void ModifySearch();
    void FilterRows();
    void FindDuplicates();
    void CalculateHash();
    void ExportRows();
    void PrintRows();
    void CompressRows();
    void AnalyzeRows();
    void SetUnit(int32_t unit);
    void ToggleToolbar();
    void ToggleButtonLabels();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    struct ListOutput {
        std::vector<TColumnObject> Rows;
        QString Title;
        QString Subtitle;
    };
    ListOutput TakeListOutput();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateList();
    void ShowForMode();
    void HideForModeless();
    void LoadLayout();
    void SaveLayout();
    void ShowNeededColumns();
    bool SetSuffix();
    void SetTitles();
    void BuildList();
    void ReportEmptyOrCancelled();
    void UpdateUnitControls();
    void UpdateStatus();
    void UpdateLevelPanel();
    void EnableForSelection();
    void ShowPopup(TItem* item, QMenu*& menu, bool& useShellMenu);
    void RowDeleted(TItem* item);
    void AfterDelete();
    void SortFinished();
    // The rows in display order as a virtual folder named after the title.
    TItem* RowsAsFolder(bool searchMarker) const;
    // Runs a nested lister over the item; the virtual folder it gets is freed after a modal run.
    void RunNested(TItem* item, int32_t mode, const SharedSearchForm& searchForm, bool virtualFolder);
    void SetMinimizeButton(bool on);
    // The level takes effect: the Level column shows unless only the folder's own entries do.
    void ApplyLevel(ListerActionId action, int32_t limit);

    TListerHost FHost;
    std::array<QAction*, ListerActionCount> FActions{};
    QToolBar* FToolBar = nullptr;
    QToolButton* FDisplayButton = nullptr;
    QMenu* FUnitMenu = nullptr;
    QMenu* FPopup = nullptr;
    QMenu* FLevelsMenu = nullptr;
    QLabel* FStatusLabel = nullptr;
    QLabel* FStatusLabel2 = nullptr;
    QTimer* FBuildTimer = nullptr;
    QEventLoop* FModalLoop = nullptr;
    TListViewForm* FList = nullptr;

    TItem* FItem = nullptr;
    TItem* FRoot = nullptr;
    int32_t FMode = 0;
    TAnalyzerDataGroup* FAnalyzerGroup = nullptr;
    std::vector<int32_t> FIds;
    int64_t FExpectedCount = -1;
    int64_t FProgressMax = 0;
    int64_t FListedSize = 0;
    bool FListedSizeStale = false;
    int32_t FLevelLimit = INT32_MAX;
    ListerActionId FLevelAction = ListerActionId::LevelAll;
    QString FSuffix;
    QString FTitle;
    bool FCancelled = false;
    bool FBuilding = false;
    bool FFilesChanged = false;
    bool FModeless = false;
    bool FOwnsItem = false;
    bool FClosed = false;
    int32_t FShownUnit = -1;
    // The search whose results this is, shared with the windows that opened it and the ones
    // it opens; the filter of the rows is the lister's own.
    SharedSearchForm FSearchForm;
    std::unique_ptr<TSearchForm> FFilterForm;
};

} // namespace qm
