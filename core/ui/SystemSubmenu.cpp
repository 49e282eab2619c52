/*
 * Shows the caller's popup menu with a "System" submenu of three desktop commands added after a
 * separator. Afterwards it takes both out again, so the same menu can be shown later without them.
 */
#include "core/ui/SystemSubmenu.h"

#include "core/language/KZRWLang.h"

#include <QMenu>

namespace qm {

void ExecWithSystemSubmenu(QMenu& menu, const QPoint& globalPoint, const SystemSubmenuCommands& commands) {
    QAction* separator = menu.addSeparator();
    QMenu system(Translate(QStringLiteral("System")), &menu);
    system.setObjectName(QStringLiteral("SystemMenu"));
    system.addAction(Translate(QStringLiteral("&Open")), commands.Open);
    system.addAction(Translate(QStringLiteral("Show in &File Manager")), commands.ShowInFileManager);
    system.addAction(Translate(QStringLiteral("P&roperties")), commands.Properties);
    QAction* submenu = menu.addMenu(&system);
    menu.exec(globalPoint);
    // Taken out before `system` goes out of scope at return, so the menu keeps no action of the
    // destroyed submenu.
    menu.removeAction(submenu);
    menu.removeAction(separator);
    delete separator;
}

} // namespace qm
