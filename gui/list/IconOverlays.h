// Marks drawn over an item's icon, shared by the list and the exploration tree so both show
// such items alike: a folder that could not be read, and a symbolic link.
#pragma once

#include <QIcon>
#include <QVariant>

namespace qm {

class TItem;

enum class IconOverlay {
    None,
    Unreadable, // a red "no entry" sign: the folder shows empty whatever it holds
    Link,       // a small arrow: the item is a symbolic link
};

// The mark an item's icon carries.
IconOverlay OverlayOf(const TItem* item);

// The tool tip of an item's row: the system's reason for a folder that could not be read,
// nothing (an invalid variant) for every other item.
QVariant UnreadableTip(const TItem* item);

// The icon with the mark drawn in a corner, in both its closed and open forms; a null icon
// and IconOverlay::None leave the icon as it is.
QIcon OverlaidIcon(const QIcon& icon, IconOverlay overlay, int size = 16);

} // namespace qm
