// The main window's commands: what the current selection is, which commands it allows, and
// running the chosen one.
#include "core/items/FolderItem.h"
#include "core/settings/Edition.h"
#include "gui/list/ListViewForm.h"
#include "gui/main/CoolBar.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainForm.h"
#include "gui/main/MainToolBar.h"
#include "gui/main/ViewerCommands.h"
#include "gui/tree/ExplorationTreeModel.h"
#include "gui/tree/ExplorationTreeView.h"

#include <QAction>

namespace qm {

// The focused side's rows: the list's selected rows when it has the focus and a selection,
// the selected node when the tree has the focus; otherwise whichever side has something.
MainSelection TMainForm::CurrentSelection() const {
    MainSelection selection;
    if (!FTreeView) return selection;
    const QModelIndex node = SelectedNode();
    selection.NodeItem = FTreeModel->ItemOf(node);
    selection.NodeHasChildren = node.isValid() && FTreeModel->hasChildren(node);
    selection.ToolbarShown = Settings.ShowToolbar;

    const auto fromList = [&] {
        for (TItem* item : FListWindow->GetSelectedItems(true))
            selection.Items.push_back(item);
        selection.FromList = true;
    };
    const auto fromTree = [&] {
        if (!node.isValid()) return;
        selection.Items.push_back(selection.NodeItem);
        selection.NodeExpanded = FTreeView->isExpanded(node);
    };
    if (ListFocused() && FListWindow->SelectedCount() > 0)
        fromList();
    else if (TreeFocused())
        fromTree();
    if (selection.Items.empty()) {
        if (FListWindow->SelectedCount() > 0)
            fromList();
        else
            fromTree();
    }
    return selection;
}

void TMainForm::UpdateActions(bool menusOnly) {
    MainActionState state = qm::UpdateActions(CurrentSelection());
    if (IsViewerEdition())
        for (MainActionId id : ViewerHiddenActions())
            state.Enabled[static_cast<std::size_t>(id)] = false;
    FActions->Apply(state);
    if (!menusOnly && FCoolBar) FCoolBar->ToolBar()->Apply(state);
}

void TMainForm::RunCommand(MainActionId id) {
    if (ViewerRefusesCommand(id)) return;
    const ModalStepDepth::Guard step(&FModalSteps);
    if (RunExplorationCommand(id) || RunFileCommand(id) || RunToolCommand(id)) return;
    switch (id) {
    case MainActionId::Exit:
        close();
        break;
    case MainActionId::Tip:
        ShowTipOfTheDay();
        break;
    case MainActionId::About:
        ShowAbout();
        break;
    case MainActionId::Refresh:
        RefreshExplore();
        break;
    case MainActionId::Open:
        if (ListFocused() && FListWindow->SelectedCount() > 0)
            OnListViewDblClick();
        else
            OpenOrToggleNode(!FTreeView->isExpanded(SelectedNode()));
        break;
    case MainActionId::Up:
        UpOneLevel();
        break;
    case MainActionId::Collapse:
        CollapseAll();
        break;
    case MainActionId::SelectAll:
        FListWindow->SelectAll();
        break;
    case MainActionId::Customize:
        FListWindow->CustomizeColumns();
        break;
    case MainActionId::Unit1:
    case MainActionId::Unit2:
    case MainActionId::Unit3:
    case MainActionId::Unit4:
        UnitCommand(id);
        break;
    default:
        break; // the View commands arrange the window themselves; the rest are never enabled here
    }
}

} // namespace qm
