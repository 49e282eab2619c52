// The lister's commands as data: one row per action (object name, caption, shortcut, whether
// it is offered here) and the layout of its menus and toolbar, so captions and shortcuts
// are written once and the menus, the toolbar and the row popup share the same actions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qm {

enum class ListerActionId : uint8_t {
    Open,
    Delete,
    Rename,
    Export,
    Print,
    Close,
    Cut,
    Copy,
    CopyFileName,
    CopyFolderName,
    CopyCompletePath,
    SelectAll,
    ModifySearch,
    Search,
    Filter,
    Bytes,
    Kilobytes,
    Megabytes,
    Gigabytes,
    Customize,
    Analyzer,
    Compress,
    Windows,
    OpenLister,
    Toolbar,
    Button,
    Level0,
    Level1,
    Level2,
    Level3,
    Level4,
    Level5,
    LevelAll,
    LevelCustom,
    Calculate,
    Prompt,
    Duplicates,
    SelectDuplicates,
    Count
};

inline constexpr std::size_t ListerActionCount = static_cast<std::size_t>(ListerActionId::Count);

struct ListerActionSpec {
    ListerActionId Id;
    const char* Name;     // object name of the QAction
    const char* Caption;  // English, translated when shown
    const char* Shortcut; // portable key text; empty for none
    bool Checkable;
    bool Available; // its window exists; an action without one stays disabled
    int32_t Tag;    // the level of a level action, the unit of a unit action
};

// One entry of a menu or of the toolbar: an action, a separator or the display-unit submenu.
struct ListerMenuEntry {
    enum Kind : uint8_t { Action, Separator, UnitSubmenu } EntryKind;
    ListerActionId Id;
};

struct ListerMenuSpec {
    const char* Name;
    const char* Caption;
    std::span<const ListerMenuEntry> Entries;
};

// The rows in the order of ListerActionId.
std::span<const ListerActionSpec> ListerActionTable();
const ListerActionSpec& ListerActionSpecOf(ListerActionId id);
std::span<const ListerMenuSpec> ListerMenus();
// The toolbar, left to right (the unit entry is the "Display" menu button).
std::span<const ListerMenuEntry> ListerToolbar();
// The row popup menu.
std::span<const ListerMenuEntry> ListerPopup();
std::span<const ListerActionId> ListerUnitActions();
std::span<const ListerActionId> ListerLevelActions();

} // namespace qm
