/*
 * Maps the four unit commands to unit numbers 0 to 3 and decides whether they change the drive
 * list's unit or the folder list's, so the window only applies the answers.
 */
#include "gui/main/MainDisplayUnit.h"

#include "core/topitems/ComputerRootItem.h"
#include "engine/columns/Column.h"

namespace qm {

int UnitOfCommand(MainActionId command) {
    switch (command) {
    case MainActionId::Unit2:
        return 1;
    case MainActionId::Unit3:
        return 2;
    case MainActionId::Unit4:
        return 3;
    default:
        return 0;
    }
}

bool UnitTargetIsDrive(const TItem* selectedNodeItem) {
    return dynamic_cast<const TComputerRootItem*>(selectedNodeItem) != nullptr;
}

// With the computer node selected, Unit3 sets DriveUnit to 2 and returns false. With any other
// node, including null, it sets ListUnit and returns true.
bool ApplyUnitCommand(TColumnList& columns, const TItem* selectedNodeItem, MainActionId command) {
    const bool drive = UnitTargetIsDrive(selectedNodeItem);
    (drive ? columns.DriveUnit : columns.ListUnit) = UnitOfCommand(command);
    return !drive;
}

int DisplayUnitToShow(const TColumnList& columns, bool forList) {
    return forList ? columns.ListUnit : columns.DriveUnit;
}

// The isUnitCommand test is needed because UnitOfCommand answers 0 for every other command too.
// Without it, any command would count as checked while Bytes is shown.
bool IsUnitCommandChecked(MainActionId command, int shownUnit) {
    const bool isUnitCommand = command == MainActionId::Unit1 || command == MainActionId::Unit2 ||
                               command == MainActionId::Unit3 || command == MainActionId::Unit4;
    return isUnitCommand && UnitOfCommand(command) == shownUnit;
}

} // namespace qm
