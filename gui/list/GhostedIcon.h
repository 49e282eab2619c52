// The faded look of an icon whose item is cut to the clipboard or hidden on disk, shared by
// the list and the exploration tree so both draw such items alike.
#pragma once

#include <QIcon>

namespace qm {

// The icon as the style draws it disabled, in both its closed and open forms; a null icon
// stays null.
QIcon GhostedIcon(const QIcon& icon, int size = 16);

} // namespace qm
