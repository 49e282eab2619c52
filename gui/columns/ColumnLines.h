// The working copy of a column set that the columns page edits: one line per column in the
// set's order, each with the column's long name and a check mark for "shown". The first line is
// the view's fixed first column: it stays checked and in place. Nothing reaches the set until
// ApplyTo writes the lines back.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace qm {

class TColumnGroup;

struct ColumnLine {
    int32_t Id = -1;
    QString Text;
    bool Checked = false;
};

class ColumnLines {
  public:
    // The set's current order and visible count, or with `reset` its default order and default
    // visible count (and then the set's pending widths go back to the catalogue defaults).
    void Fill(TColumnGroup& group, bool reset);

    int Count() const { return static_cast<int>(FLines.size()); }
    const ColumnLine& Line(int index) const { return FLines[static_cast<size_t>(index)]; }
    int CheckedCount() const;

    bool CanMoveUp(int index) const { return index > 1 && index < Count(); }
    bool CanMoveDown(int index) const { return index > 0 && index < Count() - 1; }
    // Swap the line with its neighbour; false (and nothing moves) when not allowed.
    bool MoveUp(int index);
    bool MoveDown(int index);

    // A dragged line: `to` is the line under the drop point, Count() or more past the end
    // (which means the last line). Neither the dragged line nor the target may be the first.
    bool AcceptsDrop(int from, int to) const;
    // Moves the line `from` to the target of AcceptsDrop and returns where it landed, or -1.
    int Drop(int from, int to);

    // The first line ignores an uncheck.
    void SetChecked(int index, bool checked);

    // Checked lines first (in list order) with the visible count set to their number, then
    // the unchecked ones, then the pending widths. The set's modified flag tells whether
    // anything changed.
    void ApplyTo(TColumnGroup& group) const;

  private:
    bool Valid(int index) const { return index >= 0 && index < Count(); }

    std::vector<ColumnLine> FLines;
};

} // namespace qm
