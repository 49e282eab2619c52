/*
 * Supplies the column half of a Qt table model. It owns the header columns and answers the column
 * count, header captions and alignment. For cells it answers only the alignment and the sort
 * column's background, through ColumnData for a subclass to call. SetColumns resets the whole
 * model, while SetSortColumn and RepaintAll repaint through one dataChanged over every cell.
 */
#include "gui/list/ColumnTableModel.h"

#include "engine/columns/Column.h"

#include <QGuiApplication>

namespace qm {

namespace {

// Any value other than the right and centre constants, out-of-range values included, falls back to
// left, and every column is centred vertically.
Qt::Alignment ColumnAlignment(uint8_t alignment) {
    const Qt::Alignment horizontal = alignment == kAlignRight    ? Qt::AlignRight
                                     : alignment == kAlignCenter ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
    return horizontal | Qt::AlignVCenter;
}

} // namespace

int TColumnTableModel::columnCount(const QModelIndex& parent) const {
    // A table has no children, so a valid parent gets 0, as Qt's model rules require.
    return parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

int32_t TColumnTableModel::ColumnId(int column) const {
    // Out of range, -1 included, gives -1, the same as a Column's default id.
    return column >= 0 && column < static_cast<int>(FColumns.size())
               ? FColumns[static_cast<size_t>(column)].id
               : -1;
}

QVariant TColumnTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and out-of-range sections answer nothing, so the view draws its own
    // defaults.
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(FColumns.size()))
        return {};
    const Column& column = FColumns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) return column.caption;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(ColumnAlignment(column.alignment));
    return {};
}

QVariant TColumnTableModel::ColumnData(const QModelIndex& index, int role) const {
    if (index.column() < 0 || index.column() >= static_cast<int>(FColumns.size())) return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(ColumnAlignment(FColumns[static_cast<size_t>(index.column())].alignment));
    // An FSortColumn of -1 matches no column. The application palette is read on each call, so a
    // skin change shows at the next repaint.
    if (role == Qt::BackgroundRole && index.column() == FSortColumn)
        return SortColumnShade(QGuiApplication::palette());
    return {};
}

// Integer division truncates towards zero. White 255 under black 0 gives 255 + (-255)/24 = 245,
// and a dark base of 30 under text of 220 gives 30 + 190/24 = 37.
QColor TColumnTableModel::SortColumnShade(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    // One part in 24: on white under black text, the faint grey lists have always shown.
    const auto towards = [](int from, int to) { return from + (to - from) / 24; };
    return QColor(towards(base.red(), text.red()), towards(base.green(), text.green()),
                  towards(base.blue(), text.blue()));
}

void TColumnTableModel::SetColumns(std::vector<Column> columns) {
    // The reset tells views to drop every index and re-read the column count and headers.
    beginResetModel();
    FColumns = std::move(columns);
    endResetModel();
}

void TColumnTableModel::SetSortColumn(int column) {
    // The value is not checked against the columns, and one outside them shades nothing. The whole
    // table repaints, so the old sort column loses its shade too.
    FSortColumn = column;
    RepaintAll();
}

void TColumnTableModel::RepaintAll() {
    const int rows = rowCount();
    // rowCount comes from the subclass. Nothing is emitted for an empty table, where index(rows -
    // 1, ...) would be invalid.
    if (rows > 0 && !FColumns.empty()) emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

} // namespace qm
