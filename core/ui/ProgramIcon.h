// The window programs' own icon, which every window of theirs shows: the desktop theme's copy
// of the installed icon when there is one, else the same picture drawn here, so a build run
// from its folder or a desktop that cannot read the installed file shows it too.
#pragma once

#include <QIcon>

namespace qm {

// The main program's icon, or the viewer's.
QIcon ProgramIcon(bool viewer);
// Gives the running edition's icon to the application, and with it to every window.
void SetProgramWindowIcon();

} // namespace qm
