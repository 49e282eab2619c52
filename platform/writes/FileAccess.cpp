#include "platform/writes/FileAccess.h"

#include "platform/FileDescriptor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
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

// The stored access ACL (system.posix_acl_access): a 4-byte header, then 8-byte entries of a
// little-endian 16-bit tag, 16-bit permissions and 32-bit id.
constexpr size_t kAclHeader = 4, kAclEntry = 8;
constexpr unsigned kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10;

unsigned AclField(const std::string& acl, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(acl[i])); };
    return byte(at) | byte(at + 1) << 8;
}

std::optional<TAclRights> ReadAcl(const std::string& acl) {
    if (acl.size() < kAclHeader || (acl.size() - kAclHeader) % kAclEntry != 0) return std::nullopt;
    std::optional<unsigned> group;
    unsigned mask = 7, users = 7, groups = 7;
    for (size_t at = kAclHeader; at + kAclEntry <= acl.size(); at += kAclEntry) {
        const unsigned tag = AclField(acl, at);
        const unsigned perm = AclField(acl, at + 2) & 7;
        if (tag == kGroupObj) group = perm;
        if (tag == kMask) mask = perm;
        if (tag == kUser) users &= perm;
        if (tag == kGroup) groups &= perm;
    }
    if (!group) return std::nullopt;
    return TAclRights{static_cast<mode_t>(*group & mask), static_cast<mode_t>(users & mask),
                      static_cast<mode_t>(groups & mask)};
}

// What the writer may do with the old file, as the owner bits of a file: a replacement that
// cannot keep the old owner makes the writer the owner, who then keeps what it had, and gains
// nothing, not even the right to run it.
mode_t WriterRights(int folder, const std::string& name) {
    mode_t rights = 0;
    for (const auto& [right, bit] : {std::pair{R_OK, 4}, std::pair{W_OK, 2}, std::pair{X_OK, 1}})
        if (::faccessat(folder, name.c_str(), right, AT_EACCESS) == 0) rights |= static_cast<mode_t>(bit);
    return rights << 6;
}

// The ACL with its owner's entry granting the owner bits given: the rest of its entries, the
// group's and the mask among them, stay as they were.
std::string WithOwnerEntry(std::string acl, mode_t owner) {
    for (size_t at = kAclHeader; at + kAclEntry <= acl.size(); at += kAclEntry) {
        if (AclField(acl, at) != kUserObj) continue;
        acl[at + 2] = static_cast<char>((owner >> 6) & 7);
        acl[at + 3] = 0;
    }
    return acl;
}

bool SetAcl(int fd, const std::string& acl) {
    return ::fsetxattr(fd, kAccessAcl, acl.data(), acl.size(), 0) == 0;
}

// Which of the old file's owner and group the new file took.
struct TKept {
    bool Owner;
    bool Group;
};

// Gives the new file the old one's owner and group where the process may: only root may give a
// file away, and a member of the old group may still set that group.
TKept TakeOwnerAndGroup(int fd, const struct stat& now, const struct stat& old) {
    TKept kept{now.st_uid == old.st_uid, now.st_gid == old.st_gid};
    if (kept.Owner && kept.Group) return kept;
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) return {true, true};
    kept.Group = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
    return kept;
}

// The mode of a file whose ACL is not carried over: the owner bits given, and the writer's own
// bits for the group and "other", else the old file's (the group bits only while the file
// keeps its group: for another group they would speak for other people). The people the ACL
// named, and the members of the old group when the group changed, then fall under the group or
// "other" bits, which are lowered so that none of them gains a right.
mode_t ModeWithoutAcl(mode_t owner, const struct stat& old, std::optional<mode_t> ownMode, bool hasAcl,
                      const std::optional<TAclRights>& acl, mode_t oldGroup, bool groupKept) {
    const mode_t mode = ownMode ? *ownMode : old.st_mode & 0777;
    mode_t group = !groupKept ? 0 : ownMode ? (mode >> 3) & 7 : oldGroup;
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
    return owner | group << 3 | other;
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

    // Owner and group first: a change of owner clears set-id bits. When the group stays another
    // one, the ACL (whose owning-group entry would then speak for that other group) is left
    // out, and so are the group bits. The owner bits are the old owner's, the writer's own
    // mode's, or, for a writer that became the owner, what it could do with the old file.
    const TKept kept = TakeOwnerAndGroup(fd, now, old);
    const mode_t owner = ownMode      ? *ownMode & 0700
                         : kept.Owner ? old.st_mode & 0700
                                      : WriterRights(folder, name);

    // Setting the old ACL replaces whatever the new file inherited, and sets the mode with it.
    const bool aclKept = acl && kept.Group && !ownMode && SetAcl(fd, WithOwnerEntry(*aclBytes, owner));
    if (!aclKept) {
        mode_t mode = ModeWithoutAcl(owner, old, ownMode, hasAcl, acl, oldGroup, kept.Group);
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
