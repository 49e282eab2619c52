// Which main-window commands the current selection allows, and the captions that follow
// it, computed from the items alone so that it is tested without a window. The window
// gathers the selection (MainSelection) and applies the result to its actions.
#pragma once

#include "gui/main/MainActionTable.h"

#include <QString>

#include <array>
#include <vector>

namespace qm {

class TItem;

struct MainSelection {
    // The selected rows in display order; nullptr stands for the placeholder row.
    std::vector<const TItem*> Items;
    bool FromList = false;           // the rows come from the list, not from the tree
    bool NodeExpanded = false;       // the rows come from the tree and its node is expanded
    bool NodeHasChildren = false;    // the selected tree node has child nodes
    const TItem* NodeItem = nullptr; // the selected tree node's item (Paste asks it alone)
    bool ToolbarShown = true;
};

struct MainActionState {
    // What the selection allows, whether or not the command exists yet.
    std::array<bool, MainActionCount> Allowed{};
    // Allowed and the command exists: what the window shows.
    std::array<bool, MainActionCount> Enabled{};
    // Untranslated captions that follow the selection.
    QString RefreshCaption;
    QString OpenCaption;
    QString DeleteCaption;
    QString DeleteButtonCaption;
    QString NewCaption;
    bool AutoExploreChecked = false;

    bool IsAllowed(MainActionId id) const { return Allowed[static_cast<std::size_t>(id)]; }
    bool IsEnabled(MainActionId id) const { return Enabled[static_cast<std::size_t>(id)]; }
};

MainActionState UpdateActions(const MainSelection& selection);

} // namespace qm
