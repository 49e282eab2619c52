// The picture of a size unit that the Display buttons and the "Display Unit" menus show, so
// the unit in force can be read off the tool bar: the unit's short name on a small tag.
#pragma once

#include <QIcon>

class QMenu;
class QToolButton;

namespace qm {

// 0 bytes, 1 KB, 2 MB, 3 GB; a null icon for any other unit.
QIcon DisplayUnitIcon(int unit);
// Shows the unit's picture on the Display button and on the menu item of its submenu; either
// may be null.
void ShowDisplayUnitIcon(int unit, QToolButton* button, QMenu* menu);

} // namespace qm
