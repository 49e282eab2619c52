// A hidden switch for the program checks: QM_TEST_COMMANDS=file makes the main window write,
// once its start-up has finished, every command a user can reach in it, one per line:
//   menu<TAB>Menu > Entry<TAB>action name<TAB>key   an entry of the menu bar (submenus too)
//   button<TAB>button name                          a tool bar button that is not hidden
//   key<TAB>key<TAB>action or shortcut name         a key that runs something in the window
// The check judges the list; the program itself never reads it.
#pragma once

namespace qm {

class TMainForm;

// Writes the list when the switch is set; does nothing otherwise.
void ListCommandsForTests(TMainForm& window);

} // namespace qm
