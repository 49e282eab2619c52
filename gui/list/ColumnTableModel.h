// The column side of the list models: the header columns a column set laid out (caption,
// alignment, column id), the sort column's shade, and repainting every cell.
// What a row is and what its cells hold is left to the model built on it.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QPalette>

#include <cstdint>
#include <vector>

namespace qm {

class TColumnTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    struct Column {
        QString caption;
        uint8_t alignment = 0; // 0 left, 1 right, 2 centre
        int32_t id = -1;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The header's columns, as the column set laid them out.
    void SetColumns(std::vector<Column> columns);
    const std::vector<Column>& Columns() const { return FColumns; }
    int32_t ColumnId(int column) const;
    // The header column sorted by (-1 for none) gets a shade of the list's background.
    void SetSortColumn(int column);
    int SortColumn() const { return FSortColumn; }
    // That shade under the skin's palette: the list's background moved a little towards its
    // text, so the column stands out and its text reads in light and dark skins alike.
    static QColor SortColumnShade(const QPalette& palette);
    // Repaints every cell (display unit, marks).
    void RepaintAll();

  protected:
    // The column's alignment and the sort column's background; nothing for other roles.
    QVariant ColumnData(const QModelIndex& index, int role) const;

  private:
    std::vector<Column> FColumns;
    int FSortColumn = -1;
};

} // namespace qm
