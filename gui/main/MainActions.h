// The QActions of the main window, created once from the action table and owned by the
// window; the main menu bar is built from the same table, and Apply sets every action's
// enabled state and varying caption from one UpdateActions result.
#pragma once

#include "gui/main/ActionEnabling.h"
#include "gui/main/MainActionTable.h"

#include <QObject>

#include <array>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QWidget;

namespace qm {

class TMainActions : public QObject {
    Q_OBJECT
  public:
    // The actions are children of window, so their shortcuts work wherever it has focus.
    explicit TMainActions(QWidget* window);

    QAction* Get(MainActionId id) const { return FActions[static_cast<std::size_t>(id)]; }

    // Fills menuBar with the main menus; returns the menu whose object name is given.
    void BuildMenuBar(QMenuBar* menuBar);
    QMenu* Menu(const char* name) const;

    void Apply(const MainActionState& state);

  signals:
    // An enabled command was chosen; the window runs it.
    void Triggered(MainActionId id);

  private:
    void FillMenu(QMenu* menu, const MainMenuSpec& spec);

    std::array<QAction*, MainActionCount> FActions{};
    QActionGroup* FUnitGroup = nullptr;
    QWidget* FWindow;
};

} // namespace qm
