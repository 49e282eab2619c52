// One tab of the analyzer: a tool bar over a chart and the report list, split by a splitter.
// The page kind (0..9) selects the chart, the list's columns, the tool buttons shown and the
// prefix of the page's stored values. A page shows one report group, or offers a list of
// groups in a drop-down list; it borrows them from the analyzer window.
#pragma once

#include "gui/tools/analyzer/AnalyzerCustomForm.h"
#include "gui/tools/analyzer/AnalyzerListerRun.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;

namespace qm {

class TAnalyzerChartForm;
class TAnalyzerDataGroup;
class TAnalyzerListForm;
class TFolderItem;
class TItem;

class TAnalyzerChartListForm : public QWidget {
    Q_OBJECT
  public:
    explicit TAnalyzerChartListForm(QWidget* parent = nullptr);
    ~TAnalyzerChartListForm() override;

    // Stores the kind, hands it to the chart and the list and applies the stored layout.
    void SetPageKind(int32_t kind);
    // After every analysis: the group, or the list of groups whose entry at the report choice
    // is shown (comboIndex -1 keeps the choice; one outside the list shows the first report).
    void SetData(TAnalyzerDataGroup* group, TItem* item, const std::vector<TAnalyzerDataGroup*>& groups,
                 int32_t comboIndex, SharedSearchForm searchForm, bool modeless, TItem* root);
    // Forgets every group: the chart and the list hold no row afterwards.
    void DropData();
    // Shows the program's analyzer display unit when it changed elsewhere.
    void SyncDisplayUnit();
    // The custom reports the Customize button edits (pages 7 and 8): replaced whole on OK.
    void SetCustomReports(TCustomReportList* reports) { FCustomReports = reports; }
    // The lister runner of the chart and the list.
    void SetRunLister(const TRunAnalyzerLister& run);
    // Writes the page's stored values (report choice, layout, columns).
    void SaveSettings();

    // Layouts: 0 chart and list, 1 chart only, 2 list only.
    void SetLayoutMode(int32_t mode);
    int32_t LayoutMode() const { return FLayoutMode; }
    void ChooseReport(int index);
    void SetUnit(int32_t unit);

    int32_t PageKind() const { return FPageKind; }
    int32_t ComboPos() const { return FComboPos; }
    TAnalyzerDataGroup* Group() const { return FGroup; }
    const std::vector<TAnalyzerDataGroup*>& Groups() const { return FGroups; }
    TAnalyzerListForm* List() const { return FList; }
    TAnalyzerChartForm* Chart() const { return FChart; }
    QToolBar* ToolBar() const { return FToolBar; }
    QComboBox* ReportCombo() const { return FCombo; }
    QAction* UpAction() const { return FUpAction; }
    QAction* CustomizeAction() const { return FCustomizeAction; }

    // Set by the analyzer window: called before the custom report editor frees groups, so that
    // nothing still holding them (listers opened from the pages) outlives them.
    std::function<void()> ReleaseGroups;

  signals:
    void CloseRequested();
    void UnitChanged();
    void UpFolder();
    void ChangeNode(qm::TAnalyzerChartListForm* page, qm::TFolderItem* folder);
    void NeedDataRefresh();
    // The options dialog stored another reference date choice: analyse again with it.
    void DateStyleChanged();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void SplitChartAndList();
    void CreateToolBar();
    void SetUpToolBar();
    void FillCombo();
    void ShowUnit();
    void ShowGroup();
    void AddExportMenu(QAction* exportAction);
    void PrintPage();
    void ExportPage();
    void EditOptions();
    void ApplyOptions(bool dateCheck, bool dateChanged);
    void CustomizeReports();
    bool HasReportList() const;

    int32_t FPageKind = 0;
    int32_t FComboPos = 0;
    int32_t FListPos = 145;
    bool FSplitPending = false;
    int32_t FLayoutMode = 0;
    int32_t FShownUnit = -1;
    TAnalyzerDataGroup* FGroup = nullptr;
    std::vector<TAnalyzerDataGroup*> FGroups;
    TItem* FItem = nullptr;
    TItem* FRoot = nullptr;
    SharedSearchForm FSearchForm;
    bool FModeless = false;
    TCustomReportList* FCustomReports = nullptr;

    QToolBar* FToolBar = nullptr;
    QAction* FUpAction = nullptr;
    QAction* FUpSeparator = nullptr;
    QComboBox* FCombo = nullptr;
    QAction* FComboAction = nullptr;
    QAction* FCustomizeAction = nullptr;
    QAction* FCustomizeSeparator = nullptr;
    QToolButton* FUnitButton = nullptr;
    QMenu* FUnitMenu = nullptr;
    QActionGroup* FUnits = nullptr;
    QActionGroup* FLayouts = nullptr;
    QSplitter* FSplitter = nullptr;
    TAnalyzerChartForm* FChart = nullptr;
    TAnalyzerListForm* FList = nullptr;
    bool FFillingCombo = false;
};

} // namespace qm
