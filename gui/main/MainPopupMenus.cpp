/*
 * Builds each popup menu from the popup table rows. For each row it creates a QMenu parented to
 * the window and adds the shared actions and separators in order. It records every non-zero
 * command number together with its action, and sets a default action when the row names one.
 * CommandNumber and CommandAction then search that per-menu list linearly, one in each direction.
 */
#include "gui/main/MainPopupMenus.h"

#include "gui/main/MainActions.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace qm {

TMainPopupMenus::TMainPopupMenus(TMainActions& actions, QWidget* window) : QObject(window) {
    for (const PopupMenuSpec& spec : MainPopupTable()) {
        const auto index = static_cast<std::size_t>(spec.Id);
        auto* menu = new QMenu(window);
        menu->setObjectName(QString::fromLatin1(spec.Name));
        for (const PopupMenuEntry& entry : spec.Entries) {
            if (entry.IsSeparator()) {
                menu->addSeparator();
                continue;
            }
            QAction* action = actions.Get(entry.Id);
            menu->addAction(action);
            // Entries numbered 0 are not recorded, so CommandNumber returns 0 for them and
            // CommandAction(id, 0) finds nothing.
            if (entry.Number != 0) FNumbers[index].push_back({entry.Number, action});
        }
        if (spec.Default != MainActionId::Count) menu->setDefaultAction(actions.Get(spec.Default));
        FMenus[index] = menu;
    }
}

int TMainPopupMenus::CommandNumber(MainPopupId id, const QAction* action) const {
    for (const NumberedAction& numbered : FNumbers[static_cast<std::size_t>(id)])
        if (numbered.Action == action) return numbered.Number;
    return 0;
}

QAction* TMainPopupMenus::CommandAction(MainPopupId id, int number) const {
    for (const NumberedAction& numbered : FNumbers[static_cast<std::size_t>(id)])
        if (numbered.Number == number) return numbered.Action;
    return nullptr;
}

} // namespace qm
