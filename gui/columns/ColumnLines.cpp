#include "gui/columns/ColumnLines.h"

#include "engine/columns/ColumnGroup.h"

#include <algorithm>

namespace qm {

void ColumnLines::Fill(TColumnGroup& group, bool reset) {
    FLines.clear();
    const int visible = reset ? group.DefaultVisibleCount() : group.VisibleCount();
    for (int p = 0; p < group.TotalCount(); ++p) {
        const TColumnItem* column = reset ? group.DefaultColumnAt(p) : group.ColumnAt(p);
        ColumnLine line;
        line.Id = reset ? group.DefaultColumnIdAt(p) : group.ColumnIdAt(p);
        line.Text = column ? column->LongName : QString();
        line.Checked = p < visible || p == 0;
        FLines.push_back(line);
    }
    // A reset also discards the group's pending width changes.
    if (reset) group.ResetPendingWidths();
}

int ColumnLines::CheckedCount() const {
    return static_cast<int>(
        std::count_if(FLines.begin(), FLines.end(), [](const ColumnLine& line) { return line.Checked; }));
}

bool ColumnLines::MoveUp(int index) {
    if (!CanMoveUp(index)) return false;
    std::swap(FLines[static_cast<size_t>(index)], FLines[static_cast<size_t>(index - 1)]);
    return true;
}

bool ColumnLines::MoveDown(int index) {
    if (!CanMoveDown(index)) return false;
    std::swap(FLines[static_cast<size_t>(index)], FLines[static_cast<size_t>(index + 1)]);
    return true;
}

bool ColumnLines::AcceptsDrop(int from, int to) const {
    return from > 0 && from < Count() && to > 0;
}

int ColumnLines::Drop(int from, int to) {
    if (!AcceptsDrop(from, to)) return -1;
    // A drop past the end lands on the last line: with 5 lines, to = 5 gives target 4.
    const int target = std::min(to, Count() - 1);
    const ColumnLine line = FLines[static_cast<size_t>(from)];
    FLines.erase(FLines.begin() + from);
    FLines.insert(FLines.begin() + target, line);
    return target;
}

void ColumnLines::SetChecked(int index, bool checked) {
    if (Valid(index)) FLines[static_cast<size_t>(index)].Checked = checked || index == 0;
}

void ColumnLines::ApplyTo(TColumnGroup& group) const {
    // Checked lines take the first positions and set the visible count, and unchecked ones follow:
    // [A on, B off, C on] gives A, C, B with 2 visible.
    int position = 0;
    for (const ColumnLine& line : FLines)
        if (line.Checked) group.SetColumnAt(position++, line.Id);
    group.SetVisibleCount(position);
    for (const ColumnLine& line : FLines)
        if (!line.Checked) group.SetColumnAt(position++, line.Id);
    group.ApplyPendingWidths();
}

} // namespace qm
