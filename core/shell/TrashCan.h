// Moving files and folders to the desktop's trash (the freedesktop trash that file managers
// share), after the path guard allowed them.
#pragma once

#include "core/shell/FileOperations.h"

namespace qm {

// Trashes each path. A name that is not valid UTF-8 cannot be handed to the trash without
// naming another file, so it fails (the caller may offer to delete it for good). The progress is
// asked before each path (with the number of paths done); once it answers false, the rest are
// cancelled.
FileOpReport TrashPaths(const QByteArrayList& paths, const FileOpProgress& progress = {});

} // namespace qm
