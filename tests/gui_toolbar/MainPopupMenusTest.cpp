// The popup menus: items in order over the main menu's own actions, default items, and the
// command numbers of the two menus that can be merged with the system submenu.

#include "gui/main/MainPopupMenus.h"
#include "QtGTestPrinters.h"
#include "gui/main/MainActions.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

#include <gtest/gtest.h>

namespace qm {
namespace {

using Id = MainActionId;
using M = MainPopupId;

// Each item as "number caption" (captions as the action table gives them), "-" a separator.
QStringList Items(const TMainPopupMenus& popups, M id) {
    QStringList items;
    for (const QAction* action : popups.Menu(id)->actions()) {
        if (action->isSeparator()) {
            items << QStringLiteral("-");
            continue;
        }
        // CommandNumber gives 0 for an action with no number in this menu, and then only the name
        // is written: "9 ActionCut" in Folder but plain "ActionOpen" in Manual.
        const int number = popups.CommandNumber(id, action);
        items << (number ? QString::number(number) + QLatin1Char(' ') : QString()) + action->objectName();
    }
    return items;
}

TEST(MainPopupMenus, ItemsInOrderWithTheirNumbers) {
    // Only Folder and File carry numbers, and a number is not a position: in Folder
    // ActionDuplicates is fifth yet numbered 17, and File's numbers start at 2.
    const struct {
        M Menu;
        const char* Name;
        QStringList Items;
        const char* Default;
    } cases[] = {
        {M::Folder,
         "PopupMenuFolder",
         {"1 ActionOpen",
          "2 ActionFileLister",
          "3 ActionFolderLister",
          "4 ActionAnalyzer",
          "17 ActionDuplicates",
          "5 ActionSearchFile",
          "16 ActionCalculate",
          "-",
          "6 ActionOpenInWindows",
          "15 ActionPrompt",
          "-",
          "7 ActionAddToFav",
          "8 ActionSave2",
          "-",
          "9 ActionCut",
          "10 ActionCopy",
          "11 ActionPaste2",
          "-",
          "12 ActionDelete",
          "13 ActionRename",
          "-",
          "14 ActionRefresh"},
         "ActionOpen"},
        {M::File,
         "PopupMenuFile",
         {"2 ActionOpenInWindows", "9 ActionPrompt", "-", "10 ActionCalculate", "-", "3 ActionCut",
          "4 ActionCopy", "-", "5 ActionSave2", "-", "7 ActionDelete", "6 ActionRename", "-",
          "8 ActionRefresh"},
         nullptr},
        {M::Manual,
         "ManualPopup",
         {"ActionNew", "-", "ActionOpen", "ActionFileLister", "ActionFolderLister", "ActionAnalyzer",
          "ActionDuplicates", "ActionSearchFile", "-", "ActionSave2"},
         "ActionOpen"},
        {M::Pref,
         "PopupMenuPref",
         {"ActionOpen", "ActionFileLister", "ActionFolderLister", "ActionAnalyzer", "ActionDuplicates",
          "ActionSearchFile", "-", "ActionOpenInWindows", "ActionPrompt", "-", "ActionAuto", "-",
          "ActionSave2", "-", "ActionDelete", "-", "ActionRefresh"},
         "ActionOpen"},
        {M::Explore, "PopupMenuExplore", {"ActionOpen"}, "ActionOpen"},
        {M::LoadFolder,
         "PopupLoadMenuFolder",
         {"ActionOpen", "-", "ActionFileLister", "ActionFolderLister", "ActionAnalyzer", "ActionDuplicates",
          "ActionSearchFile", "-", "ActionOpenInWindows", "ActionPrompt", "-", "ActionSave2", "-",
          "ActionCopyFileName", "ActionCopyCompletePath", "-", "ActionClose"},
         "ActionOpen"},
        {M::LoadFile,
         "PopupLoadMenuFile",
         {"ActionOpenInWindows", "-", "ActionCopyFileName", "ActionCopyFolderName", "ActionCopyCompletePath",
          "-", "ActionSave2", "-", "ActionClose"},
         nullptr},
        {M::Unit, "UnitPopup", {"ActionUnit1", "ActionUnit2", "ActionUnit3", "ActionUnit4"}, nullptr},
    };
    // Adding a popup id without a row here fails to compile.
    static_assert(std::size(cases) == MainPopupCount);
    QWidget window;
    TMainActions actions(&window);
    // The popups are built over the same action table that the main menu uses.
    TMainPopupMenus popups(actions, &window);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QMenu* menu = popups.Menu(c.Menu);
        EXPECT_EQ(menu->objectName(), QString::fromLatin1(c.Name));
        EXPECT_EQ(Items(popups, c.Menu), c.Items);
        const QAction* defaultAction = menu->defaultAction();
        // A null Default becomes a null QString, which equals the empty result when the menu has
        // no default action.
        EXPECT_EQ(defaultAction ? defaultAction->objectName() : QString(), QString::fromLatin1(c.Default));
    }
}

TEST(MainPopupMenus, SharedActionsAndNumberLookup) {
    QWidget window;
    TMainActions actions(&window);
    TMainPopupMenus popups(actions, &window);
    // The very actions of the main menu: one enabling, one caption.
    EXPECT_TRUE(popups.Menu(M::Folder)->actions().contains(actions.Get(Id::Cut)));
    // The same QAction object sits in both menus, so enabling and captions are shared.
    EXPECT_TRUE(popups.Menu(M::File)->actions().contains(actions.Get(Id::Cut)));
    // One action, a number per menu.
    EXPECT_EQ(popups.CommandNumber(M::Folder, actions.Get(Id::Cut)), 9);
    EXPECT_EQ(popups.CommandNumber(M::File, actions.Get(Id::Cut)), 3);
    // CommandAction is the inverse lookup: 17 in Folder gives Duplicates.
    EXPECT_EQ(popups.CommandAction(M::Folder, 17), actions.Get(Id::Duplicates));
    EXPECT_EQ(popups.CommandAction(M::File, 8), actions.Get(Id::Refresh));
    // No File item is numbered 1, so the lookup finds nothing.
    EXPECT_EQ(popups.CommandAction(M::File, 1), nullptr);
    EXPECT_EQ(popups.CommandAction(M::Pref, 1), nullptr); // shown plainly, never merged
    // Open is not in the File menu, so its number there is 0.
    EXPECT_EQ(popups.CommandNumber(M::File, actions.Get(Id::Open)), 0);
}

} // namespace
} // namespace qm
