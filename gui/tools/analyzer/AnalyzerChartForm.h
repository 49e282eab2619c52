// The chart half of an analyzer report page: draws the page's report group on the chart
// component as a pie (Folders), horizontal bars (Size, Attributes, the top ten of Extension,
// Type, the custom reports and Owner), three horizontal bar series (Date) or three vertical
// bar series (Time), styled by the page's settings, and turns clicks on bars and slices into
// lister runs or into the analysis of a subfolder.
#pragma once

#include "gui/tools/analyzer/AnalyzerListerRun.h"
#include "gui/tools/analyzer/AnalyzerPageSettings.h"

#include <QWidget>

#include <cstdint>
#include <functional>

namespace qm {

class TAnalyzerDataGroup;
class TChart;
class TFolderItem;
class TItem;

class TAnalyzerChartForm : public QWidget {
    Q_OBJECT
  public:
    explicit TAnalyzerChartForm(QWidget* parent = nullptr);
    ~TAnalyzerChartForm() override;

    // Shows the chart of the kind and reads the page's settings.
    void SetPageKind(int32_t kind);
    // Borrows the group (and the rest) until the next SetData or DropData.
    void SetData(TAnalyzerDataGroup* group, TItem* item, SharedSearchForm searchForm, bool modeless, TItem* root);
    // Forgets the group and its rows (before a re-analysis resets the groups).
    void DropData();
    // Reads the page settings again and redraws (after the options dialog).
    void ApplyOptions();
    // Rebuilds series and axis texts (after a display unit change).
    void Refresh();
    void PrintChart();
    void ExportChart();

    // The chart as it is drawn, and the widget that shows it (its size is the chart's).
    const TChart& Chart() const;
    QWidget* ChartView() const;
    // A click on point of series with button, as the chart view reports it.
    void ClickSeries(int series, int point, Qt::MouseButton button);

    // Set by the page.
    TRunAnalyzerLister RunLister;
    // Where the page's settings come from (the stored ones; tests replace it).
    std::function<TAnalyzerPageSettings(int32_t pageKind)> ReadSettings = ReadPageSettings;

  signals:
    // A lister reported changed files: the analysis has to run again.
    void NeedDataRefresh();
    // A pie slice of a subfolder was clicked: analyse that folder.
    void ChangeNode(qm::TFolderItem* folder);

  private:
    struct Impl;
    Impl* d;
};

} // namespace qm
