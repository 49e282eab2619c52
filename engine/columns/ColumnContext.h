// What a list hands the column catalogue with every cell besides the row itself: the folder
// relative to which the Level column counts, and the list's own duplicate group numbers. A list
// without groups of its own leaves them null, and the Group column then shows the number the
// last search left on the item. Neither is owned.
#pragma once

namespace qm {

class TDupGroups;
class TItem;

struct TColumnContext {
    // A folder alone converts, so a list without groups passes just its folder.
    TColumnContext(TItem* folder = nullptr, const TDupGroups* groups = nullptr)
        : Folder(folder), Groups(groups) {}

    TItem* Folder;
    const TDupGroups* Groups;
};

} // namespace qm
