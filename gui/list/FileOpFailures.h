// The one message a file operation shows when anything in it failed: how many entries, what
// could not be done to them, and each entry's path with the system's reason.
#pragma once

#include "core/shell/FileOperations.h"

#include <QString>

namespace qm {

enum class FileOpKind { Trash, Delete, Copy, Move };

// The entries that were refused or failed (a cancelled entry is what the user asked for).
std::vector<const FileOpEntry*> FailedEntries(const FileOpReport& report);
// Why the entry failed, for people: its message, else the system's text of its error.
QString FailureReason(const FileOpEntry& entry);
// "2 items could not be deleted:" and a line per failed entry; empty when nothing failed.
QString FailureText(const FileOpReport& report, FileOpKind kind);
// Shows FailureText in the error box when anything failed.
void ShowFailures(const FileOpReport& report, FileOpKind kind);

} // namespace qm
