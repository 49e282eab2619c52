// The action table: one owner per shortcut, exact captions, and the menus built from it.

#include "QtGTestPrinters.h"
#include "TempConfigDir.h"
#include "gui/app/ProgramStartup.h"
#include "gui/lister/ListerActionTable.h"
#include "gui/main/MainActions.h"
#include "gui/main/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace qm {
namespace {

// Qt fires neither of two actions that share a key in one window.
TEST(MainActionTable, NoTwoActionsShareAShortcut) {
    // Maps each parsed key to the name of the first spec that claimed it, so a second claim can
    // name both owners.
    std::map<QKeySequence, std::string> owners;
    for (const MainActionSpec& spec : MainActionTable()) {
        // An empty Shortcut string means the action has no key; testing its first character skips
        // it.
        if (!*spec.Shortcut) continue;
        const QKeySequence key(QString::fromLatin1(spec.Shortcut));
        // A non-empty text that QKeySequence cannot parse gives an empty sequence; the assertion
        // stops the test, so an unreadable key is never counted as free.
        ASSERT_FALSE(key.isEmpty()) << spec.Name << " has an unreadable shortcut " << spec.Shortcut;
        // emplace leaves the map as it is when the key is already there and returns the existing
        // entry, whose owner the failure message prints.
        const auto [it, added] = owners.emplace(key, spec.Name);
        EXPECT_TRUE(added) << spec.Name << " and " << it->second << " share " << spec.Shortcut;
    }
}

// Each pair is a lister command and the main-window command that opens the same desktop tool; the
// captions must match byte for byte, mnemonic '&' included.
TEST(MainActionTable, TheListerNamesTheDesktopToolsAsTheMainWindowDoes) {
    const std::pair<ListerActionId, MainActionId> same[] = {
        {ListerActionId::Windows, MainActionId::OpenInWindows},
        {ListerActionId::Prompt, MainActionId::Prompt},
    };
    for (const auto& [lister, main] : same)
        EXPECT_STREQ(ListerActionSpecOf(lister).Caption, MainActionSpecOf(main).Caption);
}

// A key wanted by two commands stays on the menu command only: Manual keeps F5 while FolderLister
// has none, and Save keeps Ctrl+S while Save2 has none. This also keeps NoTwoActionsShareAShortcut
// passing.
TEST(MainActionTable, KeysGivenTwiceGoToTheMenuCommand) {
    EXPECT_STREQ(MainActionSpecOf(MainActionId::Manual).Shortcut, "F5");
    EXPECT_STREQ(MainActionSpecOf(MainActionId::FolderLister).Shortcut, "");
    EXPECT_STREQ(MainActionSpecOf(MainActionId::Save).Shortcut, "Ctrl+S");
    EXPECT_STREQ(MainActionSpecOf(MainActionId::Save2).Shortcut, "");
}

// Each row pins the caption with its '&' mnemonic marker ("&&" shows one literal ampersand) and
// the exact shortcut text, where "" means no key.
TEST(MainActionTable, CaptionsAndShortcutsAreExact) {
    const struct {
        MainActionId Id;
        const char* Caption;
        const char* Shortcut;
    } rows[] = {
        {MainActionId::Refresh, "R&efresh", "Ctrl+E"},
        {MainActionId::Close, "Close Loaded Exploration...", "Ctrl+Q"},
        {MainActionId::Delete, "&Delete", "Ctrl+Del"},
        {MainActionId::SearchAnalyzer, "Search && &Analyzer...", ""},
        {MainActionId::ViewMap, "&Map Drive/Disconnect button", ""},
        {MainActionId::Top100, "&Top 100 biggest files...", "F3"},
        {MainActionId::OpenInWindows, "Open File Mana&ger here", "Ctrl+W"},
        {MainActionId::Prompt, "Open Termi&nal here", "Ctrl+Alt+P"},
        {MainActionId::Compare, "&Compare .qmf files...", "Ctrl+Alt+C"},
        {MainActionId::AddRemove, "Add or &Remove Programs", "Ctrl+Alt+R"},
        {MainActionId::Exit, "E&xit", ""},
    };
    for (const auto& row : rows) {
        EXPECT_STREQ(MainActionSpecOf(row.Id).Caption, row.Caption);
        EXPECT_STREQ(MainActionSpecOf(row.Id).Shortcut, row.Shortcut);
    }
}

// Gives a menu's entries as their texts, with "-" for each separator, so a whole menu layout
// compares as one QStringList.
QStringList MenuTexts(const QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST(MainActionTable, TheWindowsMenusComeFromTheTable) {
    // The config directory and singletons are built before the form, and as locals they are
    // destroyed after it.
    test::TempConfigDir config;
    TProgramSingletons singletons({});
    TMainForm form;
    const QList<QAction*> bar = form.menuBar()->actions();
    QStringList titles;
    for (const QAction* action : bar)
        titles << action->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Search", "&Go", "&View", "&Tools", "&Help"}));
    // Menus are looked up by object name, not by caption.
    const QMenu* file = form.findChild<QMenu*>(QStringLiteral("File1"));
    ASSERT_NE(file, nullptr);
    // Nothing is selected yet: Open reads Select (and is disabled).
    EXPECT_EQ(MenuTexts(file), (QStringList{"R&efresh",
                                            "-",
                                            "&Manual Exploration...",
                                            "&New Favorite Exploration...",
                                            "-",
                                            "&Load Exploration...",
                                            "Close Loaded Exploration...",
                                            "-",
                                            "Sa&ve Exploration...",
                                            "-",
                                            "S&elect",
                                            "&Delete",
                                            "&Rename",
                                            "Proper&ties",
                                            "-",
                                            "Export D&ata...",
                                            "-",
                                            "&Print Data...",
                                            "-",
                                            "E&xit"}));
    const QMenu* units = form.findChild<QMenu*>(QStringLiteral("DisplayUnit1"));
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(MenuTexts(units), (QStringList{"Bytes", "Kilobytes", "Megabytes", "Gigabytes"}));

    // Each action exists once and is shown by the main menu unless it belongs to popups only.
    const std::set<MainActionId> popupOnly = {MainActionId::AddToFav, MainActionId::Save2,
                                              MainActionId::Paste2, MainActionId::Auto, MainActionId::New};
    // Every action reachable from the menu bar, submenus included.
    std::set<const QAction*> shown;
    // A lambda cannot name itself, so it takes itself as `self` to recurse into each submenu.
    const auto addShown = [&](const QMenu* menu, const auto& self) -> void {
        for (const QAction* action : menu->actions()) {
            shown.insert(action);
            if (action->menu()) self(action->menu(), self);
        }
    };
    for (const QAction* menuAction : bar)
        if (menuAction->menu()) addShown(menuAction->menu(), addShown);
    // Each table id's single QAction must appear in the menus exactly when the id is not in
    // popupOnly; the message names the spec that breaks this.
    for (const MainActionSpec& spec : MainActionTable())
        EXPECT_EQ(shown.count(form.Actions().Get(spec.Id)) > 0, popupOnly.count(spec.Id) == 0) << spec.Name;
}

// Exit and About start enabled, Map and Cut disabled; Exit is then triggered on the shown window.
TEST(MainActionTable, OnlyCommandsThatExistAreEnabledAndExitCloses) {
    test::TempConfigDir config;
    TProgramSingletons singletons({});
    TMainForm form;
    EXPECT_TRUE(form.Actions().Get(MainActionId::Exit)->isEnabled());
    EXPECT_TRUE(form.Actions().Get(MainActionId::About)->isEnabled());
    EXPECT_FALSE(form.Actions().Get(MainActionId::Map)->isEnabled()); // its window comes later
    EXPECT_FALSE(form.Actions().Get(MainActionId::Cut)->isEnabled());
    form.show();
    ASSERT_TRUE(form.isVisible());
    form.AskSave = false;
    form.Actions().Get(MainActionId::Exit)->trigger();
    // Triggering Exit closed the window, so it is no longer visible.
    EXPECT_FALSE(form.isVisible());
}

} // namespace
} // namespace qm
