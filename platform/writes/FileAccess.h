// The access a replacing file takes over from the file it replaces: permission bits (never
// set-user-id, set-group-id or sticky), owner and group where the process may set them, the
// POSIX ACL and the user's extended attributes; all before the first byte is written, so the
// new content is never readable by anyone who could not read the old. Where the ACL or the
// group is not carried over, nobody it named or held gains a right, and no ACL the folder
// passed on stays. A writer that cannot give the file to the old owner owns it, with the rights
// it had on the old file, no more and no fewer: it can save the file again.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace qm {

// fd: the new file, still empty. folder and name: where the old file is (old describes it).
// ownMode: a mode the writer asks for instead of the old one's (the ACL is then not copied, and
// the bits for the group and "other" are lowered as where the ACL cannot be carried over).
void TakeOldAccess(int fd, int folder, const std::string& name, const struct stat& old,
                   std::optional<mode_t> ownMode);

} // namespace qm
