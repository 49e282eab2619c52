// Deleting for good, through descriptors: a folder is emptied entry by entry relative to its
// own descriptor, symlinks are removed as links and never followed, other file systems
// mounted inside are left alone, and only two folders are open at any depth (the walk goes
// back up through "..", checking it is the folder it came from).
#pragma once

#include "core/shell/FileOperations.h"

namespace qm {

// Deletes each entry for good after the path guard allowed it. Progress gets the number of
// entries removed so far; a cancel leaves whatever was not removed yet in place.
FileOpReport DeletePaths(const ListedEntries& entries, const FileOpProgress& progress);

// Deletes one entry without asking the path guard (for trees this program just made).
// `removed` counts the entries removed.
FileOpEntry RemoveTree(const ListedEntry& listed, const FileOpProgress& progress, uint64_t& removed);

} // namespace qm
