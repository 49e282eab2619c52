// Copying and moving files and folders into a folder without ever replacing anything there
// (a taken name gets a number) and without following symlinks (a symlink is copied as a
// link). Modes and times are kept; a move that crosses file systems copies, then deletes.
#pragma once

#include "core/shell/FileOperations.h"

namespace qm {

// Deepest folder nesting a copy descends into: two descriptors stay open per level.
inline constexpr int kMaxCopyDepth = 256;

// Copies each source into `folder` (opened as listed, see ListedEntry). A cancel removes the copy that was
// under way; copies already finished stay. Progress gets the bytes copied so far.
FileOpReport CopyPaths(const QByteArrayList& sources, const ListedEntry& folder,
                       const FileOpProgress& progress);

// Moves each source into `folder` (sources pass the path guard first). Within one file
// system an entry moves in one step; across file systems it is copied, and the source is
// deleted only when the whole copy succeeded (a failed or cancelled copy is removed again).
FileOpReport MovePaths(const QByteArrayList& sources, const ListedEntry& folder,
                       const FileOpProgress& progress);

} // namespace qm
