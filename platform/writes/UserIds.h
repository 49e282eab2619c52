// Whose a file is, as the kernel tells owners apart inside a user namespace. Within a namespace,
// stat shows every owner the namespace does not map as one overflow id (65534), so two
// strangers look alike, and look like the namespace's own user of that number. An id that is
// not mapped, or that may stand for one that is not, matches no one here; a capability counts
// over a file only where its owner and group are both mapped, as the kernel counts it. In the
// machine's own namespace every id is mapped and nothing changes.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

namespace qm {

// Whether uid (gid), as stat shows it, is surely the id of one user (group) of this namespace.
bool UidIsMapped(uid_t uid);
bool GidIsMapped(gid_t gid);

// Whether two owners as stat shows them are surely the same user: both mapped and equal.
bool SameOwner(uid_t one, uid_t other);

// Whether the effective set holds capability (a CAP_ number): what the kernel asks, never the
// user id (root may run without it, another user may have been given it).
bool HoldsCapability(int capability);

// Whether the kernel lets capability act on file: held, and the file's owner and group mapped.
bool HoldsCapabilityOver(int capability, const struct stat& file);

} // namespace qm
