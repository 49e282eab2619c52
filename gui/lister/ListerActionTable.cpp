/*
 * Holds the lister's commands and their arrangement as compile-time tables and hands them out as
 * spans. There is one spec row per action, indexed by the action's id, plus lists of menu entries
 * for each menu, the toolbar and the row popup, and the ordered unit and level ids. Menus, toolbar
 * and popup name actions only by id, so the lister's single QAction per id can appear in several
 * of them at once. Every accessor returns a view of namespace-scope constant data, so the spans
 * stay valid for the whole run.
 */
#include "gui/lister/ListerActionTable.h"

#include <array>
#include <climits>

namespace qm {

namespace {

using ListerId = ListerActionId;

// Marks a row's command as offered; every row of the table below carries it.
constexpr bool ListerYes = true;
// The analyzer and print windows come later; their commands wait here.
constexpr bool ListerLater = false;

// Rows must stay in the exact order of ListerActionId, because ListerActionSpecOf indexes this
// array by the id's numeric value; a row moved or inserted out of place makes every later id
// resolve to the wrong caption and shortcut. A row left out still compiles, since the array's
// remaining elements are zero-initialised. The last column is the Tag: units run 0 to 3 from Bytes
// to Gigabytes, levels 0 to 5 from Level0 to Level5, and LevelAll uses INT32_MAX, the lister's
// default level limit.
constexpr std::array<ListerActionSpec, ListerActionCount> ListerTable = {{
    {ListerId::Open, "OpenAction", "&Open", "Ctrl+O", false, ListerYes, 0},
    {ListerId::Delete, "DeleteAction", "&Delete", "Ctrl+Del", false, ListerYes, 0},
    {ListerId::Rename, "RenameAction", "&Rename", "Ctrl+R", false, ListerYes, 0},
    {ListerId::Export, "ExportAction", "&Export Data...", "Ctrl+T", false, ListerYes, 0},
    {ListerId::Print, "PrintAction", "&Print Data...", "Ctrl+P", false, ListerYes, 0},
    {ListerId::Close, "CloseAction", "&Close", "Ctrl+F4", false, ListerYes, 0},
    {ListerId::Cut, "CutAction", "Cu&t", "Ctrl+X", false, ListerYes, 0},
    {ListerId::Copy, "CopyAction", "&Copy", "Ctrl+C", false, ListerYes, 0},
    {ListerId::CopyFileName, "CopyFileNameAction", "C&opy File Name", "", false, ListerYes, 0},
    {ListerId::CopyFolderName, "CopyFolderNameAction", "Co&py Folder Name", "", false, ListerYes, 0},
    {ListerId::CopyCompletePath, "CopyCompletePathAction", "Cop&y Complete Path", "", false, ListerYes, 0},
    {ListerId::SelectAll, "SelectAllAction", "Select &All", "Ctrl+A", false, ListerYes, 0},
    {ListerId::ModifySearch, "ModifySearchAction", "&Modify current search...", "Ctrl+M", false, ListerYes,
     0},
    {ListerId::Search, "SearchAction", "&Search for files...", "Ctrl+F", false, ListerYes, 0},
    {ListerId::Filter, "FilterAction", "&Filter...", "Ctrl+I", false, ListerYes, 0},
    {ListerId::Bytes, "BytesAction", "Bytes", "", true, ListerYes, 0},
    {ListerId::Kilobytes, "KilobytesAction", "Kilobytes", "", true, ListerYes, 1},
    {ListerId::Megabytes, "MegabytesAction", "Megabytes", "", true, ListerYes, 2},
    {ListerId::Gigabytes, "GigabytesAction", "Gigabytes", "", true, ListerYes, 3},
    {ListerId::Customize, "CustomizeAction", "&Customize Columns...", "F9", false, ListerYes, 0},
    {ListerId::Analyzer, "AnalyzerAction", "&Analyzer (chart)...", "F2", false, ListerYes, 0},
    {ListerId::Compress, "CompressAction", "Compress in &ZIP file...", "F4", false, ListerYes, 0},
    {ListerId::Windows, "WindowsAction", "Open File Mana&ger here", "Ctrl+W", false, ListerYes, 0},
    {ListerId::OpenLister, "OpenListerAction", "&Open in File Lister", "", false, ListerYes, 0},
    {ListerId::Toolbar, "ActionToolbar", "Tool&bar", "", true, ListerYes, 0},
    {ListerId::Button, "ActionButton", "B&utton Label", "", true, ListerYes, 0},
    {ListerId::Level0, "ActionLevel0", "Show current &folder data only", "", true, ListerYes, 0},
    {ListerId::Level1, "ActionLevel1", "Show &1 level of subfolders data", "", true, ListerYes, 1},
    {ListerId::Level2, "ActionLevel2", "Show &2 levels of subfolders data", "", true, ListerYes, 2},
    {ListerId::Level3, "ActionLevel3", "Show &3 levels of subfolders data", "", true, ListerYes, 3},
    {ListerId::Level4, "ActionLevel4", "Show &4 levels of subfolders data", "", true, ListerYes, 4},
    {ListerId::Level5, "ActionLevel5", "Show &5 levels of subfolders data", "", true, ListerYes, 5},
    {ListerId::LevelAll, "ActionLevelAll", "Show &all subfolders data", "", true, ListerYes, INT32_MAX},
    {ListerId::LevelCustom, "ActionLevelCus", "&Custom level...", "", true, ListerYes, 0},
    {ListerId::Calculate, "ActionCalculate", "Calculate &Hash/Checksum...", "Ctrl+Alt+H", false, ListerYes,
     0},
    {ListerId::Prompt, "ActionPrompt", "Open Termi&nal here", "Ctrl+Alt+P", false, ListerYes, 0},
    {ListerId::Duplicates, "ActionDuplicates", "Find D&uplicates...", "Ctrl+D", false, ListerYes, 0},
    {ListerId::SelectDuplicates, "SelectDuplicatesAction", "Select &Duplicates", "", false, ListerYes, 0},
}};

// Builds an entry that places the action with this id.
constexpr ListerMenuEntry ListerA(ListerId id) {
    return {ListerMenuEntry::Action, id};
}
// Separator and unit entries name no action, so they carry Count, one past the last table row;
// code walking a menu must check the entry kind before looking the id up.
constexpr ListerMenuEntry ListerSep{ListerMenuEntry::Separator, ListerId::Count};
// The display-unit submenu in a menu, the Display menu button in the toolbar list.
constexpr ListerMenuEntry ListerUnits{ListerMenuEntry::UnitSubmenu, ListerId::Count};

constexpr ListerMenuEntry ListerFileMenu[] = {ListerA(ListerId::Open),   ListerSep, ListerA(ListerId::Delete),
                                              ListerA(ListerId::Rename), ListerSep, ListerA(ListerId::Export),
                                              ListerA(ListerId::Print),  ListerSep, ListerA(ListerId::Close)};
constexpr ListerMenuEntry ListerEditMenu[] = {ListerA(ListerId::Cut),
                                              ListerA(ListerId::Copy),
                                              ListerSep,
                                              ListerA(ListerId::CopyFileName),
                                              ListerA(ListerId::CopyFolderName),
                                              ListerA(ListerId::CopyCompletePath),
                                              ListerSep,
                                              ListerA(ListerId::SelectDuplicates),
                                              ListerA(ListerId::SelectAll)};
constexpr ListerMenuEntry ListerSearchMenu[] = {ListerA(ListerId::ModifySearch), ListerA(ListerId::Search),
                                                ListerSep, ListerA(ListerId::Filter)};
// LevelAll comes first here but after Level5 in ListerLevelActions; the order of one list says
// nothing about the other.
constexpr ListerMenuEntry LevelsMenu[] = {ListerA(ListerId::LevelAll),
                                          ListerSep,
                                          ListerA(ListerId::Level0),
                                          ListerA(ListerId::Level1),
                                          ListerA(ListerId::Level2),
                                          ListerA(ListerId::Level3),
                                          ListerA(ListerId::Level4),
                                          ListerA(ListerId::Level5),
                                          ListerSep,
                                          ListerA(ListerId::LevelCustom)};
// Holds the same unit entry as the toolbar.
constexpr ListerMenuEntry ListerViewMenu[] = {
    ListerA(ListerId::Toolbar),  ListerA(ListerId::Button), ListerSep, ListerUnits, ListerSep,
    ListerA(ListerId::Customize)};
constexpr ListerMenuEntry ListerToolsMenu[] = {
    ListerA(ListerId::Analyzer), ListerA(ListerId::Duplicates), ListerSep,
    ListerA(ListerId::Compress), ListerA(ListerId::Calculate),  ListerSep,
    ListerA(ListerId::Windows),  ListerA(ListerId::Prompt)};

// The six top-level menus in menu-bar order: object name, caption with mnemonic, then a span into
// the arrays above, which live for the whole program.
constexpr std::array<ListerMenuSpec, 6> ListerMenuTable = {{
    {"File1", "&File", ListerFileMenu},
    {"Edit1", "&Edit", ListerEditMenu},
    {"Search1", "&Search", ListerSearchMenu},
    {"Levels1", "&Levels", LevelsMenu},
    {"View1", "&View", ListerViewMenu},
    {"Tools1", "&Tools", ListerToolsMenu},
}};

// Left to right; because entries name actions by id, a toolbar button and the menu item with the
// same id are driven by one action, so enabling or checking one affects both.
constexpr ListerMenuEntry Toolbar[] = {ListerA(ListerId::Print),
                                       ListerA(ListerId::Export),
                                       ListerSep,
                                       ListerA(ListerId::Search),
                                       ListerA(ListerId::Delete),
                                       ListerSep,
                                       ListerUnits,
                                       ListerSep,
                                       ListerA(ListerId::Analyzer),
                                       ListerSep,
                                       ListerA(ListerId::Close)};

// Shown on rows; Open and Export are not in it and stay reachable from the menus.
constexpr ListerMenuEntry Popup[] = {ListerA(ListerId::OpenLister),
                                     ListerSep,
                                     ListerA(ListerId::Calculate),
                                     ListerSep,
                                     ListerA(ListerId::Cut),
                                     ListerA(ListerId::Copy),
                                     ListerSep,
                                     ListerA(ListerId::CopyFileName),
                                     ListerA(ListerId::CopyFolderName),
                                     ListerA(ListerId::CopyCompletePath),
                                     ListerSep,
                                     ListerA(ListerId::Delete),
                                     ListerA(ListerId::Rename)};

// Ordered so that position equals Tag: index 2 is Megabytes, whose Tag is 2.
constexpr ListerActionId UnitIds[] = {ListerId::Bytes, ListerId::Kilobytes, ListerId::Megabytes,
                                      ListerId::Gigabytes};
// Level0 to Level5 first, so for those six the position equals the Tag; LevelAll and LevelCustom
// follow.
constexpr ListerActionId LevelIds[] = {ListerId::Level0,   ListerId::Level1,     ListerId::Level2,
                                       ListerId::Level3,   ListerId::Level4,     ListerId::Level5,
                                       ListerId::LevelAll, ListerId::LevelCustom};

} // namespace

std::span<const ListerActionSpec> ListerActionTable() {
    return ListerTable;
}

// Precondition: id below Count. Count itself, the id of separator and unit entries, would read
// past the array, since operator[] does no bounds check.
const ListerActionSpec& ListerActionSpecOf(ListerActionId id) {
    return ListerTable[static_cast<std::size_t>(id)];
}

std::span<const ListerMenuSpec> ListerMenus() {
    return ListerMenuTable;
}

std::span<const ListerMenuEntry> ListerToolbar() {
    return Toolbar;
}

std::span<const ListerMenuEntry> ListerPopup() {
    return Popup;
}

std::span<const ListerActionId> ListerUnitActions() {
    return UnitIds;
}

std::span<const ListerActionId> ListerLevelActions() {
    return LevelIds;
}

} // namespace qm
