// Quoting for the command lines we write into other programs' files: the Exec keys of
// desktop entries (and the file managers' action files that share their rules) and the
// plain shell scripts that some file managers run. Every byte of a path is kept: nothing
// that a reader expands can reach it unquoted.
#pragma once

#include <QByteArray>

namespace qm {

// One argument of an Exec command line by the desktop entry rules: in double quotes, with
// '"', '`', '$' and '\' preceded by a backslash and '%' doubled (no field code can hide in
// a path). Not yet escaped for the file's value syntax (see EscapeDesktopValue).
QByteArray QuoteExecArgument(const QByteArray& argument);

// A value as a desktop entry (key file) stores it: '\' doubled and line breaks and tabs
// written as \n, \r, \t, so a value never spans lines and never starts another key.
QByteArray EscapeDesktopValue(const QByteArray& value);

// An argument for a POSIX shell: in single quotes, each single quote written as '\''.
QByteArray ShellSingleQuote(const QByteArray& argument);

} // namespace qm
