/*
 * Keeps one list view's column set: an id order, how many leading ids are shown, id-keyed widths
 * with a separately edited pending copy, and a sort code, and writes all of it to and reads it
 * back from a bound header. Positions below the visible count are the shown columns, so showing
 * and moving reorder ids instead of flagging them. Widths are kept apart from the order and found
 * by id, not by position. SetVisibleCount, SetColumnAt, SetWidth and LoadFromArray mark the set
 * modified only when a value really changes. Definitions come from ColumnList on every lookup, so
 * none are found while it is null.
 */
#include "engine/columns/ColumnGroup.h"

#include "core/formatting/DesignPixels.h"
#include "engine/columns/ColumnArrayBytes.h"
#include "engine/columns/ColumnHeader.h"

#include <QByteArray>

#include <algorithm>

namespace qm {
namespace {

// With no catalogue, every id counts as unknown for the lookups below.
const TColumnItem* Definition(int32_t id) {
    return ColumnList ? ColumnList->FindColumn(id) : nullptr;
}

constexpr int kMinHeaderWidth = 0;
constexpr int kMaxHeaderWidth = 800;

// Ends a header update also when building the header fails half-way.
class HeaderUpdate {
  public:
    explicit HeaderUpdate(TColumnHeader& header) : FHeader(header) { FHeader.BeginUpdate(); }
    ~HeaderUpdate() { FHeader.EndUpdate(); }
    HeaderUpdate(const HeaderUpdate&) = delete;
    HeaderUpdate& operator=(const HeaderUpdate&) = delete;

  private:
    TColumnHeader& FHeader;
};

} // namespace

// Widths start at the catalogue's design width scaled by DesignPixels, and the pending list gets
// the same entries; an id listed twice gets two width entries.
TColumnGroup::TColumnGroup(TColumnHeader* tree, const QString& name, const std::vector<int32_t>& defaultIds,
                           int32_t visibleCount)
    : Name(name), FTree(tree) {
    for (int32_t id : defaultIds) {
        const TColumnItem* column = Definition(id);
        FDefaultIds.push_back(column ? id : -1);
        if (column) {
            FWidths.push_back({id, DesignPixels(column->Width)});
            FPendingWidths.push_back({id, DesignPixels(column->Width)});
        }
    }
    FIds = FDefaultIds;
    // Example: with 5 ids, a visible count of 7 or -1 shows all 5.
    FVisibleCount = visibleCount < 0 || visibleCount > TotalCount() ? TotalCount() : visibleCount;
    FDefaultVisibleCount = FVisibleCount;
    // Ascending on the first id; with no ids the code is 0, and a first id of -1 gives -2.
    SortKey = FIds.empty() ? 0 : 2 * FIds.front();
}

void TColumnGroup::SetVisibleCount(int32_t count) {
    if (count < 0 || count > TotalCount()) count = TotalCount();
    if (count != FVisibleCount) {
        FVisibleCount = count;
        FModified = true;
    }
}

int32_t TColumnGroup::ColumnIdAt(int position) const {
    return position >= 0 && position < TotalCount() ? FIds[static_cast<size_t>(position)] : -1;
}

const TColumnItem* TColumnGroup::ColumnAt(int position) const {
    return position >= 0 && position < TotalCount() ? Definition(ColumnIdAt(position)) : nullptr;
}

int32_t TColumnGroup::DefaultColumnIdAt(int position) const {
    return position >= 0 && position < TotalCount() ? FDefaultIds[static_cast<size_t>(position)] : -1;
}

const TColumnItem* TColumnGroup::DefaultColumnAt(int position) const {
    return position >= 0 && position < TotalCount() ? Definition(DefaultColumnIdAt(position)) : nullptr;
}

// The slot is left unchanged for an id the catalogue does not know, -1 included; other positions
// are not checked for the same id.
void TColumnGroup::SetColumnAt(int position, int32_t id) {
    if (position < 0 || position >= TotalCount() || !Definition(id)) return;
    int32_t& slot = FIds[static_cast<size_t>(position)];
    if (slot != id) {
        slot = id;
        FModified = true;
    }
}

// Searches from the end, so of two entries for one id the later one is read and written.
int TColumnGroup::FindSize(const std::vector<TColumnSize>& sizes, int32_t id) {
    for (int i = static_cast<int>(sizes.size()) - 1; i >= 0; --i)
        if (sizes[static_cast<size_t>(i)].Id == id) return i;
    return -1;
}

int32_t TColumnGroup::Width(int32_t id) const {
    const int index = FindSize(FWidths, id);
    return index < 0 ? -1 : FWidths[static_cast<size_t>(index)].Width;
}

// Only an id that already has a width entry takes a width; any other id is ignored.
void TColumnGroup::SetWidth(int32_t id, int32_t width) {
    const int index = FindSize(FWidths, id);
    if (index < 0) return;
    int32_t& slot = FWidths[static_cast<size_t>(index)].Width;
    if (slot != width) {
        slot = width;
        FModified = true;
    }
}

int32_t TColumnGroup::GetPendingWidth(int32_t id) const {
    const int index = FindSize(FPendingWidths, id);
    return index < 0 ? -1 : FPendingWidths[static_cast<size_t>(index)].Width;
}

void TColumnGroup::SetPendingWidth(int32_t id, int32_t width) {
    const int index = FindSize(FPendingWidths, id);
    if (index >= 0) FPendingWidths[static_cast<size_t>(index)].Width = width;
}

// Both lists were filled together in the constructor, so each current width finds its pending
// entry.
void TColumnGroup::CopyWidthsToPending() {
    for (const TColumnSize& size : FWidths)
        SetPendingWidth(size.Id, size.Width);
}

// Walking backwards means that, for an id with two pending entries, the first one is written last
// and stays.
void TColumnGroup::ApplyPendingWidths() {
    for (auto it = FPendingWidths.rbegin(); it != FPendingWidths.rend(); ++it)
        SetWidth(it->Id, it->Width);
}

// Back to the scaled design widths, or -1 for an id the catalogue no longer knows.
void TColumnGroup::ResetPendingWidths() {
    for (TColumnSize& size : FPendingWidths) {
        const TColumnItem* column = Definition(size.Id);
        size.Width = column ? DesignPixels(column->Width) : -1;
    }
}

bool TColumnGroup::IsVisible(int32_t id) const {
    const int index = IndexOf(id);
    return index >= 0 && index < FVisibleCount;
}

int TColumnGroup::IndexOf(int32_t id) const {
    const auto it = std::find(FIds.begin(), FIds.end(), id);
    return it == FIds.end() ? -1 : static_cast<int>(it - FIds.begin());
}

// Swaps the id with the first hidden position and grows the count, so it becomes the last shown
// column. Example: A B | C D with count 2, showing D gives A B D | C with count 3. Shown and
// unknown ids are left alone.
void TColumnGroup::ShowColumn(int32_t id) {
    const int index = IndexOf(id);
    if (index < 0 || index < FVisibleCount) return;
    std::swap(FIds[static_cast<size_t>(index)], FIds[static_cast<size_t>(FVisibleCount)]);
    ++FVisibleCount;
}

// After showing, the id is swapped step by step to the clamped position, shifting the ids in
// between; the visible count stays as ShowColumn left it. Example: A B C all shown, moving C to 0
// gives C A B.
void TColumnGroup::MoveColumn(int32_t id, int position) {
    if (IndexOf(id) < 0) return;
    ShowColumn(id);
    position = std::clamp(position, 0, TotalCount() - 1);
    for (int index = IndexOf(id); index > position; --index)
        std::swap(FIds[static_cast<size_t>(index)], FIds[static_cast<size_t>(index - 1)]);
    for (int index = IndexOf(id); index < position; ++index)
        std::swap(FIds[static_cast<size_t>(index)], FIds[static_cast<size_t>(index + 1)]);
}

// Example: ids 4 and 9, 1 shown, widths 120 and 80, give 2, 1, 4, 120, 9, 80; an id without width
// entry stores -1.
std::vector<int32_t> TColumnGroup::SaveToArray() const {
    std::vector<int32_t> values{TotalCount(), FVisibleCount};
    for (int32_t id : FIds) {
        values.push_back(id);
        values.push_back(Width(id));
    }
    return values;
}

// Needs 2 + 2·n values; the stored ids and the set's own are compared as sorted copies, so any
// order of exactly the same ids passes, repeats and -1 entries included.
bool TColumnGroup::IsStoredOrder(const std::vector<int32_t>& values) const {
    const size_t total = FIds.size();
    if (values.size() != 2 * total + 2 || values[0] != TotalCount()) return false;
    if (values[1] < 0 || values[1] > TotalCount()) return false;
    std::vector<int32_t> stored;
    for (size_t k = 0; k < total; ++k)
        stored.push_back(values[2 + 2 * k]);
    std::vector<int32_t> own = FIds;
    std::sort(stored.begin(), stored.end());
    std::sort(own.begin(), own.end());
    return stored == own;
}

// The whole array is checked first, so a rejected one changes nothing.
bool TColumnGroup::LoadFromArray(const std::vector<int32_t>& values) {
    if (!IsStoredOrder(values)) return false;
    SetVisibleCount(values[1]);
    for (size_t k = 0; k < FIds.size(); ++k) {
        const int32_t id = values[2 + 2 * k];
        // Written whole: ids the catalogue no longer knows (-1) take their stored place too,
        // so the order stays a permutation of the set's ids.
        if (FIds[k] != id) {
            FIds[k] = id;
            FModified = true;
        }
        // A negative stored width, such as the -1 saved for an id without width entry, keeps the
        // current width.
        if (values[3 + 2 * k] >= 0) SetWidth(id, values[3 + 2 * k]);
    }
    return true;
}

bool TColumnGroup::LoadFromBytes(const QByteArray& bytes) {
    if (bytes.size() <= 7) return false;
    return LoadFromArray(ColumnArrayFromBytes(bytes));
}

QByteArray TColumnGroup::SaveToBytes() const {
    return ColumnArrayToBytes(SaveToArray());
}

// Without a bound header nothing is added.
void TColumnGroup::AddHeaderColumn(const TColumnItem& column, int32_t width) {
    if (!FTree) return;
    FTree->AddColumn(column.Caption, kMinHeaderWidth, kMaxHeaderWidth, width, column.Alignment, column.Id);
}

void TColumnGroup::UpdateTree() {
    if (FTree) ApplyToTree();
}

void TColumnGroup::UpdateFromTree() {
    if (FTree) ReadFromTree();
}

// Rebuilds the header inside one update: only shown positions whose ids the catalogue knows become
// header columns, so header index and set position can differ. The sort column is the first header
// column whose id is SortKey / 2, and an odd key sorts descending. Example: SortKey 7 sorts id 3
// descending.
void TColumnGroup::ApplyToTree() {
    HeaderUpdate update(*FTree);
    FTree->ClearColumns();
    FTree->SetSortColumn(-1);
    int sortColumn = -1;
    int added = 0;
    for (int p = 0; p < FVisibleCount; ++p) {
        const TColumnItem* column = ColumnAt(p);
        if (!column) continue; // an id the catalogue does not know has no header column
        AddHeaderColumn(*column, WidthAt(p));
        // Counts header columns, not positions, because skipped unknown ids shift the header
        // indices.
        if (column->Id == SortKey / 2 && sortColumn < 0) sortColumn = added;
        ++added;
    }
    if (sortColumn >= 0) {
        FTree->SetSortColumn(sortColumn);
        FTree->SetSortDescending(SortKey % 2 != 0);
    } else {
        // When the sort id is not shown, the code falls back to ascending on position 0's id,
        // giving -2 when that id is -1 or the set is empty.
        SortKey = 2 * ColumnIdAt(0);
        FTree->SetSortColumn(0);
        FTree->SetSortDescending(false);
    }
}

// From the last header column down, each column's width goes to its id and its id is written at
// the position the user dragged it to; the header column at index 0 keeps its place. The header is
// then rebuilt from the new order.
void TColumnGroup::ReadFromTree() {
    for (int index = FTree->ColumnCount() - 1; index >= 0; --index) {
        SetWidth(FTree->ColumnTag(index), FTree->ColumnWidth(index));
        if (index > 0) SetColumnAt(FTree->ColumnPosition(index), FTree->ColumnTag(index));
    }
    UpdateTree();
}

} // namespace qm
