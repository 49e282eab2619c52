// Moving files and folders to the desktop's trash (the freedesktop trash that file managers
// share), after the path guard allowed them.
#pragma once

#include "core/shell/FileOperations.h"

namespace qm {

// Trashes each entry, after checking it is still the entry that was listed. A name that is not
// valid UTF-8 cannot be handed to the trash without naming another file, so it fails (the
// caller may offer to delete it for good). A failure carries the system's reason. The progress
// is asked before each entry (with the number of entries done); once it answers false, the rest
// are cancelled.
FileOpReport TrashPaths(const ListedEntries& entries, const FileOpProgress& progress = {});

} // namespace qm
