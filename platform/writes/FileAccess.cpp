#include "platform/writes/FileAccess.h"

#include "platform/FileDescriptor.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace qm {

namespace {

constexpr const char* kAccessAcl = "system.posix_acl_access";
constexpr std::string_view kUserNamespace = "user.";

// The old file's extended attributes, read through a descriptor of its own when it can be
// opened for reading, else through the descriptor's name in /proc (a file the user may write
// but not read); both refer to the file found by the walk, never to a name looked up again.
class TOldAttributes {
  public:
    TOldAttributes(int folder, const std::string& name, const struct stat& old) {
        FileDescriptor file(
            ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (file.Get() < 0)
            file = FileDescriptor(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        struct stat info {};
        if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || info.st_dev != old.st_dev ||
            info.st_ino != old.st_ino)
            return;
        const int flags = ::fcntl(file.Get(), F_GETFL);
        if (flags >= 0 && (flags & O_PATH)) FProcName = "/proc/self/fd/" + std::to_string(file.Get());
        FFile = std::move(file);
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        const std::string list = Fetch([this](char* buffer, size_t size) {
            return FProcName.empty() ? ::flistxattr(FFile.Get(), buffer, size)
                                     : ::listxattr(FProcName.c_str(), buffer, size);
        });
        for (size_t at = 0; at < list.size();) {
            const size_t end = list.find('\0', at);
            names.push_back(list.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return names;
    }

    std::string Value(const std::string& name) const {
        return Fetch([this, &name](char* buffer, size_t size) {
            return FProcName.empty() ? ::fgetxattr(FFile.Get(), name.c_str(), buffer, size)
                                     : ::getxattr(FProcName.c_str(), name.c_str(), buffer, size);
        });
    }

  private:
    // Asks for the size, then the bytes, again when they grew in between.
    template <typename TCall> std::string Fetch(TCall call) const {
        if (FFile.Get() < 0) return {};
        for (int attempt = 0; attempt < 3; ++attempt) {
            const ssize_t size = call(nullptr, 0);
            if (size <= 0) return {};
            std::string bytes(static_cast<size_t>(size), '\0');
            const ssize_t got = call(bytes.data(), bytes.size());
            if (got >= 0) {
                bytes.resize(static_cast<size_t>(got));
                return bytes;
            }
            if (errno != ERANGE) return {};
        }
        return {};
    }

    FileDescriptor FFile;
    std::string FProcName;
};

// The group bits an ACL really grants the owning group: its entry limited by the mask. The
// mode's group bits of a file with an ACL are the mask, which may grant more (to named users).
std::optional<mode_t> OwningGroupBits(const std::string& acl) {
    constexpr uint16_t kGroupObj = 0x04, kMask = 0x10;
    if (acl.size() < 4 || (acl.size() - 4) % 8 != 0) return std::nullopt;
    std::optional<unsigned> group, mask;
    for (size_t at = 4; at + 8 <= acl.size(); at += 8) {
        const auto byte = [&](size_t i) {
            return static_cast<unsigned>(static_cast<unsigned char>(acl[at + i]));
        };
        const unsigned tag = byte(0) | byte(1) << 8;
        const unsigned perm = (byte(2) | byte(3) << 8) & 7;
        if (tag == kGroupObj) group = perm;
        if (tag == kMask) mask = perm;
    }
    if (!group) return std::nullopt;
    return static_cast<mode_t>(*group & (mask ? *mask : 7));
}

} // namespace

void TakeOldAccess(int fd, int folder, const std::string& name, const struct stat& old,
                   std::optional<mode_t> ownMode) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return;
    const TOldAttributes attributes(folder, name, old);
    const std::vector<std::string> names = attributes.Names();
    std::string acl;
    for (const auto& attribute : names)
        if (attribute == kAccessAcl) acl = attributes.Value(attribute);

    mode_t mode = old.st_mode & 0777;
    if (const auto groupBits = acl.empty() ? std::nullopt : OwningGroupBits(acl))
        mode = (mode & ~mode_t{070}) | (*groupBits << 3);
    // Owner and group first: a change of owner clears set-id bits. Only root may give a file
    // away; a member of the old group may still set that group. When the group stays another
    // one, its permission bits (and the ACL, whose owning-group entry would then speak for
    // that other group) would grant rights to other people, so they are left out.
    bool groupKept = now.st_gid == old.st_gid;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        groupKept = ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
                    ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
        if (!groupKept) mode &= ~mode_t{070};
    }
    ::fchmod(fd, ownMode ? *ownMode : mode);
    if (!acl.empty() && groupKept && !ownMode) ::fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0);
    for (const auto& attribute : names) {
        if (attribute.compare(0, kUserNamespace.size(), kUserNamespace) != 0) continue;
        const std::string value = attributes.Value(attribute);
        ::fsetxattr(fd, attribute.c_str(), value.data(), value.size(), 0);
    }
}

} // namespace qm
