// The compare lister: for one folder node of a compare tree, every file node (or every
// ordinary folder node) below it down to a chosen number of levels, optionally without the
// nodes of some statuses, in a compare list. The compare window creates it as its own child,
// calls Execute, and frees it; the rows are borrowed from the window's tree.
#pragma once

#include "core/ui/ProgressRun.h"
#include "gui/tools/compare/CompareUnitControls.h"
#include "output/ui/ExportDataForm.h"
#include "output/ui/PrintForm.h"

#include <QMainWindow>

#include <climits>
#include <cstdint>
#include <functional>
#include <map>

class QAction;
class QActionGroup;
class QEventLoop;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;
class QToolButton;

namespace qm {

class TCompareFolderItem;
class TCompareItem;
class TCompareListViewForm;
class TCompareRootItem;
class TCustomLevelForm;

// The windows a compare lister opens, each replaceable so tests answer them.
struct TCompareListerDialogs {
    TProgressRunner Progress = RunInProgressForm;
    std::function<int(QWidget* owner, const TExportRequest& request)> Export = RunExportDialog;
    std::function<int(QWidget* owner, const TPrintRequest& request)> Print = RunPrintDialog;
    // The custom level dialog (preset already); true on OK.
    std::function<bool(TCustomLevelForm&)> Level;
};

class TCompareFileListerForm : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr int32_t ModeFiles = 0;
    static constexpr int32_t ModeFolders = 200;
    enum class Filter { Added, Removed, Changed, NotChanged };

    explicit TCompareFileListerForm(QWidget* owner = nullptr);
    ~TCompareFileListerForm() override;

    // Sets the lister up, shows it modally and returns when it closed.
    void Execute(TCompareFolderItem* item, TCompareRootItem* root, int32_t mode);
    // Execute's set-up without showing; pictures and tests build the rows with Generate.
    void Setup(TCompareFolderItem* item, TCompareRootItem* root, int32_t mode);
    void Generate();

    TCompareListerDialogs Dialogs;
    // Called after every build, with the lister (tests act on a modal lister from here).
    std::function<void(TCompareFileListerForm&)> OnBuilt;

    TCompareListViewForm* List() const { return FList; }
    QAction* FilterAction(Filter filter) const { return FFilters[static_cast<int>(filter)]; }
    // The level actions by their limit (INT32_MAX: all; -1: the custom one).
    QAction* LevelAction(int32_t limit) const;
    QString StatusText() const;
    QString LevelText() const;
    int64_t ProgressMax() const { return FProgressMax; }
    bool Stopped() const { return FStopped; }
    int32_t LevelLimit() const { return FLevelLimit; }
    TCompareFolderItem* Item() const { return FItem; }
    QToolBar* ToolBar() const { return FToolBar; }
    QToolButton* DisplayButton() const { return FUnitControls.Button(); }

    void ToggleFilter(Filter filter);
    void SetLevel(int32_t limit);
    void CustomLevel();
    void ExportRows();
    void PrintRows();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateActions();
    void CreateList();
    void UpdateStatus();
    void SetUnit(int unit);
    // The tool bar's buttons show their captions while "B&utton Label" is checked.
    void ShowButtonLabels();
    void OpenNested();
    void LoadLayout();
    void SaveLayout();
    QString ListTitle() const;

    TCompareListViewForm* FList = nullptr;
    QAction* FFilters[4] = {};
    std::map<int32_t, QAction*> FLevels;
    QActionGroup* FLevelGroup = nullptr;
    TCompareUnitControls FUnitControls;
    QAction* FCopyActions[3] = {};
    QAction* FToolbarAction = nullptr;
    QAction* FButtonLabelAction = nullptr;
    QToolBar* FToolBar = nullptr;
    QMenu* FPopup = nullptr;
    QLabel* FStatusLabel = nullptr;
    QLabel* FStatusLabel2 = nullptr;
    QTimer* FBuildTimer = nullptr;
    QEventLoop* FModalLoop = nullptr;

    TCompareFolderItem* FItem = nullptr;
    TCompareRootItem* FRoot = nullptr;
    int32_t FMode = ModeFiles;
    int32_t FLevelLimit = INT32_MAX;
    int64_t FProgressMax = 0;
    bool FStopped = false;
    bool FBuilding = false;
    bool FClosed = false;
};

} // namespace qm
