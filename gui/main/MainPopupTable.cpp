/*
 * Holds the main window's popup menus as constant arrays of entries, plus one table row per
 * MainPopupId giving the menu's object name, its entries and its default action. Compile-time
 * checks tie the table to the enum: the rows must sit in enum order so that an id can index the
 * table directly. The two numbered menus must also not repeat a non-zero number. MainPopupTable
 * hands out the whole table and MainPopupSpecOf one row by id.
 */
#include "gui/main/MainPopupTable.h"

#include <array>

namespace qm {

namespace {

using Id = MainActionId;

// A separator uses MainActionId::Count, the value IsSeparator tests for, and the menu builder
// skips it before ever reading its number.
constexpr PopupMenuEntry PopupSep = {Id::Count, 0};

// Entries of menus that are never merged get number 0, which the menu builder leaves out of its
// number list.
constexpr PopupMenuEntry PlainEntry(Id id) {
    return {id, 0};
}

// The two menus that may be merged into the system submenu number their items.
constexpr PopupMenuEntry FolderMenu[] = {
    {Id::Open, 1},
    {Id::FileLister, 2},
    {Id::FolderLister, 3},
    {Id::Analyzer, 4},
    {Id::Duplicates, 17},
    {Id::SearchFile, 5},
    {Id::Calculate, 16},
    PopupSep,
    {Id::OpenInWindows, 6},
    {Id::Prompt, 15},
    PopupSep,
    {Id::AddToFav, 7},
    {Id::Save2, 8},
    PopupSep,
    {Id::Cut, 9},
    {Id::Copy, 10},
    {Id::Paste2, 11},
    PopupSep,
    {Id::Delete, 12},
    {Id::Rename, 13},
    PopupSep,
    {Id::Refresh, 14},
};
// The file menu numbers its items on its own scale: Copy is 10 in the folder menu but 4 here, so a
// number only means something together with its menu. Numbers also need not follow display order,
// as Delete 7 before Rename 6 shows.
constexpr PopupMenuEntry PopupFileMenu[] = {
    {Id::OpenInWindows, 2}, {Id::Prompt, 9}, PopupSep, {Id::Calculate, 10}, PopupSep,
    {Id::Cut, 3},           {Id::Copy, 4},   PopupSep, {Id::Save2, 5},      PopupSep,
    {Id::Delete, 7},        {Id::Rename, 6}, PopupSep, {Id::Refresh, 8},
};
constexpr PopupMenuEntry ManualMenu[] = {
    PlainEntry(Id::New),
    PopupSep,
    PlainEntry(Id::Open),
    PlainEntry(Id::FileLister),
    PlainEntry(Id::FolderLister),
    PlainEntry(Id::Analyzer),
    PlainEntry(Id::Duplicates),
    PlainEntry(Id::SearchFile),
    PopupSep,
    PlainEntry(Id::Save2),
};
constexpr PopupMenuEntry PrefMenu[] = {
    PlainEntry(Id::Open),
    PlainEntry(Id::FileLister),
    PlainEntry(Id::FolderLister),
    PlainEntry(Id::Analyzer),
    PlainEntry(Id::Duplicates),
    PlainEntry(Id::SearchFile),
    PopupSep,
    PlainEntry(Id::OpenInWindows),
    PlainEntry(Id::Prompt),
    PopupSep,
    PlainEntry(Id::Auto),
    PopupSep,
    PlainEntry(Id::Save2),
    PopupSep,
    PlainEntry(Id::Delete),
    PopupSep,
    PlainEntry(Id::Refresh),
};
constexpr PopupMenuEntry ExploreMenu[] = {PlainEntry(Id::Open)};
constexpr PopupMenuEntry LoadFolderMenu[] = {
    PlainEntry(Id::Open),
    PopupSep,
    PlainEntry(Id::FileLister),
    PlainEntry(Id::FolderLister),
    PlainEntry(Id::Analyzer),
    PlainEntry(Id::Duplicates),
    PlainEntry(Id::SearchFile),
    PopupSep,
    PlainEntry(Id::OpenInWindows),
    PlainEntry(Id::Prompt),
    PopupSep,
    PlainEntry(Id::Save2),
    PopupSep,
    PlainEntry(Id::CopyFileName),
    PlainEntry(Id::CopyCompletePath),
    PopupSep,
    PlainEntry(Id::Close),
};
constexpr PopupMenuEntry LoadFileMenu[] = {
    PlainEntry(Id::OpenInWindows),
    PopupSep,
    PlainEntry(Id::CopyFileName),
    PlainEntry(Id::CopyFolderName),
    PlainEntry(Id::CopyCompletePath),
    PopupSep,
    PlainEntry(Id::Save2),
    PopupSep,
    PlainEntry(Id::Close),
};
constexpr PopupMenuEntry UnitMenu[] = {PlainEntry(Id::Unit1), PlainEntry(Id::Unit2), PlainEntry(Id::Unit3),
                                       PlainEntry(Id::Unit4)};

// A default of Id::Count means no bold item; the file, loaded-file and unit rows have none. The
// double braces initialise the std::array's inner C array.
constexpr std::array<PopupMenuSpec, MainPopupCount> PopupTable = {{
    {MainPopupId::Folder, "PopupMenuFolder", FolderMenu, Id::Open},
    {MainPopupId::File, "PopupMenuFile", PopupFileMenu, Id::Count},
    {MainPopupId::Manual, "ManualPopup", ManualMenu, Id::Open},
    {MainPopupId::Pref, "PopupMenuPref", PrefMenu, Id::Open},
    {MainPopupId::Explore, "PopupMenuExplore", ExploreMenu, Id::Open},
    {MainPopupId::LoadFolder, "PopupLoadMenuFolder", LoadFolderMenu, Id::Open},
    {MainPopupId::LoadFile, "PopupLoadMenuFile", LoadFileMenu, Id::Count},
    {MainPopupId::Unit, "UnitPopup", UnitMenu, Id::Count},
}};

// Row i must carry MainPopupId i (the third row must be Manual, for example), because
// MainPopupSpecOf and the menu builder index by the id's value.
constexpr bool PopupRowsFollowIds() {
    for (std::size_t i = 0; i < PopupTable.size(); ++i)
        if (static_cast<std::size_t>(PopupTable[i].Id) != i) return false;
    return true;
}
static_assert(PopupRowsFollowIds(), "the popup table must list the menus in the order of MainPopupId");

// The merged menu finds the chosen command by its number, so a number names one item.
constexpr bool NumbersAreUnique(std::span<const PopupMenuEntry> entries) {
    // The pairwise comparison is quadratic, but here it only runs inside the static_assert over
    // short arrays. Zero numbers may repeat, since 0 means no number.
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (entries[i].Number != 0 && entries[i].Number == entries[j].Number) return false;
    return true;
}
// Only the two numbered menus are checked; every entry in the other menus has number 0.
static_assert(NumbersAreUnique(FolderMenu) && NumbersAreUnique(PopupFileMenu),
              "a command number must be unique within its menu");

} // namespace

// The span views the static table, so it stays valid for as long as the program runs.
std::span<const PopupMenuSpec> MainPopupTable() {
    return PopupTable;
}

// Requires an id below MainPopupId::Count; the order check above makes the row found the one
// belonging to id.
const PopupMenuSpec& MainPopupSpecOf(MainPopupId id) {
    return PopupTable[static_cast<std::size_t>(id)];
}

} // namespace qm
