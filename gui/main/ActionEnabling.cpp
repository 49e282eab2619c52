#include "gui/main/ActionEnabling.h"

#include "core/items/FolderItem.h"
#include "core/items/Item.h"
#include "core/topitems/ComputerRootItem.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/NetworkItems.h"
#include "core/topitems/TopItem.h"

#include <bitset>

namespace qm {

namespace {

// The codes asked of every item; CanDo knows 16 codes, 14 and 15 are not main-window commands.
constexpr int AskedCodes[] = {kActUp,     kActRefresh,     kActTools,      kActExplorer,      kActOpen,
                              kActSave,   kActAddFavorite, kActCut,        kActCopy,          kActPaste,
                              kActDelete, kActRename,      kActProperties, kActCompressOrHash};

struct SelectionFacts {
    std::bitset<17> Codes; // indexed by code
    bool Placeholder = false;
    bool Manual = false;
    bool Favorite = false;
    bool AutoExplore = false;
    bool LoadedRoot = false;
};

bool IsManualEntry(const TItem* item) {
    return dynamic_cast<const TManualItem*>(item) || dynamic_cast<const TManualDriveItem*>(item);
}

// Whether item is a favourite; auto receives its auto-explore flag when it has one.
bool IsFavorite(const TItem* item, bool& autoExplore) {
    if (const auto* favourite = dynamic_cast<const TPreferredItem*>(item)) {
        autoExplore = favourite->GetAutoExplore();
        return true;
    }
    if (const auto* drive = dynamic_cast<const TPreferredDriveItem*>(item)) {
        autoExplore = drive->GetAutoExplore();
        return true;
    }
    return dynamic_cast<const TPreferredRootItem*>(item) != nullptr;
}

// Nothing selected allows no code; otherwise a code is allowed when every real item allows
// it (a placeholder alone leaves them all allowed, step by step narrowed below).
SelectionFacts GatherFacts(const MainSelection& selection) {
    SelectionFacts facts;
    if (selection.Items.empty()) return facts;
    facts.Codes.set();
    const bool multiple = selection.Items.size() > 1;
    for (auto it = selection.Items.rbegin(); it != selection.Items.rend(); ++it) {
        const TItem* item = *it;
        if (!item) {
            facts.Placeholder = true;
            continue;
        }
        for (int code : AskedCodes)
            if (facts.Codes[code] && !item->CanDo(code, multiple, selection.FromList))
                facts.Codes[code] = false;
        facts.Manual = facts.Manual || IsManualEntry(item);
        facts.Favorite = IsFavorite(item, facts.AutoExplore) || facts.Favorite;
        facts.LoadedRoot = facts.LoadedRoot || dynamic_cast<const TLoadedRootItem*>(item);
    }
    return facts;
}

// Nodes that stand for a group rather than a folder on disk: never explored as such.
bool IsGroupNode(const TItem* item) {
    return dynamic_cast<const TRootItem*>(item) || dynamic_cast<const TComputerRootItem*>(item) ||
           dynamic_cast<const TNetworkContainerItem*>(item) || dynamic_cast<const TManualRootItem*>(item) ||
           dynamic_cast<const TLoadedRootItem*>(item);
}

// "Explore" when the first file or unexplored folder of the selection is a folder.
QString RefreshCaption(const MainSelection& selection) {
    for (const TItem* item : selection.Items) {
        if (!item || IsGroupNode(item)) continue;
        const auto* folder = dynamic_cast<const TFolderItem*>(item);
        if (!folder) return QStringLiteral("R&efresh");
        if (!folder->IsComplete()) return QStringLiteral("E&xplore");
    }
    return QStringLiteral("R&efresh");
}

QString OpenCaption(const MainSelection& selection) {
    const QString noChildren = QStringLiteral("S&elect");
    if (selection.NodeExpanded) return selection.NodeHasChildren ? QStringLiteral("C&ollapse") : noChildren;
    if (selection.FromList) return QStringLiteral("&Open");
    return selection.NodeHasChildren ? QStringLiteral("&Expand") : noChildren;
}

bool Allows(const MainActionSpec& spec, const SelectionFacts& facts, const MainSelection& selection) {
    switch (spec.Rule) {
    case EnableRule::Always:
        return true;
    case EnableRule::Code:
        return facts.Codes[spec.Code];
    case EnableRule::TreeNodeCode:
        return selection.NodeItem && selection.NodeItem->CanDo(spec.Code, false, false);
    case EnableRule::NotPlaceholder:
        return !selection.Items.empty() && !facts.Placeholder;
    case EnableRule::ToolbarShown:
        return selection.ToolbarShown;
    }
    return false;
}

// A placeholder row can only be explored: of the code-based commands Open (when it is the
// only row), Up and Refresh stay as the other rows left them.
void NarrowForPlaceholder(MainActionState& state, const MainSelection& selection) {
    for (const MainActionSpec& spec : MainActionTable()) {
        if (spec.Rule != EnableRule::Code || spec.Id == MainActionId::Up || spec.Id == MainActionId::Refresh)
            continue;
        state.Allowed[static_cast<std::size_t>(spec.Id)] = false;
    }
    state.Allowed[static_cast<std::size_t>(MainActionId::Open)] = selection.Items.size() == 1;
    state.OpenCaption = QStringLiteral("E&xplore");
    state.RefreshCaption = QStringLiteral("E&xplore");
}

QString DeleteCaption(const SelectionFacts& facts) {
    if (!facts.Manual) return QStringLiteral("&Delete");
    if (facts.Favorite) return QStringLiteral("R&emove from My Favorite Explorations");
    return QStringLiteral("R&emove from My Manual Explorations");
}

QString NewCaption(const SelectionFacts& facts) {
    if (facts.LoadedRoot) return QStringLiteral("&Load Exploration...");
    if (facts.Favorite) return QStringLiteral("&New Favorite Exploration...");
    return QStringLiteral("&New Manual Exploration...");
}

} // namespace

MainActionState UpdateActions(const MainSelection& selection) {
    const SelectionFacts facts = GatherFacts(selection);
    MainActionState state;
    for (const MainActionSpec& spec : MainActionTable())
        state.Allowed[static_cast<std::size_t>(spec.Id)] = Allows(spec, facts, selection);
    state.RefreshCaption = RefreshCaption(selection);
    state.OpenCaption = OpenCaption(selection);
    if (facts.Placeholder) NarrowForPlaceholder(state, selection);
    state.DeleteCaption = DeleteCaption(facts);
    state.DeleteButtonCaption = facts.Manual ? QStringLiteral("Remove") : QStringLiteral("Delete");
    state.NewCaption = NewCaption(facts);
    state.AutoExploreChecked = facts.Favorite && facts.AutoExplore;
    for (const MainActionSpec& spec : MainActionTable()) {
        const auto index = static_cast<std::size_t>(spec.Id);
        state.Enabled[index] = state.Allowed[index] && spec.Available;
    }
    return state;
}

} // namespace qm
