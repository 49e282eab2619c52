/*
 * Builds the four-entry unit submenu and the Display tool button, and keeps the check mark and the
 * button's picture in line with ColumnList->ListUnit. AddMenu has to run before AddButton, since
 * the button opens FMenu. Show and Set index FUnits, so they also rely on AddMenu having run.
 */
#include "gui/tools/compare/CompareUnitControls.h"

#include "core/language/KZRWLang.h"
#include "engine/columns/Column.h"
#include "gui/list/DisplayUnitIcon.h"
#include "gui/tools/compare/CompareListViewForm.h"

#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace qm {

namespace {

constexpr const char* kUnitCaptions[] = {"Bytes", "Kilobytes", "Megabytes", "Gigabytes"};

} // namespace

void TCompareUnitControls::AddMenu(QWidget* owner, QMenu* menu, const std::function<void(int)>& chosen) {
    FMenu = menu->addMenu(Translate(QStringLiteral("&Display Unit")));
    // The group, owned by the window, makes the four checkable actions exclusive.
    auto* group = new QActionGroup(owner);
    for (int unit = 0; unit < 4; ++unit) {
        FUnits[unit] = FMenu->addAction(Translate(QString::fromLatin1(kUnitCaptions[unit])));
        FUnits[unit]->setCheckable(true);
        group->addAction(FUnits[unit]);
        // The unit is captured by value, so each action reports its own index, 0 to 3.
        QObject::connect(FUnits[unit], &QAction::triggered, owner, [chosen, unit] { chosen(unit); });
    }
}

void TCompareUnitControls::AddButton(QToolBar* toolBar, const QString& objectName) {
    FButton = new QToolButton(toolBar);
    FButton->setObjectName(objectName);
    FButton->setText(Translate(QStringLiteral("Display")));
    FButton->setToolTip(Translate(QStringLiteral("Change display unit for size")));
    FButton->setMenu(FMenu);
    FButton->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(FButton);
}

void TCompareUnitControls::Show() const {
    // Without ColumnList the unit is 0 (Bytes). A ListUnit outside 0 to 3 leaves the checks and
    // the picture as they are.
    const int unit = ColumnList ? ColumnList->ListUnit : 0;
    if (unit < 0 || unit >= 4) return;
    FUnits[unit]->setChecked(true);
    ShowDisplayUnitIcon(unit, FButton, FMenu);
}

// The order matters: the unit is stored first, so both SyncDisplayUnit and Show read the new
// value. The list must not be null.
void TCompareUnitControls::Set(int unit, TCompareListViewForm* list) const {
    if (ColumnList) ColumnList->ListUnit = unit;
    list->SyncDisplayUnit();
    Show();
}

} // namespace qm
