// A column set: the ordered choice of catalogue columns of one list view (which it offers, in
// which order, how many are shown, how wide each is, the sort code) and its stored form. A set
// may be bound to a list header (not owned), which it then builds and reads back.
#pragma once

#include "engine/columns/Column.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace qm {

class TColumnHeader;

class TColumnGroup {
  public:
    // Ids the catalogue does not know are kept as -1 and get no width. A visible count
    // outside 0 .. number of ids shows them all. The sort code starts ascending on the
    // first column.
    TColumnGroup(TColumnHeader* tree, const QString& name, const std::vector<int32_t>& defaultIds,
                 int32_t visibleCount);

    int32_t TotalCount() const { return static_cast<int32_t>(FIds.size()); }
    int32_t VisibleCount() const { return FVisibleCount; }
    int32_t DefaultVisibleCount() const { return FDefaultVisibleCount; }
    // Out of range means all columns.
    void SetVisibleCount(int32_t count);

    // -1 / null outside 0 .. TotalCount - 1.
    int32_t ColumnIdAt(int position) const;
    const TColumnItem* ColumnAt(int position) const;
    int32_t DefaultColumnIdAt(int position) const;
    const TColumnItem* DefaultColumnAt(int position) const;
    // Stores a catalogue id at a position; callers rewrite every position.
    void SetColumnAt(int position, int32_t id);

    // -1 for an id without width entry.
    int32_t Width(int32_t id) const;
    int32_t WidthAt(int position) const { return Width(ColumnIdAt(position)); }
    void SetWidth(int32_t id, int32_t width);
    int32_t GetPendingWidth(int32_t id) const;
    void SetPendingWidth(int32_t id, int32_t width);
    void CopyWidthsToPending();
    void ApplyPendingWidths();
    void ResetPendingWidths();

    bool IsModified() const { return FModified; }
    void ClearModified() { FModified = false; }
    bool IsVisible(int32_t id) const;
    int IndexOf(int32_t id) const;
    void ShowColumn(int32_t id);
    void MoveColumn(int32_t id, int position);

    // TotalCount, VisibleCount, then (id, width) per position of the current order.
    std::vector<int32_t> SaveToArray() const;
    // Applied only when the array is a whole stored form of this set: the right length and
    // total, a visible count in range and ids that are a permutation of this set's ids.
    // Anything else (another version's columns, a damaged settings value) is ignored whole.
    bool LoadFromArray(const std::vector<int32_t>& values);
    // The same from the bytes of a stored binary value (4 bytes per little-endian integer);
    // fewer than 8 bytes are not read at all.
    bool LoadFromBytes(const QByteArray& bytes);
    QByteArray SaveToBytes() const;

    void UpdateTree();
    void UpdateFromTree();
    void SetTree(TColumnHeader* tree) { FTree = tree; }
    TColumnHeader* Tree() const { return FTree; }

    QString Name;
    // Column id x 2, plus 1 for descending.
    int32_t SortKey = 0;

  private:
    static int FindSize(const std::vector<TColumnSize>& sizes, int32_t id);
    void AddHeaderColumn(const TColumnItem& column, int32_t width);
    void ApplyToTree();
    void ReadFromTree();
    bool IsStoredOrder(const std::vector<int32_t>& values) const;

    std::vector<int32_t> FDefaultIds;
    std::vector<int32_t> FIds;
    int32_t FDefaultVisibleCount = 0;
    int32_t FVisibleCount = 0;
    std::vector<TColumnSize> FWidths;
    std::vector<TColumnSize> FPendingWidths;
    bool FModified = false;
    TColumnHeader* FTree = nullptr;
};

} // namespace qm
