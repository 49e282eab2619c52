// The size unit controls of the compare window and the compare lister: the "Display Unit"
// submenu, the tool bar's Display button that opens it, and the switch of the program's list
// unit they make. The actions and the button belong to the window they are added to.
#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace qm {

class TCompareListViewForm;

class TCompareUnitControls {
  public:
    // Adds the submenu to the menu; choosing a unit calls chosen with it, within the owner.
    void AddMenu(QWidget* owner, QMenu* menu, const std::function<void(int)>& chosen);
    // Adds the Display button, which opens the submenu, to the tool bar.
    void AddButton(QToolBar* toolBar, const QString& objectName);
    QToolButton* Button() const { return FButton; }

    // Checks the unit in force and shows its picture.
    void Show() const;
    // Makes the unit the list unit, lets the list notice the change and shows the unit; the
    // window then repaints what shows sizes.
    void Set(int unit, TCompareListViewForm* list) const;

  private:
    QMenu* FMenu = nullptr;
    QAction* FUnits[4] = {};
    QToolButton* FButton = nullptr;
};

} // namespace qm
