// What a program does when the installer starts it with "/INSTALL": bring the favourites and
// custom reports of an older version over, record where the main program lives, and end. Both
// GUI editions run the same steps; the running edition decides what they touch.
#pragma once

#include <QString>
#include <QStringList>

namespace qm {

// True when the first command-line parameter (after the program name) is exactly "/INSTALL".
bool IsInstallCommand(const QStringList& parameters);

// Copies `Analyzer\Report` (3.2: `Analyser\Report`) of the newest older version of the running
// edition that has a key into the edition's current key, never over a key that already exists
// there. The main program also copies its favourites (`Preferred`); the viewer has none.
void MigrateOldSettings();

// The migration, then, for the main program only, its full path as the machine-wide `Path` of
// its key (quietly left out when the machine settings are not writable, i.e. not run as root).
// Returns the process's exit code. An entry point calls only this under "/INSTALL".
int RunInstallSteps(const QString& programPath);

// The full path of the running executable.
QString RunningProgramPath();

} // namespace qm
