/*
 * Turns the action table into QActions attached to the window and builds the menu bar from the
 * menu tables. The constructor makes one action per row, stores it in FActions at its id's
 * position, and relays each trigger as Triggered(id). BuildMenuBar and FillMenu place those same
 * actions into menus, so a menu entry and its shortcut share one object. Every action starts
 * disabled; Apply must run to enable any of them, and again whenever the selection changes.
 */
#include "gui/main/MainActions.h"

#include "core/language/KZRWLang.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace qm {

TMainActions::TMainActions(QWidget* window) : QObject(window), FWindow(window) {
    FUnitGroup = new QActionGroup(this);
    FUnitGroup->setExclusive(true);
    for (const MainActionSpec& spec : MainActionTable()) {
        auto* action = new QAction(Tr(spec.Caption), window);
        action->setObjectName(QString::fromLatin1(spec.Name));
        // An empty Shortcut string starts with its terminator, so a row without a key gets no
        // shortcut at all.
        if (*spec.Shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(spec.Shortcut)));
        action->setCheckable(spec.Checkable);
        action->setEnabled(false); // until the first Apply
        window->addAction(action);
        const MainActionId id = spec.Id;
        // The lambda copies id, so each action reports its own command rather than whatever the
        // loop reaches later.
        connect(action, &QAction::triggered, this, [this, id] { emit Triggered(id); });
        FActions[static_cast<std::size_t>(id)] = action;
    }
    // The group is exclusive, so checking one unit unchecks the other three; Unit1 (Bytes) starts
    // checked.
    for (MainActionId id : UnitActions())
        FUnitGroup->addAction(Get(id));
    Get(MainActionId::Unit1)->setChecked(true);
    Get(MainActionId::Compare)->setStatusTip(Tr("Compare two .qmf files for changes"));
}

void TMainActions::BuildMenuBar(QMenuBar* menuBar) {
    for (const MainMenuSpec& spec : MainMenus()) {
        QMenu* menu = menuBar->addMenu(Tr(spec.Caption));
        menu->setObjectName(QString::fromLatin1(spec.Name));
        FillMenu(menu, spec);
    }
}

void TMainActions::FillMenu(QMenu* menu, const MainMenuSpec& spec) {
    for (const MainMenuEntry& entry : spec.Entries) {
        switch (entry.EntryKind) {
        case MainMenuEntry::Action:
            menu->addAction(Get(entry.Id));
            break;
        case MainMenuEntry::Separator:
            menu->addSeparator();
            break;
        // The submenu receives the same four actions that sit in FUnitGroup, so choosing one there
        // keeps a single check.
        case MainMenuEntry::UnitSubmenu: {
            QMenu* units = menu->addMenu(Tr("&Display Unit"));
            units->setObjectName(QStringLiteral("DisplayUnit1"));
            for (MainActionId id : UnitActions())
                units->addAction(Get(id));
            break;
        }
        }
    }
}

// Searches the window's descendants by object name; a name with no matching menu yields nullptr.
QMenu* TMainActions::Menu(const char* name) const {
    return FWindow->findChild<QMenu*>(QString::fromLatin1(name));
}

// state.Enabled is read by id value for all MainActionCount actions. Only Refresh, Open, Delete
// and New change caption here, and only Auto has its check set.
void TMainActions::Apply(const MainActionState& state) {
    for (std::size_t i = 0; i < MainActionCount; ++i)
        FActions[i]->setEnabled(state.Enabled[i]);
    Get(MainActionId::Refresh)->setText(Translate(state.RefreshCaption));
    Get(MainActionId::Open)->setText(Translate(state.OpenCaption));
    Get(MainActionId::Delete)->setText(Translate(state.DeleteCaption));
    Get(MainActionId::New)->setText(Translate(state.NewCaption));
    Get(MainActionId::Auto)->setChecked(state.AutoExploreChecked);
}

} // namespace qm
