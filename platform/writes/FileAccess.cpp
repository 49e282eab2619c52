#include "platform/writes/FileAccess.h"

#include "platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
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
        const std::optional<std::string> list = Fetch([this](char* buffer, size_t size) {
            return FProcName.empty() ? ::flistxattr(FFile.Get(), buffer, size)
                                     : ::listxattr(FProcName.c_str(), buffer, size);
        });
        for (size_t at = 0; list && at < list->size();) {
            const size_t end = list->find('\0', at);
            names.push_back(list->substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return names;
    }

    // Nothing when the value cannot be read (a user attribute of a file the user may not read):
    // an empty value would stand for one the file never had.
    std::optional<std::string> Value(const std::string& name) const {
        return Fetch([this, &name](char* buffer, size_t size) {
            return FProcName.empty() ? ::fgetxattr(FFile.Get(), name.c_str(), buffer, size)
                                     : ::getxattr(FProcName.c_str(), name.c_str(), buffer, size);
        });
    }

  private:
    // Asks for the size, then the bytes, again when they grew in between.
    template <typename TCall> std::optional<std::string> Fetch(TCall call) const {
        if (FFile.Get() < 0) return std::nullopt;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const ssize_t size = call(nullptr, 0);
            if (size < 0) return std::nullopt;
            if (size == 0) return std::string();
            std::string bytes(static_cast<size_t>(size), '\0');
            const ssize_t got = call(bytes.data(), bytes.size());
            if (got >= 0) {
                bytes.resize(static_cast<size_t>(got));
                return bytes;
            }
            if (errno != ERANGE) return std::nullopt;
        }
        return std::nullopt;
    }

    FileDescriptor FFile;
    std::string FProcName;
};

// What an access ACL grants beyond its owner and "other" entries, each limited by the mask.
// The mode's group bits of a file with an ACL are the mask, which may grant more than any of
// these.
struct TAclRights {
    mode_t OwningGroup = 0;
    mode_t NamedUsers = 7;  // the least that any named user is granted
    mode_t NamedGroups = 7; // the least that any named group is granted
};

std::optional<TAclRights> ReadAcl(const std::string& acl) {
    constexpr unsigned kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10;
    if (acl.size() < 4 || (acl.size() - 4) % 8 != 0) return std::nullopt;
    std::optional<unsigned> group;
    unsigned mask = 7, users = 7, groups = 7;
    for (size_t at = 4; at + 8 <= acl.size(); at += 8) {
        const auto byte = [&](size_t i) {
            return static_cast<unsigned>(static_cast<unsigned char>(acl[at + i]));
        };
        const unsigned tag = byte(0) | byte(1) << 8;
        const unsigned perm = (byte(2) | byte(3) << 8) & 7;
        if (tag == kGroupObj) group = perm;
        if (tag == kMask) mask = perm;
        if (tag == kUser) users &= perm;
        if (tag == kGroup) groups &= perm;
    }
    if (!group) return std::nullopt;
    return TAclRights{static_cast<mode_t>(*group & mask), static_cast<mode_t>(users & mask),
                      static_cast<mode_t>(groups & mask)};
}

// The mode of a file whose ACL is not carried over: the writer's own, else the old file's
// (without its group bits when the group changed). The people the ACL named, and the members
// of the old group when the group changed, then fall under the group or "other" bits, which
// are lowered so that none of them gains a right. The owner's bits are left alone: an owner
// may give itself any right.
mode_t ModeWithoutAcl(const struct stat& old, std::optional<mode_t> ownMode, bool hasAcl,
                      const std::optional<TAclRights>& acl, mode_t oldGroup, bool groupKept) {
    const mode_t mode = ownMode ? *ownMode : old.st_mode & 0777;
    mode_t group = ownMode ? (mode >> 3) & 7 : groupKept ? oldGroup : 0;
    mode_t other = mode & 7;
    if (!groupKept) other &= oldGroup;
    if (hasAcl && acl) {
        // A named user may be a member of the file's group as well as of none.
        group &= acl->NamedUsers;
        other &= acl->NamedUsers & acl->NamedGroups;
    } else if (hasAcl) {
        // An ACL that cannot be read names people unknown here.
        group = other = 0;
    }
    return (mode & 0700) | group << 3 | other;
}

} // namespace

void TakeOldAccess(int fd, int folder, const std::string& name, const struct stat& old,
                   std::optional<mode_t> ownMode) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return;
    const TOldAttributes attributes(folder, name, old);
    const std::vector<std::string> names = attributes.Names();
    const bool hasAcl = std::find(names.begin(), names.end(), kAccessAcl) != names.end();
    const std::optional<std::string> aclBytes = hasAcl ? attributes.Value(kAccessAcl) : std::nullopt;
    const std::optional<TAclRights> acl = aclBytes ? ReadAcl(*aclBytes) : std::nullopt;
    const mode_t oldGroup = acl ? acl->OwningGroup : (old.st_mode >> 3) & 7;

    // Owner and group first: a change of owner clears set-id bits. Only root may give a file
    // away; a member of the old group may still set that group. When the group stays another
    // one, the ACL (whose owning-group entry would then speak for that other group) is left
    // out, and so are the group bits.
    bool groupKept = now.st_gid == old.st_gid;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid)
        groupKept = ::fchown(fd, old.st_uid, old.st_gid) == 0 ||
                    ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;

    // Setting the old ACL replaces whatever the new file inherited, and sets the mode with it.
    const bool aclKept = acl && groupKept && !ownMode &&
                         ::fsetxattr(fd, kAccessAcl, aclBytes->data(), aclBytes->size(), 0) == 0;
    if (!aclKept) {
        mode_t mode = ModeWithoutAcl(old, ownMode, hasAcl, acl, oldGroup, groupKept);
        // An access ACL the new file inherited from its folder's default ACL would, at the
        // chmod, open its named entries up to the group bits; the new file carries no ACL but
        // the old file's.
        if (::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != EOPNOTSUPP)
            mode &= ~mode_t{070}; // the inherited entries stay, under an empty mask
        ::fchmod(fd, mode);
    }
    for (const auto& attribute : names) {
        if (attribute.compare(0, kUserNamespace.size(), kUserNamespace) != 0) continue;
        if (const auto value = attributes.Value(attribute))
            ::fsetxattr(fd, attribute.c_str(), value->data(), value->size(), 0);
    }
}

} // namespace qm
