#include "gui/main/MainPopupTable.h"

#include <array>

namespace qm {

namespace {

using Id = MainActionId;

constexpr PopupMenuEntry Sep = {Id::Count, 0};

constexpr PopupMenuEntry Plain(Id id) {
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
    Sep,
    {Id::OpenInWindows, 6},
    {Id::Prompt, 15},
    Sep,
    {Id::AddToFav, 7},
    {Id::Save2, 8},
    Sep,
    {Id::Cut, 9},
    {Id::Copy, 10},
    {Id::Paste2, 11},
    Sep,
    {Id::Delete, 12},
    {Id::Rename, 13},
    Sep,
    {Id::Refresh, 14},
};
constexpr PopupMenuEntry FileMenu[] = {
    {Id::OpenInWindows, 2}, {Id::Prompt, 9}, Sep, {Id::Calculate, 10}, Sep,
    {Id::Cut, 3},           {Id::Copy, 4},   Sep, {Id::Save2, 5},      Sep,
    {Id::Delete, 7},        {Id::Rename, 6}, Sep, {Id::Refresh, 8},
};
constexpr PopupMenuEntry ManualMenu[] = {
    Plain(Id::New),
    Sep,
    Plain(Id::Open),
    Plain(Id::FileLister),
    Plain(Id::FolderLister),
    Plain(Id::Analyzer),
    Plain(Id::Duplicates),
    Plain(Id::SearchFile),
    Sep,
    Plain(Id::Save2),
};
constexpr PopupMenuEntry PrefMenu[] = {
    Plain(Id::Open),
    Plain(Id::FileLister),
    Plain(Id::FolderLister),
    Plain(Id::Analyzer),
    Plain(Id::Duplicates),
    Plain(Id::SearchFile),
    Sep,
    Plain(Id::OpenInWindows),
    Plain(Id::Prompt),
    Sep,
    Plain(Id::Auto),
    Sep,
    Plain(Id::Save2),
    Sep,
    Plain(Id::Delete),
    Sep,
    Plain(Id::Refresh),
};
constexpr PopupMenuEntry ExploreMenu[] = {Plain(Id::Open)};
constexpr PopupMenuEntry LoadFolderMenu[] = {
    Plain(Id::Open),
    Sep,
    Plain(Id::FileLister),
    Plain(Id::FolderLister),
    Plain(Id::Analyzer),
    Plain(Id::Duplicates),
    Plain(Id::SearchFile),
    Sep,
    Plain(Id::OpenInWindows),
    Plain(Id::Prompt),
    Sep,
    Plain(Id::Save2),
    Sep,
    Plain(Id::CopyFileName),
    Plain(Id::CopyCompletePath),
    Sep,
    Plain(Id::Close),
};
constexpr PopupMenuEntry LoadFileMenu[] = {
    Plain(Id::OpenInWindows),
    Sep,
    Plain(Id::CopyFileName),
    Plain(Id::CopyFolderName),
    Plain(Id::CopyCompletePath),
    Sep,
    Plain(Id::Save2),
    Sep,
    Plain(Id::Close),
};
constexpr PopupMenuEntry UnitMenu[] = {Plain(Id::Unit1), Plain(Id::Unit2), Plain(Id::Unit3),
                                       Plain(Id::Unit4)};

constexpr std::array<PopupMenuSpec, MainPopupCount> Table = {{
    {MainPopupId::Folder, "PopupMenuFolder", FolderMenu, Id::Open},
    {MainPopupId::File, "PopupMenuFile", FileMenu, Id::Count},
    {MainPopupId::Manual, "ManualPopup", ManualMenu, Id::Open},
    {MainPopupId::Pref, "PopupMenuPref", PrefMenu, Id::Open},
    {MainPopupId::Explore, "PopupMenuExplore", ExploreMenu, Id::Open},
    {MainPopupId::LoadFolder, "PopupLoadMenuFolder", LoadFolderMenu, Id::Open},
    {MainPopupId::LoadFile, "PopupLoadMenuFile", LoadFileMenu, Id::Count},
    {MainPopupId::Unit, "UnitPopup", UnitMenu, Id::Count},
}};

constexpr bool RowsFollowIds() {
    for (std::size_t i = 0; i < Table.size(); ++i)
        if (static_cast<std::size_t>(Table[i].Id) != i) return false;
    return true;
}
static_assert(RowsFollowIds(), "the popup table must list the menus in the order of MainPopupId");

// The merged menu finds the chosen command by its number, so a number names one item.
constexpr bool NumbersAreUnique(std::span<const PopupMenuEntry> entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (entries[i].Number != 0 && entries[i].Number == entries[j].Number) return false;
    return true;
}
static_assert(NumbersAreUnique(FolderMenu) && NumbersAreUnique(FileMenu),
              "a command number must be unique within its menu");

} // namespace

std::span<const PopupMenuSpec> MainPopupTable() {
    return Table;
}

const PopupMenuSpec& MainPopupSpecOf(MainPopupId id) {
    return Table[static_cast<std::size_t>(id)];
}

} // namespace qm
