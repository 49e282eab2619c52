// What the viewer edition takes away from the main window: every command that explores, or
// that changes, opens or hands on files, with its tool bar button and the menu separators
// that would be left standing alone (core/ui/MenuSeparators.h). Hidden commands stay disabled, and the window
// refuses them should one be fired all the same.
#pragma once

#include "gui/main/MainActionTable.h"
#include "gui/main/MainToolBar.h"

#include <span>

namespace qm {

std::span<const MainActionId> ViewerHiddenActions();
std::span<const ToolButtonId> ViewerHiddenButtons();

// True only in the viewer, for the commands it hides.
bool ViewerRefusesCommand(MainActionId id);

} // namespace qm
