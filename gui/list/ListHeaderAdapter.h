// The column set's view of a list's header: the set lays its columns out here, they become
// the model's columns and the header's sections, and the user's widths and drags are read
// back from the header. Owns nothing.
#pragma once

#include "engine/columns/ColumnHeader.h"
#include "gui/list/ColumnTableModel.h"

#include <functional>
#include <vector>

class QHeaderView;

namespace qm {

class TListHeaderAdapter : public TColumnHeader {
  public:
    using TSetColumns = std::function<void(std::vector<TColumnTableModel::Column>)>;

    TListHeaderAdapter(TColumnTableModel* model, QHeaderView* header)
        : FSetColumns([model](std::vector<TColumnTableModel::Column> columns) {
              model->SetColumns(std::move(columns));
          }),
          FHeader(header) {}
    // Any other model whose columns the set lays out (the analyzer's report lists).
    TListHeaderAdapter(TSetColumns setColumns, QHeaderView* header)
        : FSetColumns(std::move(setColumns)), FHeader(header) {}

    void BeginUpdate() override { ++FUpdates; }
    void EndUpdate() override;
    void ClearColumns() override;
    void AddColumn(const QString& caption, int minWidth, int maxWidth, int width, uint8_t alignment,
                   int32_t tag) override;
    void SetSortColumn(int index) override;
    void SetSortDescending(bool descending) override;

    int ColumnCount() const override { return static_cast<int>(FPending.size()); }
    int32_t ColumnTag(int index) const override;
    int ColumnWidth(int index) const override;
    int ColumnPosition(int index) const override;

    // The header index of the sort column, -1 for none.
    int SortColumn() const { return FSortColumn; }
    bool SortDescending() const { return FDescending; }

  private:
    struct Pending {
        TColumnTableModel::Column column;
        int minWidth = 0;
        int maxWidth = 0;
        int width = 0;
    };
    void Apply();
    void ShowSortIndicator();

    TSetColumns FSetColumns;
    QHeaderView* FHeader;
    std::vector<Pending> FPending;
    bool FChanged = false;
    int FUpdates = 0;
    int FSortColumn = -1;
    bool FDescending = false;
};

} // namespace qm
