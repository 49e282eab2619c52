// The "System" submenu that stands in for the desktop's own context menu of files: open with
// the desktop's program, show in the file manager, the file manager's properties. A window
// adds it under its own popup menu for the files it acts on.
#pragma once

#include <QPoint>

#include <functional>

class QMenu;

namespace qm {

struct SystemSubmenuCommands {
    std::function<void()> Open;
    std::function<void()> ShowInFileManager;
    std::function<void()> Properties;
};

// Shows the menu at the point with the submenu after a separator; the submenu is taken away
// again once the menu closed.
void ExecWithSystemSubmenu(QMenu& menu, const QPoint& globalPoint, const SystemSubmenuCommands& commands);

} // namespace qm
