// The mounted file systems as the exploration tree's drives and network shares: the mount
// table read and classified, and the space figures of one mount. Plain values; the item
// classes build their drives and share nodes from them.
#pragma once

#include "platform/MountInfo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

enum class VolumeKind : uint8_t { Fixed, Removable, CdRom, Remote };

// The drive kind that drive items store: 1 fixed, 2 removable or CD-ROM, 3 remote.
uint8_t DriveKindOf(VolumeKind kind);

// A mounted file system that the user sees as a drive.
struct Volume {
    std::string mountPoint; // bytes; the drive's name ("/" for the root)
    std::string device;     // the mount source
    std::string fsType;
    VolumeKind kind = VolumeKind::Fixed;
    std::string server; // remote mounts: the host ("fileserver", "10.0.0.5")
    std::string share;  // remote mounts: what of it is mounted ("docs", "/export/home")
};

// The server and share of a remote mount source: "//server/share", "server:/path",
// "user@host:path" or "scheme://host/path". An unknown form is all server, no share.
struct RemoteSource {
    std::string server;
    std::string share;
};
RemoteSource SplitRemoteSource(std::string_view source);

// What the classifier asks of the system; tests answer from a table.
struct MountProbe {
    // The block device behind a local mount is removable media (a USB stick, a card).
    std::function<bool(const MountEntry&)> isRemovable;
    // The mount point is a folder (bind mounts of single files are no drives). Only asked
    // for local mounts, since a hung network mount would block the asking.
    std::function<bool(const std::string& mountPoint)> isDirectory;
};

// The probe that reads sysfs and the file system.
MountProbe SystemMountProbe();

// The drives of a mount table, local and remote, in mounting order: one per visible mount
// point of a disk or network file system, the root always included; pseudo and memory file
// systems left out. Never touches a network mount.
std::vector<Volume> VolumesFromMountInfo(std::string_view mountInfo, const MountProbe& probe);

// The drives of this process's mount table; empty only when /proc cannot be read.
std::vector<Volume> ListVolumes();

// The network neighbourhood: remote volumes grouped by server (host names compared without
// regard to case), servers and shares in the order of the volumes.
struct RemoteServer {
    std::string server;
    std::vector<Volume> shares;
};
std::vector<RemoteServer> GroupRemoteShares(const std::vector<Volume>& volumes);

struct VolumeSpace {
    int64_t freeBytes = 0;   // available to this user
    int64_t totalBytes = 0;  // used + available: blocks reserved for the superuser are left out
    int32_t clusterSize = 1; // the file system's allocation unit
};

// A file system's block counts as statvfs gives them.
struct VolumeBlocks {
    unsigned long long total = 0;     // f_blocks
    unsigned long long free = 0;      // f_bfree, counting the reserved blocks
    unsigned long long available = 0; // f_bavail, what a user may still fill
    unsigned long long blockSize = 0; // f_frsize
};

// The space figures of those counts, as df reports them: used = total - free blocks, free =
// available blocks, total = used + free. Byte counts saturate instead of overflowing.
VolumeSpace SpaceFromBlocks(const VolumeBlocks& blocks);

// The space figures of the file system mounted at `mountPoint`; nothing when they cannot be
// read. With `timeoutMs` >= 0 the question runs on a helper thread and is given up after that
// long, so a hung network mount costs a wait, not the program; the helper is left to finish.
std::optional<VolumeSpace> ReadVolumeSpace(const std::string& mountPoint, int timeoutMs = -1);

} // namespace qm
