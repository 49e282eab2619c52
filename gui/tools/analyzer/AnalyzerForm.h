// The analyzer: a window with ten tabs, each one report page (chart and list) over the files
// below one folder item. It owns every report group of one analysis, walks the folder once per
// analysis to feed them and derives the coarse reports from the fine ones.
#pragma once

#include "core/ui/ProgressRun.h"
#include "gui/lister/FileListerForm.h"
#include "gui/tools/analyzer/AnalyzerListerRun.h"

#include <QMainWindow>

#include <cstdint>

class QTabWidget;

namespace qm {

class TAnalyzerChartListForm;
class TFolderItem;
class TAnalyzerReports;
class TItem;

class TAnalyzerForm : public QMainWindow {
    Q_OBJECT
  public:
    explicit TAnalyzerForm(QWidget* owner = nullptr);
    ~TAnalyzerForm() override;

    // The services the listers it opens use (called before Execute).
    void SetHost(TListerHost host);

    // 2 when the first analysis was cancelled, 1 when shown modeless, else the modal result.
    int Execute(TItem* item, TItem* root, bool modeless, SharedSearchForm searchForm, bool ownsItem);
    // Analyses item (again); false when the analysis was cancelled.
    bool ShowItem(TItem* item, TItem* root, bool firstRun);

    // Runs the analysis again on the same item in the progress window; false when cancelled.
    bool RunAnalysis();
    // Closes the listers this window opened that are still open: they hold its groups.
    void CloseListers();

    // The analysis runs in the progress window (tests attach their own).
    TProgressRunner Progress = RunInProgressForm;
    // How the pages open listers; by default a file lister with the host's services, owned
    // by this window so that none outlives the groups it lists.
    TRunAnalyzerLister RunLister;

    // Tabs in order: Folders, Size, Date, Time, Attributes, Owner, Extension, Type, Custom
    // Ext., Custom Type; each tab's page kind is PageKindOfTab.
    static constexpr int TabCount = 10;
    static int32_t PageKindOfTab(int tab);
    TAnalyzerChartListForm* Page(int tab) const;
    QTabWidget* Tabs() const;
    TAnalyzerReports& Reports() const;
    TItem* Item() const;
    // The reference date of the age reports that the last analysis used.
    double ReferenceDate() const;
    // 0 now, 1 the exploration's date, 2 a chosen day: this window's own choice.
    int32_t DateStyle() const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void CreatePages();
    void AssignPages();
    void DropPages();
    void UpFolder();
    void ChangeFolder(TFolderItem* folder);
    void AdoptDateStyle();
    void SyncUnits();
    int RunListerWindow(QWidget* owner, const TAnalyzerListerRun& run);
    void ReadSize();
    void WriteSize() const;

    struct Impl;
    Impl* d;
};

} // namespace qm
