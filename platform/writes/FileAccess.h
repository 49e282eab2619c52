// The access a replacing file takes over from the file it replaces, as that file stands just
// before the rename (a chmod or chown made while the new content was written is kept): its
// group, its user extended attributes, its permission bits (never set-user-id, set-group-id or
// sticky) or POSIX ACL, and last of all its owner, where the process may set them. Nobody gains
// a right, the old owner included: where the owner changes, it falls under bits (or a named ACL
// entry) that grant it no more than it had as the owner; where the ACL or the group is not
// carried over, nobody it named or held gains a right, and no ACL the folder passed on stays. A
// writer that cannot give the file to the old owner owns it, with the rights it had on the old
// file, no more and no fewer: it can save the file again.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace qm {

// Keeps fd, a replacement's new file while it is written, the writer's alone: 0600, without
// the ACL its folder's default ACL passed on. Where the chmod fails it stays as created, which
// is 0600 as well, its inherited entries under an empty mask.
void KeepPrivate(int fd);

// fd: the new file, still the writer's. folder and name: where the old file is (old describes
// it, as just read). ownMode: a mode the writer asks for instead of the old one's (the ACL is
// then not copied, and the bits for the group and "other" are lowered as where the ACL cannot
// be carried over).
void TakeOldAccess(int fd, int folder, const std::string& name, const struct stat& old,
                   std::optional<mode_t> ownMode);

} // namespace qm
