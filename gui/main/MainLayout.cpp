/*
 * Arranges the main window's parts from TMainFormSettings and keeps the settings in step with
 * them. The constructor fixes how the splitter shares space and connects the six View actions and
 * the splitter to handlers; ApplySettings then sets the actions' checks and the parts' visibility
 * from the stored switches. Each Show handler writes its switch back and shows or hides its part,
 * and the tool bar and path bar share the cool bar, which is hidden only when both are off. The
 * settings are held by reference, so they must outlive this object.
 */
#include "gui/main/MainLayout.h"

#include "gui/main/CoolBar.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainFormSettings.h"
#include "gui/main/MainToolBar.h"
#include "gui/main/PathBar.h"
#include "gui/tree/TreePanel.h"

#include <QAction>
#include <QSplitter>
#include <QStatusBar>

#include <algorithm>

namespace qm {

TMainLayout::TMainLayout(const TMainLayoutParts& parts, TMainFormSettings& settings, QObject* parent)
    : QObject(parent), FParts(parts), FSettings(settings) {
    // The tree keeps its width when the window is resized; the list takes the rest.
    FParts.Splitter->setStretchFactor(0, 0);
    FParts.Splitter->setStretchFactor(1, 1);
    // The tree cannot be dragged down to nothing; it disappears only through the TreeView command
    // or its own close signal.
    FParts.Splitter->setCollapsible(0, false);
    connect(FParts.Splitter, &QSplitter::splitterMoved, this, [this] {
        // The width is recorded only while the panel is shown, so a hidden panel's zero width
        // never replaces the stored one.
        if (!FParts.TreePanel->isHidden()) FSettings.TreeViewWidth = FParts.Splitter->sizes().value(0);
    });
    // On the panel's Closed signal only the switch and the action's check follow; the panel's
    // visibility is not touched here.
    connect(FParts.TreePanel, &TTreePanel::Closed, this, &TMainLayout::TreePanelClosed);

    // Each View action is paired with its handler; triggered passes the new check state as the
    // handler's shown argument.
    const struct {
        MainActionId Id;
        void (TMainLayout::*Show)(bool);
    } commands[] = {
        {MainActionId::TreeView, &TMainLayout::ShowTreeView},
        {MainActionId::ToolBar, &TMainLayout::ShowToolbar},
        {MainActionId::ViewMap, &TMainLayout::ShowMap},
        {MainActionId::Button, &TMainLayout::ShowButtonLabel},
        {MainActionId::Path, &TMainLayout::ShowPath},
        {MainActionId::StatusBar, &TMainLayout::ShowStatusBar},
    };
    // The action has already inverted its check when triggered fires.
    for (const auto& command : commands)
        connect(FParts.Actions->Get(command.Id), &QAction::triggered, this, command.Show);
}

void TMainLayout::ApplySettings() {
    const struct {
        MainActionId Id;
        bool Checked;
    } checks[] = {
        {MainActionId::TreeView, FSettings.ShowTreeView}, {MainActionId::ToolBar, FSettings.ShowToolbar},
        {MainActionId::ViewMap, FSettings.ShowMap},       {MainActionId::Button, FSettings.ShowButtonLabel},
        {MainActionId::Path, FSettings.ShowPath},         {MainActionId::StatusBar, FSettings.ShowStatusBar},
    };
    // setChecked does not emit triggered, so no handler runs here; the parts are set one by one
    // below instead.
    for (const auto& check : checks)
        FParts.Actions->Get(check.Id)->setChecked(check.Checked);
    TMainToolBar* toolBar = FParts.CoolBar->ToolBar();
    toolBar->SetShowCaptions(FSettings.ShowButtonLabel);
    toolBar->SetMapButtonsShown(FSettings.ShowMap);
    ShowToolbar(FSettings.ShowToolbar);
    ShowPath(FSettings.ShowPath);
    FParts.TreePanel->setVisible(FSettings.ShowTreeView);
    ApplyTreeViewWidth();
    FParts.StatusBar->setVisible(FSettings.ShowStatusBar);
}

void TMainLayout::ShowTreeView(bool shown) {
    FSettings.ShowTreeView = shown;
    FParts.TreePanel->setVisible(shown);
    if (shown) ApplyTreeViewWidth();
}

void TMainLayout::TreePanelClosed() {
    FSettings.ShowTreeView = false;
    FParts.Actions->Get(MainActionId::TreeView)->setChecked(false);
}

// A hidden panel keeps the width it will come back with.
void TMainLayout::ApplyTreeViewWidth() {
    if (FParts.TreePanel->isHidden()) return;
    QList<int> sizes = FParts.Splitter->sizes();
    if (sizes.size() < 2) return;
    // Example: sizes 250 and 750 with a stored width of 300 give 300 and 700; before layout, sizes
    // 0 and 0 with a width of 200 give a total of 201, so 200 and 1, keeping the list side at
    // least one pixel.
    const int total = std::max(sizes[0] + sizes[1], FSettings.TreeViewWidth + 1);
    sizes[0] = FSettings.TreeViewWidth;
    sizes[1] = total - FSettings.TreeViewWidth;
    FParts.Splitter->setSizes(sizes);
}

void TMainLayout::ShowToolbar(bool shown) {
    FSettings.ShowToolbar = shown;
    FParts.CoolBar->ToolBar()->setVisible(shown);
    // Captions and map buttons belong to the tool bar: nothing to switch while it is hidden.
    FParts.Actions->Get(MainActionId::ViewMap)->setEnabled(shown);
    FParts.Actions->Get(MainActionId::Button)->setEnabled(shown);
    // The cool bar may have to hide or reappear now that one of its two bands has changed.
    UpdateCoolBar();
}

void TMainLayout::ShowMap(bool shown) {
    FSettings.ShowMap = shown;
    FParts.CoolBar->ToolBar()->SetMapButtonsShown(shown);
}

void TMainLayout::ShowButtonLabel(bool shown) {
    FSettings.ShowButtonLabel = shown;
    FParts.CoolBar->ToolBar()->SetShowCaptions(shown);
}

void TMainLayout::ShowPath(bool shown) {
    FSettings.ShowPath = shown;
    FParts.CoolBar->PathBar()->setVisible(shown);
    UpdateCoolBar();
}

void TMainLayout::ShowStatusBar(bool shown) {
    FSettings.ShowStatusBar = shown;
    FParts.StatusBar->setVisible(shown);
}

void TMainLayout::UpdateCoolBar() {
    // The cool bar stays visible while either the tool bar or the path bar is switched on.
    FParts.CoolBar->setVisible(FSettings.ShowToolbar || FSettings.ShowPath);
}

} // namespace qm
