/*
 * Walks a menu's actions once. It hides separators with no visible entry before them. It holds
 * back the first separator after a visible entry until another visible entry follows, and hides
 * any separators between.
 */
#include "core/ui/MenuSeparators.h"

#include <QAction>
#include <QMenu>

namespace qm {

void HideSpareSeparators(QMenu& menu) {
    QAction* pending = nullptr; // a separator after the last visible entry
    bool entryBefore = false;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            if (!entryBefore || pending)
                action->setVisible(false);
            else
                pending = action;
            continue;
        }
        if (!action->isVisible()) continue;
        entryBefore = true;
        if (pending) pending->setVisible(true);
        pending = nullptr;
    }
    if (pending) pending->setVisible(false);
}

} // namespace qm
