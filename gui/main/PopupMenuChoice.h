// Which popup menu the main window shows for a tree node or for the list's selection, and
// whether it is merged into the system submenu. Decided from the item alone, so the tables
// are tested without a window.
#pragma once

#include "gui/main/MainPopupTable.h"

namespace qm {

class TItem;

struct PopupChoice {
    bool Shown = false; // false: no menu at all
    MainPopupId Menu = MainPopupId::Folder;
    bool UseShellMenu = false; // merged with the system submenu
    bool operator==(const PopupChoice&) const = default;
};

// The menu for a right-clicked tree node holding item; null (a placeholder node) shows none.
PopupChoice TreeNodePopup(const TItem* item);

// The menu for the list's right-clicked row item (null: the placeholder row) when
// selectedCount rows are selected.
PopupChoice ListRowPopup(const TItem* item, int selectedCount);

} // namespace qm
