// Renaming one file or folder in place: the new name is checked first (one plain name, not
// empty, not "." or "..", no '/' or NUL), and an existing entry is never replaced.
#pragma once

#include "core/shell/FileOperations.h"

#include <QByteArray>
#include <QString>

namespace qm {

// Why the name cannot be a file name; empty when it can.
QString CheckNewName(const QByteArray& name);

// Renames the entry (found as listed) to `newName` in the same folder. Done with the new path
// as destination, or Refused/Failed with the reason; the entry keeps its name unless Done.
FileOpEntry RenameEntry(const ListedEntry& listed, const QByteArray& newName);

} // namespace qm
