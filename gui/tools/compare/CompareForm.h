// The compare window: the merged tree of two saved scans with a tree of its folders on the
// left, the children of the selected folder in a compare list on the right (the root in the
// root view's columns, every other folder in the file/folder view's; each view keeps its own
// columns and sort key while the window lives), the two compared files below, and the
// listers of a folder. The window owns the compare tree it is given: closing it closes every
// lister it opened, empties its views and frees the tree.
#pragma once

#include "engine/compare/CompareItem2.h"
#include "gui/tools/compare/CompareFileListerForm.h"
#include "gui/tools/compare/CompareUnitControls.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QEventLoop;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class QTreeView;
class QTreeWidget;

namespace qm {

class TCompareListViewForm;
class TCompareTreeModel;

class TCompareForm : public QMainWindow {
    Q_OBJECT
  public:
    enum class Act {
        Export,
        Print,
        Exit,
        CopyFileName,
        CopyFolderName,
        CopyPath,
        SelectAll,
        Up,
        CollapseAll,
        TreeView,
        Toolbar,
        ButtonLabel,
        Path,
        InfoPanel,
        StatusBar,
        Customize,
        FileLister,
        FolderLister,
        Count
    };

    explicit TCompareForm(QWidget* owner = nullptr);
    ~TCompareForm() override;

    // Takes the tree, shows the window modally and returns when it closed; the tree is freed then.
    void Execute(std::unique_ptr<TCompareRootItem> root);
    // Execute's set-up without showing: settings, info rows, the tree built and its root selected.
    void Setup(std::unique_ptr<TCompareRootItem> root);

    // The windows the compare window opens, replaceable by tests.
    std::function<int(QWidget* owner, const TExportRequest& request)> Export = RunExportDialog;
    std::function<int(QWidget* owner, const TPrintRequest& request)> Print = RunPrintDialog;
    // What every lister the window opens gets, and a hook called with each before it runs.
    TCompareListerDialogs ListerDialogs;
    std::function<void(TCompareFileListerForm&)> OnListerCreated;

    TCompareRootItem* Root() const { return FRoot.get(); }
    TCompareListViewForm* List() const { return FList; }
    QTreeView* Tree() const { return FTreeView; }
    TCompareTreeModel* TreeModel() const { return FTreeModel; }
    QAction* Action(Act act) const { return FActions[static_cast<size_t>(act)]; }
    int View() const { return FView; }
    QString StatusText(int label) const;
    QLineEdit* PathEdit() const { return FPathEdit; }
    QTreeWidget* Info() const { return FInfo; }

    // Selects the tree node of a folder node (its parents expanded).
    void SelectNode(TCompareFolderItem* node);
    void UpdateView();
    void GoUp();
    // The lister on the focused list's folder row or the tree's node.
    void OpenLister(int32_t mode);
    // Runs a lister on the folder node, modally, owned by this window, and frees it.
    void RunLister(TCompareFolderItem* target, int32_t mode);
    void ExportRows();
    void PrintRows();

    QToolButton* DisplayButton() const { return FUnitControls.Button(); }
    QToolButton* TreePanelCloseButton() const { return FTreeClose; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateActions();
    void CreateLayout();
    void CreateList();
    void BuildTree();
    void ShowView(int view, TCompareFolderItem* node);
    void ShowPath(TCompareFolderItem* node);
    void UpdateActions();
    void UpdateStatus();
    void SetUnit(int unit);
    void ListDoubleClicked();
    void ListKey(int& key);
    TCompareFolderItem* SelectedFolder() const;
    TCompareItem* CurrentNode() const;
    void FillRequest(std::vector<TColumnObject>& rows, QString& subtitle);
    void ReadSettings();
    void WriteSettings();
    void KeepCurrentView();
    void ApplyShowSettings();

    std::unique_ptr<TCompareRootItem> FRoot;
    TCompareListViewForm* FList = nullptr;
    QTreeView* FTreeView = nullptr;
    TCompareTreeModel* FTreeModel = nullptr;
    QWidget* FTreePanel = nullptr;
    QSplitter* FSplitter = nullptr;
    QSplitter* FRightSplitter = nullptr;
    QTreeWidget* FInfo = nullptr;
    QToolBar* FToolBar = nullptr;
    QToolButton* FTreeClose = nullptr;
    QToolBar* FPathBar = nullptr;
    QLineEdit* FPathEdit = nullptr;
    QLabel* FPathIcon = nullptr;
    QLabel* FStatusLabels[2] = {};
    QMenu* FPopupFile = nullptr;
    QMenu* FPopupFolder = nullptr;
    std::array<QAction*, static_cast<size_t>(Act::Count)> FActions{};
    TCompareUnitControls FUnitControls;
    QEventLoop* FModalLoop = nullptr;
    std::vector<QPointer<TCompareFileListerForm>> FListers;

    int FView = -1;
    std::array<std::vector<int32_t>, 2> FViewColumns;
    std::array<int32_t, 2> FSortKeys{};
    TCompareFolderItem* FLastNode = nullptr;
    bool FMaximized = false;
    bool FClosed = false;
};

} // namespace qm
