/*
 * Lists the actions and tool-bar buttons the viewer edition hides and tells whether a fired action
 * must be refused. The two tables are compile-time constants exposed as spans, and the refusal
 * check looks an id up in the actions table only when the program runs as the viewer.
 */
#include "gui/main/ViewerCommands.h"

#include "core/settings/Edition.h"

#include <algorithm>

namespace qm {

namespace {

using Id = MainActionId;

// 16 actions in all, including both copies of Paste, so neither the main menu's nor the popup
// menus' entry remains usable.
constexpr MainActionId kHiddenActions[] = {Id::Refresh, Id::Manual, Id::AddFav, Id::Open, Id::Delete,
                                           Id::Rename, Id::Properties, Id::Cut, Id::Copy, Id::Paste,
                                           Id::ViewMap, Id::Compress, Id::Calculate, Id::Map, Id::Disconnect,
                                           // The popup menus' copy of Paste.
                                           Id::Paste2};

// 5 buttons; the buttons of the other hidden actions are not listed here.
constexpr ToolButtonId kHiddenButtons[] = {ToolButtonId::Refresh, ToolButtonId::Manual, ToolButtonId::Delete,
                                           ToolButtonId::MapDrive, ToolButtonId::Disconnect};

} // namespace

std::span<const MainActionId> ViewerHiddenActions() {
    return kHiddenActions;
}

std::span<const ToolButtonId> ViewerHiddenButtons() {
    return kHiddenButtons;
}

// Outside the viewer this is false for every id; inside it, a linear search of the 16 hidden
// actions decides.
bool ViewerRefusesCommand(MainActionId id) {
    return IsViewerEdition() &&
           std::find(std::begin(kHiddenActions), std::end(kHiddenActions), id) != std::end(kHiddenActions);
}

} // namespace qm
