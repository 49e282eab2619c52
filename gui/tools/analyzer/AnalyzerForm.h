// The analyzer: a window with ten tabs, each one report page (chart and list) over the files
// below one folder item. It owns every report group of one analysis, walks the folder once per
// analysis to feed them and derives the coarse reports from the fine ones.
#pragma once

#include "gui/lister/FileListerForm.h"

#include <QMainWindow>

namespace qm {

class TItem;
class TSearchForm;

class TAnalyzerForm : public QMainWindow {
    Q_OBJECT
  public:
    explicit TAnalyzerForm(QWidget* owner = nullptr);
    ~TAnalyzerForm() override;

    // The services the listers it opens use (called before Execute).
    void SetHost(TListerHost host);

    // 2 when the first analysis was cancelled, 1 when shown modeless, else the modal result.
    int Execute(TItem* item, TItem* root, bool modeless, TSearchForm* searchForm, bool ownsItem);
    // Analyses item (again); false when the analysis was cancelled.
    bool ShowItem(TItem* item, TItem* root, bool firstRun);

  private:
    struct Impl;
    Impl* d;
};

} // namespace qm
