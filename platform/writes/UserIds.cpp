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
#include <cstring>
#include <string>

namespace qm {

namespace {

// A small file of /proc, whole; empty where it cannot be read.
std::string ReadProcText(const char* path) {
    FileDescriptor file(::open(path, O_RDONLY | O_CLOEXEC));
    std::string text;
    if (file.Get() < 0) return text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

// The id the kernel shows for an owner the namespace does not map.
uint32_t OverflowId(const char* path) {
    const std::string text = ReadProcText(path);
    char* end = nullptr;
    const unsigned long id = std::strtoul(text.c_str(), &end, 10);
    return end == text.c_str() ? 65534u : static_cast<uint32_t>(id);
}

// Whether id (as this namespace sees it) lies in one of the map's ranges ("inside outside
// count" lines). The machine's own namespace maps all 2^32 - 1 ids; there nothing is
// overflowed, so the overflow id is a user like any other. Elsewhere the overflow id may stand
// for any owner the map leaves out, and is taken for a stranger. Where the map cannot be read
// (no /proc), every id is taken as mapped, as on a machine without namespaces.
bool IsMapped(const char* mapPath, const char* overflowPath, uint32_t id) {
    const std::string map = ReadProcText(mapPath);
    if (map.empty()) return true;
    bool found = false, whole = false;
    const char* at = map.c_str();
    for (;;) {
        uint64_t inside = 0, outside = 0, count = 0;
        int used = 0;
        if (std::sscanf(at, " %" SCNu64 " %" SCNu64 " %" SCNu64 "%n", &inside, &outside, &count, &used) != 3)
            break;
        at += used;
        if (inside == 0 && outside == 0 && count == 4294967295u) whole = true;
        if (id >= inside && id - inside < count) found = true;
    }
    if (whole) return true;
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
