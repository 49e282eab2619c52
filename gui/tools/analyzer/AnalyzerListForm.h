// The table half of an analyzer report page: the rows of one report group, then a separator
// and TOTAL (none on the attributes report, where a file counts once per attribute), in the
// page's column set. Sorts with the analyzer's row comparators, opens the file lister on a
// row and hands its rows to printing and export. Borrows the group until the next SetData
// or DropData.
#pragma once

#include "gui/tools/analyzer/AnalyzerListerRun.h"

#include <QIcon>
#include <QWidget>

#include <cstdint>
#include <memory>

class QModelIndex;
class QTreeView;

namespace qm {

class TAnalyzerBaseData;
class TAnalyzerDataGroup;
class TAnalyzerListModel;
class TColumnGroup;
class TFolderItem;
class TItem;
class TListHeaderAdapter;

class TAnalyzerListForm : public QWidget {
    Q_OBJECT
  public:
    explicit TAnalyzerListForm(QWidget* parent = nullptr);
    ~TAnalyzerListForm() override;

    // Builds the page's column set and reads its stored columns.
    void SetPageKind(int32_t kind);
    void SetData(TAnalyzerDataGroup* group, TItem* item, SharedSearchForm searchForm, bool modeless, TItem* root);
    // Forgets the group's rows (before a re-analysis resets the groups or an edit frees them).
    void DropData();
    // Rows again from the group (after a display unit change).
    void FillRows();
    // Sorts by a sort code (column id × 2, + 1 descending) and shows it in the header.
    void SortBy(int32_t sortCode);
    // Opens the row as a double click does.
    void OpenRow(int row);
    // Lists the files of a folders-report row (its right click).
    void OpenFolderRow(int row);
    void PrintList();
    void ExportList();
    // Writes the page's columns (when the page closes).
    void SaveColumns();

    TAnalyzerListModel* Model() const { return FModel; }
    QTreeView* Tree() const { return FTree; }
    TColumnGroup* Columns() const { return FColumns.get(); }
    int32_t PageKind() const { return FPageKind; }

    // Set by the page.
    TRunAnalyzerLister RunLister;

  signals:
    void NeedDataRefresh();
    void ChangeNode(qm::TFolderItem* folder);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void HeaderClicked(int section);
    void HeaderMenu(const QPoint& pos);
    void CustomizeColumns();
    void ApplyColumns();
    void OpenTotal();
    void RunListerFor(TAnalyzerListerRun run);
    std::vector<int32_t> ShownIdsAfterFirst() const;
    // The title's suffix: partial exploration, search results, the age reports' reference date.
    QString SubtitleSuffix() const;
    bool WithTotals() const;
    QIcon RowIcon(const TAnalyzerBaseData* row) const;

    QTreeView* FTree = nullptr;
    TAnalyzerListModel* FModel = nullptr;
    std::unique_ptr<TListHeaderAdapter> FHeader;
    std::unique_ptr<TColumnGroup> FColumns;
    int32_t FPageKind = 1;
    TAnalyzerDataGroup* FGroup = nullptr;
    TItem* FItem = nullptr;
    TItem* FRoot = nullptr;
    SharedSearchForm FSearchForm;
    bool FModeless = false;
};

} // namespace qm
