/*
 * Turns the process's mount table into the volumes shown as drives. ParseMountInfo yields the
 * entries. VolumesFromMountInfo keeps only the last mount on each point and the first mount of
 * each file-system folder. ClassifyMount then sorts each survivor by file-system type and source
 * into remote, CD-ROM, removable or fixed, or drops it. Only local mounts reach the MountProbe,
 * whose system version reads the removable flag from sysfs and checks folders with statx without
 * triggering automounts. GroupRemoteShares later gathers the remote volumes under their servers.
 */
#include "platform/Volumes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <tuple>
#include <unordered_map>

#include <climits>
#include <cstdlib>

namespace qm {

namespace {

// Compared exactly and case-sensitively with the mount's fsType; a match is classified before any
// probe runs.
constexpr std::string_view kRemoteTypes[] = {"nfs",       "nfs4",           "cifs",       "smb3",
                                             "smbfs",     "ncpfs",          "fuse.sshfs", "ceph",
                                             "glusterfs", "fuse.glusterfs", "davfs"};
constexpr std::string_view kCdRomTypes[] = {"iso9660", "udf"};
// Disk file systems whose mount source is no device path.
constexpr std::string_view kSourcelessDiskTypes[] = {"zfs"};
// Folders a virtual machine's host shares with it: they behave as local disks and have no
// server to group them by.
constexpr std::string_view kHostFolderTypes[] = {"9p", "virtiofs", "drvfs"};
// Read-only package images (snaps and the like) on loop devices: not a user's drives.
constexpr std::string_view kImageTypes[] = {"squashfs", "erofs"};

template <size_t N> bool IsOneOf(const std::string& type, const std::string_view (&types)[N]) {
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

bool IsDevicePath(const std::string& source) {
    return source.starts_with("/dev/");
}

// Image types are ruled out first, because a squashfs on /dev/loop0 would otherwise pass as a
// device-backed disk.
bool IsLocalDiskMount(const MountEntry& entry) {
    if (IsOneOf(entry.fsType, kImageTypes)) return false;
    return IsDevicePath(entry.source) || IsOneOf(entry.fsType, kSourcelessDiskTypes) ||
           IsOneOf(entry.fsType, kHostFolderTypes);
}

// The volume of one visible mount, or nothing when it is not a drive. The root is a drive
// whatever it is mounted from, since a container's overlay root is still the user's disk.
std::optional<Volume> ClassifyMount(const MountEntry& entry, const MountProbe& probe) {
    Volume volume;
    volume.mountPoint = entry.mountPoint;
    volume.device = entry.source;
    volume.fsType = entry.fsType;
    // Returning here means neither isDirectory nor isRemovable is ever called for a network mount,
    // so a hung server cannot block the listing.
    if (IsOneOf(entry.fsType, kRemoteTypes)) {
        volume.kind = VolumeKind::Remote;
        RemoteSource remote = SplitRemoteSource(entry.source);
        volume.server = std::move(remote.server);
        volume.share = std::move(remote.share);
        return volume;
    }
    const bool isRoot = entry.mountPoint == "/";
    if (!isRoot && !IsLocalDiskMount(entry) && !IsOneOf(entry.fsType, kCdRomTypes)) return std::nullopt;
    // An unset isDirectory counts as "not a folder", so every non-root local mount is dropped
    // without it.
    if (!isRoot && !(probe.isDirectory && probe.isDirectory(entry.mountPoint))) return std::nullopt;
    // Only device-path sources are asked about removability; zfs and host-shared folders always
    // end up Fixed.
    if (IsOneOf(entry.fsType, kCdRomTypes))
        volume.kind = VolumeKind::CdRom;
    else if (IsDevicePath(entry.source) && probe.isRemovable && probe.isRemovable(entry))
        volume.kind = VolumeKind::Removable;
    else
        volume.kind = VolumeKind::Fixed;
    return volume;
}

// Only A to Z are folded; other bytes of a host name are compared as they are.
std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A file that cannot be opened or read yields an empty string, not an error.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Empty when the path cannot be resolved, for example when it does not exist.
std::string RealPath(const std::string& path) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return {};
    std::string result(real);
    free(real);
    return result;
}

bool Exists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

// The sysfs folder of the disk that holds a mount: a partition leads to its disk.
std::string DiskSysFolder(const MountEntry& entry) {
    std::string folder;
    const std::string device = RealPath(entry.source); // /dev/disk/by-uuid/... and /dev/mapper/...
    // The last component of the resolved device is used, so /dev/sda1 leads to
    // /sys/class/block/sda1. The major:minor lookup below covers sources that resolve to no device
    // node.
    if (!device.empty()) folder = RealPath("/sys/class/block/" + device.substr(device.rfind('/') + 1));
    if (folder.empty())
        folder =
            RealPath("/sys/dev/block/" + std::to_string(entry.major) + ':' + std::to_string(entry.minor));
    // A partition's folder sits inside its disk's folder, for example .../block/sda/sda1 becomes
    // .../block/sda, where the removable flag is kept.
    if (!folder.empty() && Exists(folder + "/partition")) folder.erase(folder.rfind('/'));
    return folder;
}

bool IsRemovableDisk(const MountEntry& entry) {
    const std::string folder = DiskSysFolder(entry);
    return !folder.empty() && ReadWholeFile(folder + "/removable").starts_with('1');
}

// AT_SYMLINK_NOFOLLOW means a symlink is not counted as a folder, and AT_NO_AUTOMOUNT keeps the
// check from mounting anything.
bool IsDirectoryNoAutomount(const std::string& path) {
    struct statx info;
    return statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_TYPE, &info) == 0 &&
           S_ISDIR(info.stx_mode);
}

} // namespace

uint8_t DriveKindOf(VolumeKind kind) {
    switch (kind) {
    case VolumeKind::Fixed:
        return 1;
    case VolumeKind::Removable:
    case VolumeKind::CdRom:
        return 2;
    case VolumeKind::Remote:
        return 3;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

RemoteSource SplitRemoteSource(std::string_view source) {
    RemoteSource remote;
    auto splitAt = [&](std::string_view rest, size_t separator) {
        remote.server = std::string(rest.substr(0, separator));
        if (separator != std::string_view::npos) remote.share = std::string(rest.substr(separator + 1));
    };
    // "//fs/docs" gives server "fs" and share "docs"; the split is at the first slash or
    // backslash, whichever comes first.
    if (source.starts_with("//") || source.starts_with("\\\\")) {
        const std::string_view rest = source.substr(2);
        splitAt(rest, rest.find_first_of("/\\"));
    } else if (const size_t scheme = source.find("://"); scheme != std::string_view::npos) {
        const std::string_view rest = source.substr(scheme + 3);
        splitAt(rest, rest.find('/'));
    } else if (source.starts_with('[') && source.find("]:") != std::string_view::npos) {
        const size_t close = source.find("]:"); // [fe80::1]:/export
        remote.server = std::string(source.substr(1, close - 1));
        remote.share = std::string(source.substr(close + 2));
        return remote;
    } else {
        // "host:/export/home" gives server "host" and share "/export/home". A source without a
        // colon is all server.
        splitAt(source, source.find(':'));
    }
    // user@host: the host is the server.
    if (const size_t at = remote.server.rfind('@'); at != std::string::npos) remote.server.erase(0, at + 1);
    return remote;
}

std::vector<Volume> VolumesFromMountInfo(std::string_view mountInfo, const MountProbe& probe) {
    const std::vector<MountEntry> entries = ParseMountInfo(mountInfo);
    // A later mount on the same point hides the earlier one.
    std::unordered_map<std::string_view, size_t> lastOnPoint;
    // The string_view keys point into entries, which outlives both this map and seen.
    for (size_t i = 0; i < entries.size(); ++i)
        lastOnPoint[entries[i].mountPoint] = i;

    // The same folder of the same file system mounted again (a bind mount) is one drive.
    std::set<std::tuple<unsigned, unsigned, std::string_view>> seen;
    std::vector<Volume> volumes;
    for (size_t i = 0; i < entries.size(); ++i) {
        const MountEntry& entry = entries[i];
        if (lastOnPoint[entry.mountPoint] != i) continue;
        // The triple is recorded before classification, so a first mount that turns out to be no
        // drive still hides later bind mounts of the same folder. The root is kept even when it
        // repeats one.
        const bool firstOfItsKind = seen.emplace(entry.major, entry.minor, entry.root).second;
        if (!firstOfItsKind && entry.mountPoint != "/") continue;
        if (auto volume = ClassifyMount(entry, probe)) volumes.push_back(std::move(*volume));
    }
    return volumes;
}

MountProbe SystemMountProbe() {
    return MountProbe{IsRemovableDisk, IsDirectoryNoAutomount};
}

std::vector<Volume> ListVolumes() {
    return VolumesFromMountInfo(ReadWholeFile("/proc/self/mountinfo"), SystemMountProbe());
}

std::vector<RemoteServer> GroupRemoteShares(const std::vector<Volume>& volumes) {
    std::vector<RemoteServer> servers;
    std::unordered_map<std::string, size_t> byName;
    for (const Volume& volume : volumes) {
        if (volume.kind != VolumeKind::Remote) continue;
        // The server keeps the spelling of its first volume: "FS" then "fs" gives one server "FS"
        // holding both shares.
        const auto [found, added] = byName.emplace(AsciiLower(volume.server), servers.size());
        if (added) servers.push_back(RemoteServer{volume.server, {}});
        servers[found->second].shares.push_back(volume);
    }
    return servers;
}

} // namespace qm
