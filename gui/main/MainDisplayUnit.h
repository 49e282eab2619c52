// The size unit of the main window's lists: which of the catalogue's units ("ListUnit" for
// folder lists, "DriveUnit" for the drive list) the unit commands change and show, and which
// command is checked. Window-free, so the window only puts the answers on its actions.
#pragma once

#include "gui/main/MainActionTable.h"

namespace qm {

class TItem;
class TColumnList;

// The unit a command sets: 1, 2 or 3 for Kilobytes, Megabytes and Gigabytes; 0 for Bytes and
// for any other command.
int UnitOfCommand(MainActionId command);

// Whether the unit commands act on the drive unit: the selected tree node holds the computer
// node (the drive list is shown).
bool UnitTargetIsDrive(const TItem* selectedNodeItem);

// Sets the target unit to the command's unit; answers whether the list unit was the target
// (what the window then shows, before refreshing the list).
bool ApplyUnitCommand(TColumnList& columns, const TItem* selectedNodeItem, MainActionId command);

// The unit to show: the list unit for folder lists, else the drive unit.
int DisplayUnitToShow(const TColumnList& columns, bool forList);

// Whether a unit command is checked while the unit is shown.
bool IsUnitCommandChecked(MainActionId command, int shownUnit);

} // namespace qm
