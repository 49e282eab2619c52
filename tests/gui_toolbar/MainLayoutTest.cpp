// The window's layout switches: applied from the settings, toggled by the View commands and
// written back into the settings.

#include "gui/main/MainLayout.h"
#include "QtGTestPrinters.h"
#include "gui/main/CoolBar.h"
#include "gui/main/MainActions.h"
#include "gui/screenshots/MainLayoutScreenshot.h"
#include "gui/main/MainToolBar.h"
#include "gui/main/PathBar.h"
#include "gui/tree/TreePanel.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace qm {
namespace {

using Id = MainActionId;

class MainLayoutTest : public ::testing::Test {
  protected:
    // isVisible() is true only when the widget and every ancestor are shown, so the host must be
    // on screen before any Shown check can pass.
    void SetUp() override { Host.show(); }

    QAction* Action(Id id) const { return Host.Actions->Get(id); }
    // A button inside a hidden tool bar reads as not shown here even when its own hidden flag is
    // clear; use isHidden to test the flag alone.
    bool Shown(const QWidget* widget) const { return widget->isVisible(); }
    TMainToolBar* ToolBar() const { return Host.CoolBar->ToolBar(); }
    TPathBar* PathBar() const { return Host.CoolBar->PathBar(); }
    // The View commands are enabled as the action table says before the user picks one.
    void EnableViewCommands() {
        // QAction::trigger does nothing on a disabled action, so later tests would toggle nothing
        // without this step.
        for (Id id : {Id::TreeView, Id::ToolBar, Id::ViewMap, Id::Button, Id::Path, Id::StatusBar})
            Action(id)->setEnabled(true);
    }

    // Each test gets a fresh host, so its Settings start from their defaults.
    TMainLayoutSample Host;
};

TEST_F(MainLayoutTest, DefaultsShowEverythingButTheMapButtons) {
    Host.Layout->ApplySettings();
    for (const QWidget* part :
         {static_cast<const QWidget*>(Host.CoolBar), static_cast<const QWidget*>(ToolBar()),
          static_cast<const QWidget*>(PathBar()), static_cast<const QWidget*>(Host.TreePanel),
          static_cast<const QWidget*>(Host.statusBar())})
        EXPECT_TRUE(Shown(part)) << part->objectName().toStdString();
    // ShowMap is off by default, so the map buttons are the one part left hidden.
    EXPECT_FALSE(Shown(ToolBar()->Button(ToolButtonId::MapDrive)));
    EXPECT_TRUE(ToolBar()->ShowCaptions());
    for (Id id : {Id::TreeView, Id::ToolBar, Id::Button, Id::Path, Id::StatusBar})
        EXPECT_TRUE(Action(id)->isChecked()) << int(id);
    EXPECT_FALSE(Action(Id::ViewMap)->isChecked());
    // 177 is the tree width the default settings give.
    EXPECT_EQ(Host.TreePanel->width(), 177);
}

TEST_F(MainLayoutTest, StoredSwitchesArrangeTheWindow) {
    Host.Settings.ShowTreeView = false;
    Host.Settings.ShowToolbar = false;
    Host.Settings.ShowMap = true;
    Host.Settings.ShowButtonLabel = false;
    Host.Settings.ShowStatusBar = false;
    // The switches are read when ApplySettings runs, so they must be set before this call.
    Host.Layout->ApplySettings();
    EXPECT_FALSE(Shown(ToolBar()));
    // ShowPath keeps its default of true, so the path band keeps the cool bar shown even with the
    // tool bar off.
    EXPECT_TRUE(Shown(PathBar()));
    EXPECT_TRUE(Shown(Host.CoolBar));
    EXPECT_FALSE(Shown(Host.TreePanel));
    EXPECT_FALSE(Shown(Host.statusBar()));
    EXPECT_FALSE(ToolBar()->ShowCaptions());
    // The tool bar is hidden, so isVisible would be false whatever the map switch says; isHidden
    // reads the button's own flag.
    EXPECT_FALSE(ToolBar()->Button(ToolButtonId::MapDrive)->isHidden());
    // Captions and map buttons cannot be switched while the tool bar is off.
    EXPECT_FALSE(Action(Id::Button)->isEnabled());
    EXPECT_FALSE(Action(Id::ViewMap)->isEnabled());
    // The checks still mirror the stored switches even where the command is disabled.
    EXPECT_FALSE(Action(Id::ToolBar)->isChecked());
    EXPECT_TRUE(Action(Id::ViewMap)->isChecked());
    EXPECT_FALSE(Action(Id::Button)->isChecked());
}

TEST_F(MainLayoutTest, TheStoredTreeWidthIsApplied) {
    Host.Settings.TreeViewWidth = 260;
    Host.Layout->ApplySettings();
    // Pane 0 of the splitter is the tree panel.
    EXPECT_EQ(Host.Splitter->sizes().value(0), 260);
}

TEST_F(MainLayoutTest, ToolbarOffDisablesButtonLabelAndMapCommands) {
    Host.Layout->ApplySettings();
    EnableViewCommands();
    // Each trigger flips the setting, and Button and ViewMap follow the tool bar's state.
    Action(Id::ToolBar)->trigger();
    EXPECT_FALSE(Host.Settings.ShowToolbar);
    EXPECT_FALSE(Action(Id::Button)->isEnabled());
    EXPECT_FALSE(Action(Id::ViewMap)->isEnabled());
    Action(Id::ToolBar)->trigger();
    EXPECT_TRUE(Host.Settings.ShowToolbar);
    EXPECT_TRUE(Action(Id::Button)->isEnabled());
    EXPECT_TRUE(Action(Id::ViewMap)->isEnabled());
}

// Each View command: its check, the setting it writes and what it shows or hides.
TEST_F(MainLayoutTest, EachViewCommandTogglesItsPart) {
    Host.Layout->ApplySettings();
    EnableViewCommands();
    // The member pointer lets one loop read and compare whichever setting a case names.
    const struct {
        Id Command;
        bool TMainFormSettings::*Setting;
        std::function<bool()> PartShown;
    } cases[] = {
        {Id::TreeView, &TMainFormSettings::ShowTreeView, [&] { return Shown(Host.TreePanel); }},
        {Id::ToolBar, &TMainFormSettings::ShowToolbar, [&] { return Shown(ToolBar()); }},
        {Id::ViewMap, &TMainFormSettings::ShowMap,
         [&] {
             // The map switch counts as on only when both map buttons are shown.
             return Shown(ToolBar()->Button(ToolButtonId::MapDrive)) &&
                    Shown(ToolBar()->Button(ToolButtonId::Disconnect));
         }},
        {Id::Button, &TMainFormSettings::ShowButtonLabel,
         [&] { return ToolBar()->ShowCaptions() && ToolBar()->height() == 44; }},
        {Id::Path, &TMainFormSettings::ShowPath, [&] { return Shown(PathBar()); }},
        {Id::StatusBar, &TMainFormSettings::ShowStatusBar, [&] { return Shown(Host.statusBar()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Action(c.Command)->text().toStdString());
        // Each case triggers twice and so restores its setting; the ViewMap and Button cases
        // depend on the ToolBar case leaving the tool bar on, since their commands are disabled
        // while it is off.
        const bool before = Host.Settings.*c.Setting;
        EXPECT_EQ(c.PartShown(), before);
        Action(c.Command)->trigger();
        EXPECT_EQ(Host.Settings.*c.Setting, !before);
        EXPECT_EQ(Action(c.Command)->isChecked(), !before);
        EXPECT_EQ(c.PartShown(), !before);
        Action(c.Command)->trigger();
        EXPECT_EQ(Host.Settings.*c.Setting, before);
        EXPECT_EQ(c.PartShown(), before);
    }
}

// Trace: tool bar off leaves the path band, so the cool bar stays; path off empties it; tool bar
// on brings it back with the path hidden; tool bar off empties it again; path on shows it.
TEST_F(MainLayoutTest, CoolBarHidesOnlyWhenBothBandsAreOff) {
    Host.Layout->ApplySettings();
    EnableViewCommands();
    Action(Id::ToolBar)->trigger();
    EXPECT_TRUE(Shown(Host.CoolBar));
    Action(Id::Path)->trigger();
    EXPECT_FALSE(Shown(Host.CoolBar));
    Action(Id::ToolBar)->trigger();
    EXPECT_TRUE(Shown(Host.CoolBar));
    EXPECT_TRUE(Shown(ToolBar()));
    EXPECT_FALSE(Shown(PathBar()));
    Action(Id::ToolBar)->trigger();
    EXPECT_FALSE(Shown(Host.CoolBar));
    Action(Id::Path)->trigger();
    EXPECT_TRUE(Shown(Host.CoolBar));
    EXPECT_TRUE(Shown(PathBar()));
}

TEST_F(MainLayoutTest, ClosingTheTreePanelUnchecksTreeView) {
    Host.Layout->ApplySettings();
    EnableViewCommands();
    // The panel's own close button must go through the same path as the View command, unchecking
    // it and writing the setting.
    Host.TreePanel->CloseButton()->click();
    EXPECT_FALSE(Shown(Host.TreePanel));
    EXPECT_FALSE(Action(Id::TreeView)->isChecked());
    EXPECT_FALSE(Host.Settings.ShowTreeView);
    Action(Id::TreeView)->trigger(); // back, at its width
    EXPECT_TRUE(Shown(Host.TreePanel));
    EXPECT_TRUE(Host.Settings.ShowTreeView);
    // The width the panel had before closing, 177, comes back with it.
    EXPECT_EQ(Host.Splitter->sizes().value(0), 177);
}

TEST_F(MainLayoutTest, DraggingTheHandleStoresTheTreeWidth) {
    Host.Layout->ApplySettings();
    // handle(0) is never shown in a QSplitter; handle(1) sits between the tree pane and the next.
    QSplitterHandle* handle = Host.Splitter->handle(1);
    // Pressing at the handle's centre makes sure the press lands on it.
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    // Events are sent straight to the handle, so no real mouse or event loop is needed.
    const auto send = [handle](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(handle, &event);
    };
    send(QEvent::MouseButtonPress, grip, Qt::LeftButton);
    // Moving 63 pixels right with the left button held drags the handle; the release ends the
    // drag.
    send(QEvent::MouseMove, grip + QPoint(63, 0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, grip + QPoint(63, 0), Qt::NoButton);
    // 177 + 63 = 240 must reach both the splitter and the stored TreeViewWidth, so the drag itself
    // writes the setting.
    EXPECT_EQ(Host.Splitter->sizes().value(0), 177 + 63);
    EXPECT_EQ(Host.Settings.TreeViewWidth, 177 + 63);
}

} // namespace
} // namespace qm
