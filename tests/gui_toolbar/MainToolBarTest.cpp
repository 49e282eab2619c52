// The tool bar: its buttons, their widths with and without captions, and their enabling.

#include "gui/main/MainToolBar.h"
#include "QtGTestPrinters.h"
#include "core/language/Accelerators.h"
#include "gui/main/MainActions.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace qm {
namespace {

using B = ToolButtonId;

// Members are built in declaration order: the window first, then the actions, then the tool bar
// made over them; they are destroyed in reverse.
class MainToolBarTest : public ::testing::Test {
  protected:
    QWidget Window;
    TMainActions Actions{&Window};
    TMainToolBar ToolBar{Actions, &Window};
};

TEST_F(MainToolBarTest, ButtonsInOrderWithCaptionsAndHints) {
    const struct {
        const char* Caption;
        const char* Hint;
    } expected[] = {
        {"Up", "Go Up One Level"},
        {"Refresh", "Explore or Refresh"},
        {"Load", "Load a file"},
        {"Save", "Save data"},
        {"Search", "Search for files"},
        {"Manual", "Manually enter a drive/folder/network UNC to explore"},
        {"Delete", "Delete from disk or Remove from list"},
        {"Display", "Change display unit for size"},
        {"Map Drive", "Map a network path to a drive letter"},
        {"Disconnect", "Disconnect a network path from a drive letter"},
        {"File Lister", "List all files of current folder/drive"},
        {"Folder Lister", "List all folders of current folder/drive"},
        {"Analyzer", "Analyze the current folder/drive"},
        {"Duplicates", "Find duplicates"},
        {"Compare", "Compare two .qmf files"},
    };
    static_assert(std::size(expected) == ToolButtonCount);
    // Only direct children are taken, so widgets nested inside a button or its menu are not
    // counted.
    const QList<QToolButton*> inLayout = ToolBar.findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(inLayout.size(), qsizetype(ToolButtonCount));
    for (std::size_t i = 0; i < ToolButtonCount; ++i) {
        const QToolButton* button = ToolBar.Button(static_cast<B>(i));
        // Layout order must match the order of the ToolButtonId values.
        EXPECT_EQ(inLayout[qsizetype(i)], button) << i;
        EXPECT_EQ(button->text(), QString::fromUtf8(expected[i].Caption));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(expected[i].Hint));
        // Every button must get an icon, whatever its caption.
        EXPECT_FALSE(button->icon().isNull()) << expected[i].Caption;
    }
    // Load, Save and the map buttons start hidden.
    for (B hidden : {B::Load, B::Save, B::MapDrive, B::Disconnect})
        EXPECT_TRUE(ToolBar.Button(hidden)->isHidden()) << int(hidden);
    EXPECT_FALSE(ToolBar.Button(B::Up)->isHidden());
}

TEST_F(MainToolBarTest, DisplayDropsDownTheFourUnits) {
    // Display is the one button checked here for a drop-down; its menu must list exactly the
    // UnitActions in their order.
    const QMenu* menu = ToolBar.Button(B::Display)->menu();
    ASSERT_NE(menu, nullptr);
    QList<QAction*> units;
    for (MainActionId id : UnitActions())
        units << Actions.Get(id);
    EXPECT_EQ(menu->actions(), units);
}

TEST_F(MainToolBarTest, AButtonRunsItsAction) {
    // A click on a disabled button runs nothing, so Compare is enabled first.
    Actions.Get(MainActionId::Compare)->setEnabled(true);
    int triggered = 0;
    QObject::connect(Actions.Get(MainActionId::Compare), &QAction::triggered, [&] { ++triggered; });
    ToolBar.Button(B::Compare)->click();
    EXPECT_EQ(triggered, 1);
}

// The rule traced by the cases: a plain button with captions is max(glyph + text + 15, 65); a
// drop-down is max(text + 18, 79); without captions they are 25 and 40. For example, 16 + 20 + 15
// = 51 falls below 65.
TEST(ToolButtonWidth, WithAndWithoutCaptions) {
    const struct {
        bool DropDown, Captions;
        int Glyph, Text, Width;
    } cases[] = {
        {false, true, 16, 20, 65},  // short caption: the floor
        {false, true, 16, 34, 65},  // 16 + 34 + 15 = 65 exactly
        {false, true, 16, 60, 91},  // 16 + 60 + 15
        {false, false, 16, 60, 25}, // no caption: glyph only
        {true, true, 16, 40, 79},   // drop-down floor
        {true, true, 16, 61, 79},   // 61 + 18 = 79 exactly
        {true, true, 16, 70, 88},   // 70 + 18, the glyph does not count
        {true, false, 16, 70, 40},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToolButtonWidth(c.DropDown, c.Captions, c.Glyph, c.Text), c.Width)
            << c.DropDown << c.Captions << " text " << c.Text;
}

TEST_F(MainToolBarTest, WidthsAndHeightFollowTheCaptions) {
    QToolButton* fileLister = ToolBar.Button(B::FileLister);
    QToolButton* display = ToolBar.Button(B::Display);
    // Measuring with each button's own font makes the expected widths hold for whatever font the
    // platform gives.
    const int listerText = fileLister->fontMetrics().horizontalAdvance(fileLister->text());
    const int displayText = display->fontMetrics().horizontalAdvance(display->text());
    EXPECT_EQ(ToolBar.height(), 44);
    EXPECT_EQ(fileLister->width(), std::max(16 + listerText + 15, 65));
    EXPECT_EQ(display->width(), std::max(displayText + 18, 79));
    EXPECT_EQ(fileLister->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);

    // Without captions the bar drops to 26 and each button to its glyph-only width.
    ToolBar.SetShowCaptions(false);
    EXPECT_EQ(ToolBar.height(), 26);
    EXPECT_EQ(fileLister->width(), 25);
    EXPECT_EQ(display->width(), 40);
    EXPECT_EQ(fileLister->toolButtonStyle(), Qt::ToolButtonIconOnly);

    // Turning captions back on must restore the captioned widths, not keep the narrow ones.
    ToolBar.SetShowCaptions(true);
    EXPECT_EQ(ToolBar.height(), 44);
    EXPECT_EQ(fileLister->width(), std::max(16 + listerText + 15, 65));
}

TEST(StripAccelerator, RemovesMarksKeepsDoubledAmpersands) {
    // A single ampersand is dropped, a doubled one becomes one, and a trailing one goes.
    EXPECT_EQ(StripAccelerator(QStringLiteral("R&efresh")), QStringLiteral("Refresh"));
    EXPECT_EQ(StripAccelerator(QStringLiteral("E&xplore")), QStringLiteral("Explore"));
    EXPECT_EQ(StripAccelerator(QStringLiteral("Search && &Analyzer")), QStringLiteral("Search & Analyzer"));
    EXPECT_EQ(StripAccelerator(QStringLiteral("end&")), QStringLiteral("end"));
}

// The buttons that follow the selection take what it allows; the others their action's state.
TEST_F(MainToolBarTest, ApplyEnablesTheSelectionButtonsAndSetsCaptions) {
    // bySelection and actionOf run in parallel, so index i pairs a button with its action.
    const B bySelection[] = {B::Up,         B::Refresh,      B::Search,   B::Delete,
                             B::FileLister, B::FolderLister, B::Analyzer, B::Duplicates};
    const MainActionId actionOf[] = {MainActionId::Up,         MainActionId::Refresh,
                                     MainActionId::SearchFile, MainActionId::Delete,
                                     MainActionId::FileLister, MainActionId::FolderLister,
                                     MainActionId::Analyzer,   MainActionId::Duplicates};
    MainActionState state;
    state.RefreshCaption = QStringLiteral("E&xplore");
    state.DeleteButtonCaption = QStringLiteral("Remove");
    for (std::size_t i = 0; i < std::size(bySelection); ++i) {
        const auto index = static_cast<std::size_t>(actionOf[i]);
        // Every other one allowed; one allowed command (Delete) whose feature is missing.
        state.Allowed[index] = i % 2 == 0 || actionOf[i] == MainActionId::Delete;
        state.Enabled[index] = i % 2 == 0;
    }
    ToolBar.Apply(state);
    for (std::size_t i = 0; i < std::size(bySelection); ++i)
        EXPECT_EQ(ToolBar.Button(bySelection[i])->isEnabled(), i % 2 == 0) << i;
    // The refresh caption is shown without its accelerator mark.
    EXPECT_EQ(ToolBar.Button(B::Refresh)->text(), QStringLiteral("Explore"));
    EXPECT_EQ(ToolBar.Button(B::Delete)->text(), QStringLiteral("Remove"));

    // Apply leaves the other buttons alone; those follow their actions.
    EXPECT_FALSE(ToolBar.Button(B::Compare)->isEnabled());
    Actions.Get(MainActionId::Compare)->setEnabled(true);
    EXPECT_TRUE(ToolBar.Button(B::Compare)->isEnabled());
    // Menus-only updates change the actions but not the selection's buttons.
    Actions.Get(MainActionId::Up)->setEnabled(false);
    // Once Apply has set a selection button, disabling its action leaves the button enabled.
    EXPECT_TRUE(ToolBar.Button(B::Up)->isEnabled());
}

} // namespace
} // namespace qm
