/*
 * Supplies the compare list's cells on demand. Each row is a borrowed compare node, and its texts
 * and percent values come from the column catalogue. The first column carries the node's icon, and
 * each cell's text takes the colour of the node's status. Roles not handled here go to the base
 * table model, and sorting reorders the base model's rows in place.
 */
#include "gui/tools/compare/CompareListModel.h"

#include "core/ui/MimeIconProvider.h"
#include "engine/columns/Column.h"
#include "engine/compare/CompareItem2.h"
#include "gui/list/ItemListRoles.h"
#include "gui/tools/compare/CompareViews.h"

#include <QColor>
#include <QIcon>

#include <algorithm>
#include <cmath>

namespace qm {

namespace {

// The percent bars: space used and free of a drive, on either side.
bool IsComparePercentColumn(int32_t id) {
    // Only ids from 200 up whose last two digits are 17 or 18 qualify: 217 and 318 pass, while 117
    // and 219 do not.
    const int32_t sub = id % 100;
    return id >= 200 && (sub == 17 || sub == 18);
}

QVariant NodeIcon(TCompareItem* node) {
    TMimeIconProvider* table = TMimeIconProvider::Installed();
    if (!table) return {};
    if (!node) return table->Icon(table->ProgramIcon());
    // An index of -1 means no icon has been looked up yet, so the node computes it here before the
    // table is asked for it.
    if (node->GetIconIndex() == -1) node->UpdateIcon();
    return table->Icon(node->GetIconIndex());
}

} // namespace

TCompareListModel::TCompareListModel(QObject* parent) : TRowTableModel<TCompareItem>(parent) {}

QVariant TCompareListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    TCompareItem* node = Node(index.row());
    const int32_t id = ColumnId(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return node && ColumnList ? ColumnList->GetText(id, node) : QString();
    case Qt::DecorationRole:
        return index.column() == 0 ? NodeIcon(node) : QVariant();
    case Qt::ForegroundRole: {
        const QColor color = node ? CompareStatusColor(node->GetStatus()) : QColor();
        // An invalid colour gives no value, so the view paints that row in its default colour.
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case kPercentRole:
        if (!node || !ColumnList || !IsComparePercentColumn(id) || !ColumnList->HasPercent(id, node))
            return {};
        // A shrinking share still draws a bar as long as the change.
        return std::fabs(ColumnList->GetPercent(id, node));
    default:
        return ColumnData(index, role);
    }
}

Qt::ItemFlags TCompareListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void TCompareListModel::Sort(TCompareNodeCompare compare) {
    SortRows([compare](std::vector<TCompareItem*>& rows) {
        // The stable sort keeps rows that the comparator calls equal in their previous order; only
        // a negative result puts a before b.
        std::stable_sort(rows.begin(), rows.end(),
                         [compare](TCompareItem* a, TCompareItem* b) { return compare(a, b) < 0; });
    });
}

} // namespace qm
