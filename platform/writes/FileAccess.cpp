#include "platform/writes/FileAccess.h"

#include "platform/FileDescriptor.h"
#include "platform/writes/UserIds.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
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
// It is looked at (O_PATH, which opens nothing) before it is opened, so a FIFO that took the
// name meanwhile is never opened and its waiting writer never let go.
class TOldAttributes {
  public:
    TOldAttributes(int folder, const std::string& name, const struct stat& old) {
        FileDescriptor looked(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!IsFile(looked.Get(), old)) return;
        const std::string procName = "/proc/self/fd/" + std::to_string(looked.Get());
        FileDescriptor opened(::open(procName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (opened.Get() < 0 && errno == ENOENT) // no /proc: by name, checked to be the same file
            opened = FileDescriptor(
                ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (IsFile(opened.Get(), old)) {
            FFile = std::move(opened);
        } else {
            FProcName = procName;
            FFile = std::move(looked);
        }
    }

    // Whether the file the walk found could be opened again; where not, nothing is known of
    // its attributes.
    bool Found() const { return FFile.Get() >= 0; }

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
    // Whether descriptor holds the regular file old describes.
    static bool IsFile(int descriptor, const struct stat& old) {
        struct stat info {};
        return descriptor >= 0 && ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
               info.st_dev == old.st_dev && info.st_ino == old.st_ino;
    }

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

// The stored access ACL (system.posix_acl_access): a 4-byte header, then 8-byte entries of a
// little-endian 16-bit tag, 16-bit permissions and 32-bit id, sorted by tag and, among named
// users and among named groups, by id, as the kernel requires.
constexpr size_t kAclHeader = 4, kAclEntry = 8;
constexpr uint32_t kUserObj = 0x01, kUser = 0x02, kGroupObj = 0x04, kGroup = 0x08, kMask = 0x10;
constexpr uint32_t kNoId = 0xffffffff;

struct TAclEntry {
    uint32_t Tag;
    uint32_t Perm;
    uint32_t Id;
};

struct TAcl {
    std::string Header;
    std::vector<TAclEntry> Entries;
};

std::optional<TAcl> ParseAcl(const std::string& bytes) {
    if (bytes.size() < kAclHeader || (bytes.size() - kAclHeader) % kAclEntry != 0) return std::nullopt;
    const auto field = [&](size_t at, int length) {
        uint32_t value = 0;
        for (int i = length - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
        return value;
    };
    TAcl acl{bytes.substr(0, kAclHeader), {}};
    for (size_t at = kAclHeader; at < bytes.size(); at += kAclEntry)
        acl.Entries.push_back({field(at, 2), field(at + 2, 2) & 7, field(at + 4, 4)});
    const auto owningGroup = [](const TAclEntry& entry) { return entry.Tag == kGroupObj; };
    if (std::none_of(acl.Entries.begin(), acl.Entries.end(), owningGroup)) return std::nullopt;
    return acl;
}

std::string AclBytes(const TAcl& acl) {
    std::string bytes = acl.Header;
    const auto put = [&bytes](uint32_t value, int length) {
        for (int i = 0; i < length; ++i)
            bytes += static_cast<char>(value >> (8 * i) & 0xff);
    };
    for (const TAclEntry& entry : acl.Entries) {
        put(entry.Tag, 2);
        put(entry.Perm, 2);
        put(entry.Id, 4);
    }
    return bytes;
}

// What an access ACL grants beyond its owner and "other" entries, each limited by the mask.
// The mode's group bits of a file with an ACL are the mask, which may grant more than any of
// these.
struct TAclRights {
    mode_t OwningGroup = 0;
    mode_t NamedUsers = 7;  // the least that any named user is granted
    mode_t NamedGroups = 7; // the least that any named group is granted
};

TAclRights RightsOf(const TAcl& acl) {
    uint32_t group = 0, mask = 7, users = 7, groups = 7;
    for (const TAclEntry& entry : acl.Entries) {
        if (entry.Tag == kGroupObj) group = entry.Perm;
        if (entry.Tag == kMask) mask = entry.Perm;
        if (entry.Tag == kUser) users &= entry.Perm;
        if (entry.Tag == kGroup) groups &= entry.Perm;
    }
    return {static_cast<mode_t>(group & mask), static_cast<mode_t>(users & mask),
            static_cast<mode_t>(groups & mask)};
}

// The ACL with its owner's entry granting the owner bits given: the rest of its entries, the
// group's and the mask among them, stay as they were.
TAcl WithOwnerEntry(TAcl acl, mode_t owner) {
    for (TAclEntry& entry : acl.Entries)
        if (entry.Tag == kUserObj) entry.Perm = (owner >> 6) & 7;
    return acl;
}

// The ACL with a named entry for user granting rights (0 to 7), in its sorted place. The kernel
// matches a named user before any group entry, so whatever groups the user is in, it gets no
// more than rights (and the mask). An ACL without a mask gets one that lowers no entry.
TAcl WithNamedUser(TAcl acl, uid_t user, mode_t rights) {
    auto& entries = acl.Entries;
    entries.erase(
        std::remove_if(entries.begin(), entries.end(),
                       [&](const TAclEntry& entry) { return entry.Tag == kUser && entry.Id == user; }),
        entries.end());
    entries.push_back({kUser, static_cast<uint32_t>(rights & 7), static_cast<uint32_t>(user)});
    const auto isMask = [](const TAclEntry& entry) { return entry.Tag == kMask; };
    if (std::none_of(entries.begin(), entries.end(), isMask)) {
        uint32_t mask = 0;
        for (const TAclEntry& entry : entries)
            if (entry.Tag == kUser || entry.Tag == kGroupObj || entry.Tag == kGroup) mask |= entry.Perm;
        entries.push_back({kMask, mask, kNoId});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const TAclEntry& one, const TAclEntry& other) {
        const auto id = [](const TAclEntry& entry) {
            return entry.Tag == kUser || entry.Tag == kGroup ? entry.Id : 0u;
        };
        return one.Tag != other.Tag ? one.Tag < other.Tag : id(one) < id(other);
    });
    return acl;
}

bool SetAcl(int fd, const TAcl& acl) {
    const std::string bytes = AclBytes(acl);
    return ::fsetxattr(fd, kAccessAcl, bytes.data(), bytes.size(), 0) == 0;
}

// Whether user may be a member of group, as the user database tells: its primary group or one
// of its others. A user the database does not know (no passwd entry, or an id this namespace
// does not map) may be a member of any group.
bool MayBeMember(uid_t user, gid_t group) {
    if (!UidIsMapped(user)) return true;
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    while (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (!found) return true;
    if (entry.pw_gid == group) return true;
    std::vector<gid_t> groups(64);
    for (int attempt = 0; attempt < 4; ++attempt) {
        int count = static_cast<int>(groups.size());
        if (::getgrouplist(entry.pw_name, entry.pw_gid, groups.data(), &count) >= 0)
            return std::find(groups.begin(), groups.begin() + count, group) != groups.begin() + count;
        groups.resize(static_cast<size_t>(std::max(count, static_cast<int>(groups.size()) * 2)));
    }
    return true;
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

// What the old file grants, read once: given to the new file, and given again where the owner
// could not be handed back after all.
struct TOldAccess {
    struct stat File;
    std::vector<std::string> Names; // of its extended attributes
    bool HasAcl = false;            // an ACL, whether it could be read or not
    std::optional<TAcl> Acl;
    mode_t OwningGroup = 0; // what its group is granted (0 to 7)
    mode_t OwnerRights = 0; // what its owner is granted (0 to 7)
};

TOldAccess ReadAccess(const TOldAttributes& attributes, const struct stat& old) {
    TOldAccess access;
    access.File = old;
    access.Names = attributes.Names();
    // A file that could not be opened again may have an ACL that names people unknown here.
    access.HasAcl = !attributes.Found() ||
                    std::find(access.Names.begin(), access.Names.end(), kAccessAcl) != access.Names.end();
    const std::optional<std::string> bytes =
        access.HasAcl ? attributes.Value(kAccessAcl) : std::optional<std::string>();
    access.Acl = bytes ? ParseAcl(*bytes) : std::nullopt;
    access.OwningGroup = access.Acl ? RightsOf(*access.Acl).OwningGroup : (old.st_mode >> 3) & 7;
    access.OwnerRights = (old.st_mode >> 6) & 7;
    return access;
}

// The mode of a file whose ACL is not carried over: the owner bits given, and the writer's own
// bits for the group and "other", else the old file's (the group bits only while the file
// keeps its group: for another group they would speak for other people). The people the ACL
// named, the members of the old group when the group changed, and the old owner when it is no
// longer the owner then fall under the group or "other" bits, which are lowered so that none of
// them gains a right.
mode_t ModeWithoutAcl(mode_t owner, const TOldAccess& old, std::optional<mode_t> ownMode, bool groupKept,
                      bool ownerKept) {
    const mode_t mode = ownMode ? *ownMode : old.File.st_mode & 0777;
    mode_t group = !groupKept ? 0 : ownMode ? (mode >> 3) & 7 : old.OwningGroup;
    mode_t other = mode & 7;
    if (!groupKept) other &= old.OwningGroup;
    if (old.Acl) {
        // A named user may be a member of the file's group as well as of none.
        const TAclRights acl = RightsOf(*old.Acl);
        group &= acl.NamedUsers;
        other &= acl.NamedUsers & acl.NamedGroups;
    } else if (old.HasAcl) {
        // An ACL that cannot be read names people unknown here.
        group = other = 0;
    }
    if (!ownerKept) {
        other &= old.OwnerRights;
        if (MayBeMember(old.File.st_uid, old.File.st_gid)) group &= old.OwnerRights;
    }
    return owner | group << 3 | other;
}

// Gives the new file, still the writer's, the mode or ACL it is to have once its owner is the
// old one (ownerKept) or the writer. The owner bits are the old owner's, the writer's own
// mode's, or, for a writer that stays the owner, what it could do with the old file.
void SetModeAndAcl(int fd, int folder, const std::string& name, const TOldAccess& old,
                   std::optional<mode_t> ownMode, bool groupKept, bool ownerKept) {
    const mode_t owner = ownMode     ? *ownMode & 0700
                         : ownerKept ? old.File.st_mode & 0700
                                     : WriterRights(folder, name);
    // When the group stays another one, the ACL (whose owning-group entry would then speak for
    // that other group) is left out. An old owner that is no longer the owner keeps its rights
    // through a named entry of its own, which only an id this namespace maps can have.
    if (old.Acl && groupKept && !ownMode && (ownerKept || UidIsMapped(old.File.st_uid))) {
        TAcl acl = WithOwnerEntry(*old.Acl, owner);
        if (!ownerKept) acl = WithNamedUser(acl, old.File.st_uid, old.OwnerRights);
        // Setting the old ACL replaces whatever the new file inherited, and sets the mode with it.
        if (SetAcl(fd, acl)) return;
    }
    mode_t mode = ModeWithoutAcl(owner, old, ownMode, groupKept, ownerKept);
    // An access ACL the new file inherited from its folder's default ACL would, at the chmod,
    // open its named entries up to the group bits; the new file carries no ACL but the old
    // file's.
    if (::fremovexattr(fd, kAccessAcl) != 0 && errno != ENODATA && errno != EOPNOTSUPP)
        mode &= ~mode_t{070}; // the inherited entries stay, under an empty mask
    ::fchmod(fd, mode);
}

void CopyUserAttributes(int fd, const TOldAttributes& attributes, const std::vector<std::string>& names) {
    for (const auto& attribute : names) {
        if (attribute.compare(0, kUserNamespace.size(), kUserNamespace) != 0) continue;
        if (const auto value = attributes.Value(attribute))
            ::fsetxattr(fd, attribute.c_str(), value->data(), value->size(), 0);
    }
}

} // namespace

void KeepPrivate(int fd) {
    ::fremovexattr(fd, kAccessAcl);
    ::fchmod(fd, 0600);
}

void TakeOldAccess(int fd, int folder, const std::string& name, const struct stat& old,
                   std::optional<mode_t> ownMode) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return;
    const TOldAttributes attributes(folder, name, old);
    const TOldAccess access = ReadAccess(attributes, old);

    // Everything but the owner is set while the writer still owns the file: once it is another
    // user's, a writer without CAP_FOWNER could set neither its mode nor its ACL nor its
    // attributes. The group first (a member of the old group may set it, as root may); an id
    // this namespace does not map would give the file to whoever has that number here.
    const bool groupKept = (now.st_gid == old.st_gid && GidIsMapped(old.st_gid)) ||
                           (GidIsMapped(old.st_gid) && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0);
    CopyUserAttributes(fd, attributes, access.Names);
    // Whether the owner can be given back is decided before the mode is set, so that the mode
    // set is the one for the owner the file ends with; set-id bits are never carried over, so
    // giving the file away last clears nothing.
    const bool ownerStays = SameOwner(now.st_uid, old.st_uid);
    const bool ownerGoes = !ownerStays && HoldsCapability(CAP_CHOWN) && UidIsMapped(old.st_uid);
    SetModeAndAcl(fd, folder, name, access, ownMode, groupKept, ownerStays || ownerGoes);
    if (ownerGoes && ::fchown(fd, old.st_uid, static_cast<gid_t>(-1)) != 0)
        SetModeAndAcl(fd, folder, name, access, ownMode, groupKept, false);
}

} // namespace qm
