// What a column set needs of the header of the list it is bound to. The list window's
// header adapter implements it; the set builds the header from its columns and reads the
// user's drags and resizes back. Columns are addressed by their index in the header.
#pragma once

#include <QString>

#include <cstdint>

namespace qm {

class TColumnHeader {
  public:
    virtual ~TColumnHeader() = default;

    // Nested updates: the header repaints once, after the outermost EndUpdate.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void ClearColumns() = 0;
    // Appends a column; the tag is the column id.
    virtual void AddColumn(const QString& caption, int minWidth, int maxWidth, int width, uint8_t alignment,
                           int32_t tag) = 0;
    // The sort column by header index, -1 for none.
    virtual void SetSortColumn(int index) = 0;
    virtual void SetSortDescending(bool descending) = 0;

    virtual int ColumnCount() const = 0;
    virtual int32_t ColumnTag(int index) const = 0;
    virtual int ColumnWidth(int index) const = 0;
    // Where the user dragged the column to (0 = leftmost).
    virtual int ColumnPosition(int index) const = 0;
};

} // namespace qm
