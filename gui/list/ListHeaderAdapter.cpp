/*
 * Collects the column set's layout in a pending list and hands it to the model and header in one
 * Apply. BeginUpdate and EndUpdate calls nest, and Apply runs only when the outermost update ends
 * with changes pending. Outside an update, each change applies at once. Apply replaces the model's
 * columns, restores the section order, sets clamped widths and redraws the sort indicator. Widths
 * and positions are later read back from the header itself.
 */
#include "gui/list/ListHeaderAdapter.h"

#include <QHeaderView>

#include <algorithm>

namespace qm {

void TListHeaderAdapter::EndUpdate() {
    // The counter never drops below zero, even with an extra EndUpdate.
    if (FUpdates > 0) --FUpdates;
    if (FUpdates == 0 && FChanged) Apply();
}

void TListHeaderAdapter::ClearColumns() {
    FPending.clear();
    // Old header indices no longer apply, so the sort column is cleared.
    FSortColumn = -1;
    FChanged = true;
    if (FUpdates == 0) Apply();
}

void TListHeaderAdapter::AddColumn(const QString& caption, int minWidth, int maxWidth, int width,
                                   uint8_t alignment, int32_t tag) {
    FPending.push_back({{caption, alignment, tag}, minWidth, maxWidth, width});
    FChanged = true;
    if (FUpdates == 0) Apply();
}

// The model takes the new columns at once (one reset); the header then gets the widths.
void TListHeaderAdapter::Apply() {
    FChanged = false;
    std::vector<TColumnTableModel::Column> columns;
    for (const Pending& pending : FPending)
        columns.push_back(pending.column);
    FSetColumns(std::move(columns));
    for (int i = 0; i < FHeader->count(); ++i) {
        // Sections keep the order of the set: a fresh layout undoes earlier drags.
        const int visual = FHeader->visualIndex(i);
        if (visual != i) FHeader->moveSection(visual, i);
    }
    for (size_t i = 0; i < FPending.size(); ++i) {
        const Pending& pending = FPending[i];
        // A width of zero or less becomes 100, then the minimum and the maximum are applied, in
        // that order. Width 0, min 150, max 120 gives 100, then 150, then 120: the maximum wins.
        int width = pending.width > 0 ? pending.width : 100;
        if (pending.minWidth > 0) width = std::max(width, pending.minWidth);
        if (pending.maxWidth > 0) width = std::min(width, pending.maxWidth);
        FHeader->resizeSection(static_cast<int>(i), width);
    }
    ShowSortIndicator();
}

void TListHeaderAdapter::SetSortColumn(int index) {
    FSortColumn = index;
    ShowSortIndicator();
}

void TListHeaderAdapter::SetSortDescending(bool descending) {
    FDescending = descending;
    ShowSortIndicator();
}

void TListHeaderAdapter::ShowSortIndicator() {
    // A sort column of -1 hides the indicator.
    FHeader->setSortIndicatorShown(FSortColumn >= 0);
    FHeader->setSortIndicator(FSortColumn, FDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

int32_t TListHeaderAdapter::ColumnTag(int index) const {
    return index >= 0 && index < ColumnCount() ? FPending[static_cast<size_t>(index)].column.id : -1;
}

int TListHeaderAdapter::ColumnWidth(int index) const {
    return index >= 0 && index < FHeader->count() ? FHeader->sectionSize(index) : 0;
}

int TListHeaderAdapter::ColumnPosition(int index) const {
    // An index outside the header is returned as it is.
    return index >= 0 && index < FHeader->count() ? FHeader->visualIndex(index) : index;
}

} // namespace qm
