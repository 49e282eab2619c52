// The rows of one analyzer report as a table: the group's rows, then its separator and TOTAL
// rows, in the columns of the page's column set. Texts come from the column catalogue on
// demand; rows are borrowed from the group and dropped (Clear) before the group changes.
#pragma once

#include "gui/list/ItemListModel.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <functional>
#include <vector>

namespace qm {

class TAnalyzerBaseData;
class TAnalyzerDataGroup;

// True on the separator row (a bool), which draws a line instead of texts.
inline constexpr int kSeparatorRole = Qt::UserRole + 10;

class TAnalyzerListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit TAnalyzerListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetColumns(std::vector<TItemListModel::Column> columns);
    int32_t ColumnId(int column) const;
    // The group's rows; with totals, the separator and TOTAL rows after them.
    void SetRows(TAnalyzerDataGroup* group, bool withTotals);
    // Forgets every row (the group is about to be reset or freed).
    void Clear();
    // Stable sort by the analyzer's row comparator of the sort code (column id × 2, + 1 descending).
    void Sort(int32_t sortCode);

    TAnalyzerDataGroup* Group() const { return FGroup; }
    const std::vector<TAnalyzerBaseData*>& Rows() const { return FRows; }
    TAnalyzerBaseData* Row(int row) const;

    // The icon of a row's first cell; none without it.
    std::function<QIcon(const TAnalyzerBaseData*)> RowIcon;

  private:
    TAnalyzerDataGroup* FGroup = nullptr;
    std::vector<TAnalyzerBaseData*> FRows;
    std::vector<TItemListModel::Column> FColumns;
};

} // namespace qm
