#include "gui/lister/ListerActionTable.h"

#include <array>
#include <climits>

namespace qm {

namespace {

using Id = ListerActionId;

constexpr bool Yes = true;
// The analyzer and print windows come later; their commands wait here.
constexpr bool Later = false;

constexpr std::array<ListerActionSpec, ListerActionCount> Table = {{
    {Id::Open, "OpenAction", "&Open", "Ctrl+O", false, Yes, 0},
    {Id::Delete, "DeleteAction", "&Delete", "Ctrl+Del", false, Yes, 0},
    {Id::Rename, "RenameAction", "&Rename", "Ctrl+R", false, Yes, 0},
    {Id::Export, "ExportAction", "&Export Data...", "Ctrl+T", false, Yes, 0},
    {Id::Print, "PrintAction", "&Print Data...", "Ctrl+P", false, Yes, 0},
    {Id::Close, "CloseAction", "&Close", "Ctrl+F4", false, Yes, 0},
    {Id::Cut, "CutAction", "Cu&t", "Ctrl+X", false, Yes, 0},
    {Id::Copy, "CopyAction", "&Copy", "Ctrl+C", false, Yes, 0},
    {Id::CopyFileName, "CopyFileNameAction", "C&opy File Name", "", false, Yes, 0},
    {Id::CopyFolderName, "CopyFolderNameAction", "Co&py Folder Name", "", false, Yes, 0},
    {Id::CopyCompletePath, "CopyCompletePathAction", "Cop&y Complete Path", "", false, Yes, 0},
    {Id::SelectAll, "SelectAllAction", "Select &All", "Ctrl+A", false, Yes, 0},
    {Id::ModifySearch, "ModifySearchAction", "&Modify current search...", "Ctrl+M", false, Yes, 0},
    {Id::Search, "SearchAction", "&Search for files...", "Ctrl+F", false, Yes, 0},
    {Id::Filter, "FilterAction", "&Filter...", "Ctrl+I", false, Yes, 0},
    {Id::Bytes, "BytesAction", "Bytes", "", true, Yes, 0},
    {Id::Kilobytes, "KilobytesAction", "Kilobytes", "", true, Yes, 1},
    {Id::Megabytes, "MegabytesAction", "Megabytes", "", true, Yes, 2},
    {Id::Gigabytes, "GigabytesAction", "Gigabytes", "", true, Yes, 3},
    {Id::Customize, "CustomizeAction", "&Customize Columns...", "F9", false, Yes, 0},
    {Id::Analyzer, "AnalyzerAction", "&Analyzer (chart)...", "F2", false, Yes, 0},
    {Id::Compress, "CompressAction", "Compress in &ZIP file...", "F4", false, Yes, 0},
    {Id::Windows, "WindowsAction", "Open File Mana&ger here", "Ctrl+W", false, Yes, 0},
    {Id::OpenLister, "OpenListerAction", "&Open in File Lister", "", false, Yes, 0},
    {Id::Toolbar, "ActionToolbar", "Tool&bar", "", true, Yes, 0},
    {Id::Button, "ActionButton", "B&utton Label", "", true, Yes, 0},
    {Id::Level0, "ActionLevel0", "Show current &folder data only", "", true, Yes, 0},
    {Id::Level1, "ActionLevel1", "Show &1 level of subfolders data", "", true, Yes, 1},
    {Id::Level2, "ActionLevel2", "Show &2 levels of subfolders data", "", true, Yes, 2},
    {Id::Level3, "ActionLevel3", "Show &3 levels of subfolders data", "", true, Yes, 3},
    {Id::Level4, "ActionLevel4", "Show &4 levels of subfolders data", "", true, Yes, 4},
    {Id::Level5, "ActionLevel5", "Show &5 levels of subfolders data", "", true, Yes, 5},
    {Id::LevelAll, "ActionLevelAll", "Show &all subfolders data", "", true, Yes, INT32_MAX},
    {Id::LevelCustom, "ActionLevelCus", "&Custom level...", "", true, Yes, 0},
    {Id::Calculate, "ActionCalculate", "Calculate &Hash/Checksum...", "Ctrl+Alt+H", false, Yes, 0},
    {Id::Prompt, "ActionPrompt", "Open Termi&nal here", "Ctrl+Alt+P", false, Yes, 0},
    {Id::Duplicates, "ActionDuplicates", "Find D&uplicates...", "Ctrl+D", false, Yes, 0},
    {Id::SelectDuplicates, "SelectDuplicatesAction", "Select &Duplicates", "", false, Yes, 0},
}};

constexpr ListerMenuEntry A(Id id) {
    return {ListerMenuEntry::Action, id};
}
constexpr ListerMenuEntry Sep{ListerMenuEntry::Separator, Id::Count};
constexpr ListerMenuEntry Units{ListerMenuEntry::UnitSubmenu, Id::Count};

constexpr ListerMenuEntry FileMenu[] = {A(Id::Open),   Sep,          A(Id::Delete), A(Id::Rename), Sep,
                                        A(Id::Export), A(Id::Print), Sep,           A(Id::Close)};
constexpr ListerMenuEntry EditMenu[] = {A(Id::Cut),
                                        A(Id::Copy),
                                        Sep,
                                        A(Id::CopyFileName),
                                        A(Id::CopyFolderName),
                                        A(Id::CopyCompletePath),
                                        Sep,
                                        A(Id::SelectDuplicates),
                                        A(Id::SelectAll)};
constexpr ListerMenuEntry SearchMenu[] = {A(Id::ModifySearch), A(Id::Search), Sep, A(Id::Filter)};
constexpr ListerMenuEntry LevelsMenu[] = {
    A(Id::LevelAll), Sep,           A(Id::Level0), A(Id::Level1), A(Id::Level2),
    A(Id::Level3),   A(Id::Level4), A(Id::Level5), Sep,           A(Id::LevelCustom)};
constexpr ListerMenuEntry ViewMenu[] = {A(Id::Toolbar), A(Id::Button), Sep, Units, Sep, A(Id::Customize)};
constexpr ListerMenuEntry ToolsMenu[] = {A(Id::Analyzer), A(Id::Duplicates), Sep,
                                         A(Id::Compress), A(Id::Calculate),  Sep,
                                         A(Id::Windows),  A(Id::Prompt)};

constexpr std::array<ListerMenuSpec, 6> Menus = {{
    {"File1", "&File", FileMenu},
    {"Edit1", "&Edit", EditMenu},
    {"Search1", "&Search", SearchMenu},
    {"Levels1", "&Levels", LevelsMenu},
    {"View1", "&View", ViewMenu},
    {"Tools1", "&Tools", ToolsMenu},
}};

constexpr ListerMenuEntry Toolbar[] = {A(Id::Print),    A(Id::Export), Sep,         A(Id::Search),
                                       A(Id::Delete),   Sep,           Units,       Sep,
                                       A(Id::Analyzer), Sep,           A(Id::Close)};

constexpr ListerMenuEntry Popup[] = {A(Id::OpenLister),
                                     Sep,
                                     A(Id::Calculate),
                                     Sep,
                                     A(Id::Cut),
                                     A(Id::Copy),
                                     Sep,
                                     A(Id::CopyFileName),
                                     A(Id::CopyFolderName),
                                     A(Id::CopyCompletePath),
                                     Sep,
                                     A(Id::Delete),
                                     A(Id::Rename)};

constexpr ListerActionId UnitIds[] = {Id::Bytes, Id::Kilobytes, Id::Megabytes, Id::Gigabytes};
constexpr ListerActionId LevelIds[] = {Id::Level0, Id::Level1, Id::Level2,   Id::Level3,
                                       Id::Level4, Id::Level5, Id::LevelAll, Id::LevelCustom};

} // namespace

std::span<const ListerActionSpec> ListerActionTable() {
    return Table;
}

const ListerActionSpec& ListerActionSpecOf(ListerActionId id) {
    return Table[static_cast<std::size_t>(id)];
}

std::span<const ListerMenuSpec> ListerMenus() {
    return Menus;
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
