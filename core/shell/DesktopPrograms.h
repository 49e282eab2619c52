// Starting the desktop's file manager and terminal on a folder. The folder travels as an
// argument or as the working folder, never inside a command line a shell would read.
#pragma once

#include <QByteArray>
#include <QString>

namespace qm {

// Opens the folder in the file manager ("xdg-open" on $PATH with the folder as its one
// argument). Returns why not, or an empty text when it started.
QString StartFileManager(const QByteArray& folder);

// Starts the terminal ("x-terminal-emulator" on $PATH) working in the folder. Returns why
// not, or an empty text when it started.
QString StartTerminal(const QByteArray& folder);

} // namespace qm
