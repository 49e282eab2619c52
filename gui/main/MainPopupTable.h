// The main window's popup menus as data: for each menu its items in order, the command
// number each item reports when the menu is merged into the system submenu, and the default
// item. The menus themselves (gui/MainPopupMenus) are built from these rows over the same
// actions as the main menu.
#pragma once

#include "gui/main/MainActionTable.h"

#include <cstdint>
#include <span>

namespace qm {

enum class MainPopupId : uint8_t {
    Folder,     // folders, the root, the computer node, network containers
    File,       // files
    Manual,     // manual and loaded roots
    Pref,       // favourites
    Explore,    // the placeholder row
    LoadFolder, // loaded files and folders inside them
    LoadFile,   // files inside loaded explorations
    Unit,       // the display units
    Count
};

inline constexpr std::size_t MainPopupCount = static_cast<std::size_t>(MainPopupId::Count);

// One item: an action, or a separator (Id == MainActionId::Count). Number is the command
// number the merged menu reports; 0 in menus that are always shown plainly.
struct PopupMenuEntry {
    MainActionId Id;
    uint8_t Number;
    bool IsSeparator() const { return Id == MainActionId::Count; }
};

struct PopupMenuSpec {
    MainPopupId Id;
    const char* Name; // object name of the QMenu
    std::span<const PopupMenuEntry> Entries;
    MainActionId Default; // drawn bold; MainActionId::Count for none
};

// The menus in the order of MainPopupId.
std::span<const PopupMenuSpec> MainPopupTable();
const PopupMenuSpec& MainPopupSpecOf(MainPopupId id);

} // namespace qm
