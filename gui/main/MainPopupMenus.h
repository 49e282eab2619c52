// The main window's popup menus, built once from the popup table over the window's own
// actions (the same QActions as the main menu, so enabling and captions are shared). Each
// menu keeps the command numbers of its items, by which a menu merged with the system
// submenu reports the chosen command. The menus are children of the window.
#pragma once

#include "gui/main/MainPopupTable.h"

#include <QObject>

#include <array>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace qm {

class TMainActions;

class TMainPopupMenus : public QObject {
    Q_OBJECT
  public:
    TMainPopupMenus(TMainActions& actions, QWidget* window);

    QMenu* Menu(MainPopupId id) const { return FMenus[static_cast<std::size_t>(id)]; }

    // The command number of action in menu (0 when it has none or is not in it), and the
    // action a number stands for (null when none does).
    int CommandNumber(MainPopupId id, const QAction* action) const;
    QAction* CommandAction(MainPopupId id, int number) const;

  private:
    struct NumberedAction {
        int Number;
        QAction* Action;
    };

    std::array<QMenu*, MainPopupCount> FMenus{};
    std::array<std::vector<NumberedAction>, MainPopupCount> FNumbers;
};

} // namespace qm
