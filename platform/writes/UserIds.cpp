#include "platform/writes/UserIds.h"

#include "platform/FileDescriptor.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace qm {

namespace {

// A small file of /proc, whole; nullopt where it cannot be read.
std::optional<std::string> ReadProcText(const char* path) {
    FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return text;
        text.append(buffer, static_cast<size_t>(got));
    }
}

// The id the kernel shows for an owner the namespace does not map.
uint32_t OverflowId(const char* path) {
    const std::string text = ReadProcText(path).value_or(std::string());
    char* end = nullptr;
    const unsigned long id = std::strtoul(text.c_str(), &end, 10);
    return end == text.c_str() ? 65534u : static_cast<uint32_t>(id);
}

// Whether id (as this namespace sees it) lies in one of the map's ranges ("inside outside
// count" lines, which the kernel keeps from overlapping). A namespace whose ranges cover all
// 2^32 - 1 ids (the machine's own, or one its creator mapped whole) overflows nothing, so there
// the overflow id is a user like any other. Elsewhere the overflow id may stand for any owner
// the map leaves out, even where the map also gives that number to a user of its own (a
// rootless container's nobody), and is taken for a stranger. An empty map (a namespace whose
// ids are not written yet) maps no one. Where the map cannot be read (no /proc), every id is
// taken as mapped, as on a machine without namespaces.
bool IsMapped(const char* mapPath, const char* overflowPath, uint32_t id) {
    const std::optional<std::string> map = ReadProcText(mapPath);
    if (!map) return true;
    bool found = false;
    uint64_t covered = 0;
    const char* at = map->c_str();
    for (;;) {
        uint64_t inside = 0, outside = 0, count = 0;
        int used = 0;
        if (std::sscanf(at, " %" SCNu64 " %" SCNu64 " %" SCNu64 "%n", &inside, &outside, &count, &used) != 3)
            break;
        at += used;
        covered += count;
        if (id >= inside && id - inside < count) found = true;
    }
    if (covered >= 4294967295u) return true;
    return found && id != OverflowId(overflowPath);
}

} // namespace

bool UidIsMapped(uid_t uid) {
    return IsMapped("/proc/self/uid_map", "/proc/sys/kernel/overflowuid", uid);
}

bool GidIsMapped(gid_t gid) {
    return IsMapped("/proc/self/gid_map", "/proc/sys/kernel/overflowgid", gid);
}

bool SameOwner(uid_t one, uid_t other) {
    return one == other && UidIsMapped(one);
}

bool HoldsCapability(int capability) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, sets) != 0) return false;
    return (sets[capability / 32].effective >> (capability % 32)) & 1u;
}

bool HoldsCapabilityOver(int capability, const struct stat& file) {
    return HoldsCapability(capability) && UidIsMapped(file.st_uid) && GidIsMapped(file.st_gid);
}

} // namespace qm
