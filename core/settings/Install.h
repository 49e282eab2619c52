// What a program does when the installer starts it with "/INSTALL": bring the favourites and
// custom reports of an older version over, record where the main program lives, and end.
#pragma once

#include <QString>
#include <QStringList>

namespace qm {

// True when the first command-line parameter (after the program name) is exactly "/INSTALL".
bool IsInstallCommand(const QStringList& parameters);

// Copies `Preferred` and `Analyzer\Report` of the newest older main-program version that has a
// key into the current key, never over a key that already exists there.
void MigrateOldSettings();

// The migration, then the program's full path as the machine-wide `Path` of the main program's
// key (quietly left out when the machine settings are not writable, i.e. not run as root).
// Returns the process's exit code.
int RunInstallSteps(const QString& programPath);

// The full path of the running executable.
QString RunningProgramPath();

} // namespace qm
