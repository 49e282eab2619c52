// The commands of the main window as data: one row per action (name, caption, shortcut,
// enabling rule, whether its feature exists yet) and the layout of the main menu. The
// window's actions, menus and enabling are all built from these tables, so a caption or a
// shortcut is written in one place only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace qm {

enum class MainActionId : uint8_t {
    Refresh,
    Manual,
    AddFav,
    Load,
    Close,
    Save,
    Open,
    Delete,
    Rename,
    Properties,
    Export,
    Print,
    Exit,
    Cut,
    Copy,
    Paste,
    CopyFileName,
    CopyFolderName,
    CopyCompletePath,
    SelectAll,
    SearchFile,
    SearchFolder,
    SearchAnalyzer,
    Up,
    Collapse,
    TreeView,
    ToolBar,
    ViewMap,
    Button,
    Path,
    StatusBar,
    Unit1,
    Unit2,
    Unit3,
    Unit4,
    Customize,
    FileLister,
    FolderLister,
    Analyzer,
    Top100,
    SizeAtZero,
    Duplicates,
    Compress,
    Map,
    Disconnect,
    OpenInWindows,
    Options,
    Contents,
    Tip,
    CommandHelp,
    ReportHelp,
    Web,
    OnlineHelp,
    OnlineSupport,
    Promo,
    About,
    AddToFav,
    Save2,
    Paste2,
    Auto,
    New,
    Compare,
    Calculate,
    Prompt,
    AddRemove,
    Count
};

inline constexpr std::size_t MainActionCount = static_cast<std::size_t>(MainActionId::Count);

// When the selection lets an action run.
enum class EnableRule : uint8_t {
    Always,         // never disabled by the selection
    Code,           // every selected item allows the command code
    TreeNodeCode,   // the selected tree node's item alone allows the code
    NotPlaceholder, // something is selected and it is not the placeholder row
    ToolbarShown,   // the toolbar is visible
};

struct MainActionSpec {
    MainActionId Id;
    const char* Name;     // object name of the QAction
    const char* Caption;  // English caption, translated when shown
    const char* Shortcut; // portable key text; empty for none
    EnableRule Rule;
    uint8_t Code; // the CanDo code for Code and TreeNodeCode
    bool Checkable;
    bool Available; // its feature exists; an action without one stays disabled
};

// The rows in the order of MainActionId.
std::span<const MainActionSpec> MainActionTable();
const MainActionSpec& MainActionSpecOf(MainActionId id);

// One entry of a menu: an action, a separator, or the display-unit submenu.
struct MainMenuEntry {
    enum Kind : uint8_t { Action, Separator, UnitSubmenu } EntryKind;
    MainActionId Id;
};

struct MainMenuSpec {
    const char* Name;
    const char* Caption;
    std::span<const MainMenuEntry> Entries;
};

// The menus of the main menu bar, left to right.
std::span<const MainMenuSpec> MainMenus();
// The four unit commands of the display-unit submenu.
std::span<const MainActionId> UnitActions();

} // namespace qm
