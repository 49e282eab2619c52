// The kernel's rules for writing into folders that others share or that only grow, asked before
// a write starts, so that what the kernel would refuse halfway (at the rename, or at removing
// the temporary file) is refused first, with its reason, and leaves nothing behind. Each takes
// the folder as any descriptor of it (O_PATH included), as the walk to a target holds it.
#pragma once

#include <sys/stat.h>

#include <optional>

namespace qm {

// The sticky bit: only the file's owner, the folder's owner or a process holding CAP_FOWNER over
// the file (whose owner and group its user namespace maps) may rename over (or remove) file in
// folder. An owner the namespace does not map is neither the user nor the folder's owner.
bool StickyFolderForbids(int folder, const struct stat& file);

// fs.protected_regular, as the kernel keeps it for an open that may create: in a sticky folder
// that others may write to (world-writable from level 1, group-writable too from level 2), an
// existing regular file that belongs neither to this user nor to the folder's owner is not
// written, whatever the capabilities. An owner the user namespace does not map belongs to
// neither, even where the folder's owner is unmapped too.
bool ProtectedRegularForbids(int folder, const struct stat& file);

// The append-only attribute (chattr +a): the folder takes new names, but none of its entries
// may be renamed over or removed, so no temporary file there could take its place or be taken
// away again. False where the file system cannot tell.
bool FolderIsAppendOnly(int folder);

// The fs.protected_regular level the rule applies instead of the machine's, which tests must not
// change; nullopt goes back to the machine's.
void SetProtectedRegularLevelForTests(std::optional<int> level);

} // namespace qm
