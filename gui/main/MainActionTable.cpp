/*
 * Describes every main-window command and the main menu bar as constant tables. Table holds one
 * MainActionSpec per MainActionId in enum order, which the static_assert below checks, so
 * MainActionSpecOf can index it directly by id. The menu arrays list A(id) entries, separators and
 * the unit-submenu marker. Menus ties each array to a menu object name and caption, and Unit lists
 * the four unit commands. TMainActions reads these spans to create the QActions and fill the menu
 * bar; nothing here changes at run time.
 */
#include "gui/main/MainActionTable.h"

#include "core/items/Item.h"

#include <array>

namespace qm {

namespace {

using Id = MainActionId;
using R = EnableRule;

// The Code of rows whose rule reads no CanDo code. In the table it goes only with Always,
// NotPlaceholder or ToolbarShown, while every Code or TreeNodeCode row names a kAct constant
// instead.
constexpr uint8_t None = 0;

// Which features exist. A command this system has no counterpart for (a dialog that maps a
// network drive, the product's web pages) stays disabled, and so does Add or Remove Programs,
// which has no window here.
constexpr bool Yes = true;
// Later and NotHere both set Available to false and behave the same. The two names only tell a
// reader whether a row waits for its feature (Add or Remove Programs) or has no counterpart on
// this system (Map, Disconnect, the web site, support and promotion pages).
constexpr bool Later = false;
constexpr bool NotHere = false;

// A key given to two commands would fire neither, so each key belongs to one action: F5 to
// Manual Exploration (the File menu shows it before the Folder Lister) and Ctrl+S to the
// File menu's Save Exploration rather than the popup menus' copy of it.
constexpr std::array<MainActionSpec, MainActionCount> Table = {{
    {Id::Refresh, "ActionRefresh", "R&efresh", "Ctrl+E", R::Code, kActRefresh, false, Yes},
    {Id::Manual, "ActionManual", "&Manual Exploration...", "F5", R::Always, None, false, Yes},
    {Id::AddFav, "ActionAddFav", "&New Favorite Exploration...", "F6", R::Always, None, false, Yes},
    {Id::Load, "ActionLoad", "&Load Exploration...", "Ctrl+L", R::Always, None, false, Yes},
    {Id::Close, "ActionClose", "Close Loaded Exploration...", "Ctrl+Q", R::Always, None, false, Yes},
    {Id::Save, "ActionSave", "Sa&ve Exploration...", "Ctrl+S", R::Always, None, false, Yes},
    {Id::Open, "ActionOpen", "&Open", "Ctrl+O", R::Code, kActOpen, false, Yes},
    {Id::Delete, "ActionDelete", "&Delete", "Ctrl+Del", R::Code, kActDelete, false, Yes},
    {Id::Rename, "ActionRename", "&Rename", "Ctrl+R", R::Code, kActRename, false, Yes},
    {Id::Properties, "ActionProperties", "Proper&ties", "F10", R::Code, kActProperties, false, Yes},
    {Id::Export, "ActionExport", "Export D&ata...", "Ctrl+T", R::Always, None, false, Yes},
    {Id::Print, "ActionPrint", "&Print Data...", "Ctrl+P", R::Always, None, false, Yes},
    {Id::Exit, "ActionExit", "E&xit", "", R::Always, None, false, Yes},
    {Id::Cut, "ActionCut", "Cu&t", "Ctrl+X", R::Code, kActCut, false, Yes},
    {Id::Copy, "ActionCopy", "&Copy", "Ctrl+C", R::Code, kActCopy, false, Yes},
    {Id::Paste, "ActionPaste", "&Paste", "Ctrl+V", R::TreeNodeCode, kActPaste, false, Yes},
    {Id::CopyFileName, "ActionCopyFileName", "C&opy File Name", "", R::NotPlaceholder, None, false, Yes},
    {Id::CopyFolderName, "ActionCopyFolderName", "Co&py Folder Name", "", R::NotPlaceholder, None, false,
     Yes},
    {Id::CopyCompletePath, "ActionCopyCompletePath", "Cop&y Complete Path", "", R::NotPlaceholder, None,
     false, Yes},
    {Id::SelectAll, "ActionSelectAll", "&Select All", "Ctrl+A", R::Always, None, false, Yes},
    {Id::SearchFile, "ActionSearchFile", "&Search for files...", "Ctrl+F", R::Code, kActTools, false, Yes},
    {Id::SearchFolder, "ActionSearchFolder", "Search for &folders...", "", R::Code, kActTools, false, Yes},
    {Id::SearchAnalyzer, "ActionSearchAnalyzer", "Search && &Analyzer...", "", R::Code, kActTools, false,
     Yes},
    {Id::Up, "ActionUp", "&Up One Level", "", R::Code, kActUp, false, Yes},
    {Id::Collapse, "ActionCollapse", "&Collapse All", "", R::Always, None, false, Yes},
    {Id::TreeView, "ActionTreeView", "T&ree View", "", R::Always, None, true, Yes},
    {Id::ToolBar, "ActionToolBar", "Tool&bar", "", R::Always, None, true, Yes},
    {Id::ViewMap, "ActionViewMap", "&Map Drive/Disconnect button", "", R::ToolbarShown, None, true, Yes},
    {Id::Button, "ActionButton", "B&utton Label", "", R::ToolbarShown, None, true, Yes},
    {Id::Path, "ActionPath", "&Path", "", R::Always, None, true, Yes},
    {Id::StatusBar, "ActionStatusBar", "&Status Bar", "", R::Always, None, true, Yes},
    {Id::Unit1, "ActionUnit1", "Bytes", "", R::Always, None, true, Yes},
    {Id::Unit2, "ActionUnit2", "Kilobytes", "", R::Always, None, true, Yes},
    {Id::Unit3, "ActionUnit3", "Megabytes", "", R::Always, None, true, Yes},
    {Id::Unit4, "ActionUnit4", "Gigabytes", "", R::Always, None, true, Yes},
    {Id::Customize, "ActionCustomize", "&Customize Columns...", "F9", R::Always, None, false, Yes},
    {Id::FileLister, "ActionFileLister", "File &Lister...", "F1", R::Code, kActTools, false, Yes},
    {Id::FolderLister, "ActionFolderLister", "&Folder Lister...", "", R::Code, kActTools, false, Yes},
    {Id::Analyzer, "ActionAnalyzer", "&Analyzer (chart)...", "F2", R::Code, kActTools, false, Yes},
    {Id::Top100, "ActionTop100", "&Top 100 biggest files...", "F3", R::Code, kActTools, false, Yes},
    {Id::SizeAtZero, "ActionSizeAtZero", "&Size at Zero report...", "Ctrl+Z", R::Code, kActTools, false, Yes},
    {Id::Duplicates, "ActionDuplicates", "Find D&uplicates...", "Ctrl+D", R::Code, kActTools, false, Yes},
    {Id::Compress, "ActionCompress", "Compress in &ZIP file...", "F4", R::Code, kActCompressOrHash, false,
     Yes},
    {Id::Map, "ActionMap", "&Map Drive...", "Ctrl+Alt+M", R::Always, None, false, NotHere},
    {Id::Disconnect, "ActionDisconnect", "&Disconnect...", "Ctrl+Alt+D", R::Always, None, false, NotHere},
    {Id::OpenInWindows, "ActionOpenInWindows", "Open File Mana&ger here", "Ctrl+W", R::Code, kActExplorer,
     false, Yes},
    {Id::Options, "ActionOptions", "&Options...", "F8", R::Always, None, false, Yes},
    {Id::Contents, "ActionContents", "&Contents", "Ctrl+H", R::Always, None, false, Yes},
    {Id::Tip, "ActionTip", "&Tip of the Day...", "", R::Always, None, false, Yes},
    {Id::CommandHelp, "ActionCommandHelp", "Command &Line Scanner Help", "", R::Always, None, false, Yes},
    {Id::ReportHelp, "ActionReportHelp", "&Report Generator Help", "", R::Always, None, false, Yes},
    {Id::Web, "ActionWeb", "Quarrymapper &Web Site", "", R::Always, None, false, NotHere},
    {Id::OnlineHelp, "ActionOnlineHelp", "&Online Help", "", R::Always, None, false, Yes},
    {Id::OnlineSupport, "ActionOnlineSupport", "Online &Support", "", R::Always, None, false, NotHere},
    {Id::Promo, "ActionPromo", "C&urrent Promotions", "", R::Always, None, false, NotHere},
    {Id::About, "ActionAbout", "A&bout...", "", R::Always, None, false, Yes},
    {Id::AddToFav, "ActionAddToFav", "Add to My Favorite Explorations", "", R::Code, kActAddFavorite, false,
     Yes},
    {Id::Save2, "ActionSave2", "Sa&ve Exploration...", "", R::Code, kActSave, false, Yes},
    {Id::Paste2, "ActionPaste2", "&Paste", "", R::Code, kActPaste, false, Yes},
    {Id::Auto, "ActionAuto", "Auto-Explore on Startup", "", R::Always, None, true, Yes},
    {Id::New, "ActionNew", "&New Manual Exploration", "", R::Always, None, false, Yes},
    {Id::Compare, "ActionCompare", "&Compare .qmf files...", "Ctrl+Alt+C", R::Always, None, false, Yes},
    {Id::Calculate, "ActionCalculate", "Calculate &Hash/Checksum...", "Ctrl+Alt+H", R::Code,
     kActCompressOrHash, false, Yes},
    {Id::Prompt, "ActionPrompt", "Open Termi&nal here", "Ctrl+Alt+P", R::Code, kActExplorer, false, Yes},
    {Id::AddRemove, "ActionAddRemove", "Add or &Remove Programs", "Ctrl+Alt+R", R::Always, None, false,
     Later},
}};

// Checked at compile time: row i must carry the id whose value is i, so Table[5] must be Save, the
// sixth enumerator. If a row is dropped, the rows after the gap shift down by one and fail. Even a
// row dropped from the end leaves slot 64 value-initialized with Id 0 (Refresh), which fails too.
// One row too many does not compile.
constexpr bool RowsFollowIds() {
    for (std::size_t i = 0; i < Table.size(); ++i)
        if (static_cast<std::size_t>(Table[i].Id) != i) return false;
    return true;
}
static_assert(RowsFollowIds(), "the action table must list the actions in the order of MainActionId");

// Wraps an id as an Action entry, so the menu arrays below read as plain lists of commands.
constexpr MainMenuEntry A(Id id) {
    return {MainMenuEntry::Action, id};
}
// Separators and the unit-submenu marker carry Id::Count, a value no row has. FillMenu reads Id
// only for Action entries, so this value never indexes the actions.
constexpr MainMenuEntry Sep = {MainMenuEntry::Separator, Id::Count};
constexpr MainMenuEntry Units = {MainMenuEntry::UnitSubmenu, Id::Count};

// The File menu holds Save, the row that owns Ctrl+S. AddToFav, Save2, Paste2, Auto and New appear
// in none of the menu arrays, but TMainActions still creates them and attaches them to the window
// like every other row.
constexpr MainMenuEntry FileMenu[] = {A(Id::Refresh),
                                      Sep,
                                      A(Id::Manual),
                                      A(Id::AddFav),
                                      Sep,
                                      A(Id::Load),
                                      A(Id::Close),
                                      Sep,
                                      A(Id::Save),
                                      Sep,
                                      A(Id::Open),
                                      A(Id::Delete),
                                      A(Id::Rename),
                                      A(Id::Properties),
                                      Sep,
                                      A(Id::Export),
                                      Sep,
                                      A(Id::Print),
                                      Sep,
                                      A(Id::Exit)};
// Paste here has rule TreeNodeCode, while Paste2 has rule Code with the same kActPaste. For one
// selection the two pastes can therefore differ in enabled state.
constexpr MainMenuEntry EditMenu[] = {A(Id::Cut),
                                      A(Id::Copy),
                                      A(Id::Paste),
                                      Sep,
                                      A(Id::CopyFileName),
                                      A(Id::CopyFolderName),
                                      A(Id::CopyCompletePath),
                                      Sep,
                                      A(Id::SelectAll)};
// All three searches use kActTools, like the listers and reports of the Tools menu, so they enable
// and disable together.
constexpr MainMenuEntry SearchMenu[] = {A(Id::SearchFile), A(Id::SearchFolder), A(Id::SearchAnalyzer)};
constexpr MainMenuEntry GoMenu[] = {A(Id::Up), Sep, A(Id::Collapse)};
// Units marks where FillMenu adds the Display Unit submenu with the four unit actions, between two
// separators.
constexpr MainMenuEntry ViewMenu[] = {A(Id::TreeView),
                                      Sep,
                                      A(Id::ToolBar),
                                      A(Id::ViewMap),
                                      A(Id::Button),
                                      A(Id::Path),
                                      Sep,
                                      A(Id::StatusBar),
                                      Sep,
                                      Units,
                                      Sep,
                                      A(Id::Customize)};
// Menu order is set here alone and need not follow the table. For example, Calculate comes before
// Compare, though Compare is earlier in MainActionId. Map, Disconnect and AddRemove are listed
// although their rows are not Available.
constexpr MainMenuEntry ToolsMenu[] = {A(Id::FileLister),
                                       A(Id::FolderLister),
                                       A(Id::Analyzer),
                                       A(Id::Top100),
                                       Sep,
                                       A(Id::SizeAtZero),
                                       A(Id::Duplicates),
                                       Sep,
                                       A(Id::Compress),
                                       A(Id::Calculate),
                                       Sep,
                                       A(Id::Compare),
                                       Sep,
                                       A(Id::Map),
                                       A(Id::Disconnect),
                                       Sep,
                                       A(Id::OpenInWindows),
                                       A(Id::Prompt),
                                       Sep,
                                       A(Id::AddRemove),
                                       Sep,
                                       A(Id::Options)};
// Web, OnlineSupport and Promo stay listed though their rows are NotHere.
constexpr MainMenuEntry HelpMenu[] = {A(Id::Contents),      A(Id::Tip),   Sep,        A(Id::CommandHelp),
                                      A(Id::ReportHelp),    Sep,          A(Id::Web), A(Id::OnlineHelp),
                                      A(Id::OnlineSupport), A(Id::Promo), Sep,        A(Id::About)};

// Each Name becomes the object name of its menu, which TMainActions::Menu searches for. MainForm
// asks for "Edit1" and for every spec.Name, so a rename here must be matched there. Array order is
// the menu bar's left-to-right order.
constexpr MainMenuSpec Menus[] = {
    {"File1", "&File", FileMenu}, {"Edit1", "&Edit", EditMenu}, {"Search1", "&Search", SearchMenu},
    {"Go1", "&Go", GoMenu},       {"View1", "&View", ViewMenu}, {"Tools1", "&Tools", ToolsMenu},
    {"Help1", "&Help", HelpMenu},
};

// Bytes to Gigabytes in order. UnitOfCommand maps them to units 0 to 3, and the TMainActions
// constructor puts them in one exclusive group.
constexpr MainActionId Unit[] = {Id::Unit1, Id::Unit2, Id::Unit3, Id::Unit4};

} // namespace

// The spans view arrays with static storage, so callers may keep them for the life of the program.
std::span<const MainActionSpec> MainActionTable() {
    return Table;
}

// Indexes by the id's value and relies on the order checked above. id must name a real action,
// since Count has no row.
const MainActionSpec& MainActionSpecOf(MainActionId id) {
    return Table[static_cast<std::size_t>(id)];
}

std::span<const MainMenuSpec> MainMenus() {
    return Menus;
}

std::span<const MainActionId> UnitActions() {
    return Unit;
}

} // namespace qm
