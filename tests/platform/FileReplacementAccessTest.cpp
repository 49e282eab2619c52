// Who may read and write a replaced file, and where the replacement lands when its folder
// changes under it: the old file's ACL and attributes are kept, nobody gains a right at any
// moment, and links in shared folders are followed only as the kernel's own rule would.
#include "platform/writes/FileReplacement.h"

#include "FileWriteTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qm {
namespace {

// What a command prints, or nothing when it fails.
std::string Output(const std::string& command) {
    std::string text;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return text;
    char buffer[512];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, got);
    return ::pclose(pipe) == 0 ? text : std::string();
}

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

std::string AclOf(const std::string& path) {
    return Output("getfacl -cp " + Quoted(path) + " 2>/dev/null");
}

TEST(FileReplacementAccess, AclAndUserAttributesAreKept) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string target = dir.path().toStdString() + "/f.csv";
    WriteFile(target, "old", 0640);
    if (std::system(("setfacl -m u:daemon:rw- " + Quoted(target) + " 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "setfacl cannot set an ACL here";
    const bool attribute = ::setxattr(target.c_str(), "user.origin", "scan", 4, 0) == 0;
    const std::string before = AclOf(target);
    ASSERT_NE(before.find("user:daemon:rw-"), std::string::npos) << before;

    QString message;
    ASSERT_TRUE(ReplaceFileContents(target, "new", &message)) << message.toStdString();
    EXPECT_EQ(AclOf(target), before);
    struct stat info {};
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0660u) << "the mask shows in the group bits";
    if (attribute) {
        char value[16] = {};
        EXPECT_EQ(::getxattr(target.c_str(), "user.origin", value, sizeof value), 4);
        EXPECT_STREQ(value, "scan");
    }
}

// What user may do with path, as the kernel answers: 4 read, 2 write, 1 execute.
unsigned RightsOf(const TUser& user, const std::string& path) {
    const TResult answer = AsUser(user, [&] {
        std::string rights;
        for (const int right : {R_OK, W_OK, X_OK})
            rights += ::faccessat(AT_FDCWD, path.c_str(), right, AT_EACCESS) == 0 ? '1' : '0';
        return TResult{true, rights};
    });
    return answer.Message.size() == 3 ? static_cast<unsigned>(std::stoul(answer.Message, nullptr, 2)) : 0u;
}

// "rw-" for 6.
std::string RightsText(unsigned rights) {
    return std::string(rights & 4 ? "r" : "-") + (rights & 2 ? "w" : "-") + (rights & 1 ? "x" : "-");
}

// Whose file, in which group, with which mode.
struct TOwnership {
    uid_t Owner;
    gid_t Group;
    mode_t Mode;
};

// A scratch folder (mode 0777, or 0755 with a default ACL) holding f.csv as described; Skip
// says why that cannot be made here.
struct TAccessFixture {
    QTemporaryDir Dir;
    std::string Folder = Dir.path().toStdString();
    std::string Target = Folder + "/f.csv";
    std::string Skip;

    TAccessFixture(const TOwnership& old, const char* acl, const char* folderAcl = nullptr) {
        if (::geteuid() != 0) {
            Skip = "only root can make files of several users";
            return;
        }
        ::chmod(Folder.c_str(), folderAcl ? 0755 : 0777);
        WriteFile(Target, "old", old.Mode);
        if (::chown(Target.c_str(), old.Owner, old.Group) != 0) Skip = "cannot give the file away";
        if ((acl && std::system(("setfacl -m " + std::string(acl) + " " + Quoted(Target)).c_str()) != 0) ||
            (folderAcl &&
             std::system(("setfacl -d -m " + std::string(folderAcl) + " " + Quoted(Folder)).c_str()) != 0))
            Skip = "setfacl cannot set an ACL here";
    }
};

TResult Replace(const TUser* by, const std::string& target, std::optional<mode_t> ownMode = std::nullopt) {
    const auto replace = [&] {
        QString message;
        const bool saved = ReplaceFileContents(target, "new", &message, ownMode);
        return TResult{saved, message.toStdString()};
    };
    return by ? AsUser(*by, replace) : replace();
}

// Owner, group and mode (in octal) as numbers.
std::string OwnershipOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return "(missing)";
    char text[64];
    std::snprintf(text, sizeof text, "%u:%u %o", static_cast<unsigned>(info.st_uid),
                  static_cast<unsigned>(info.st_gid), static_cast<unsigned>(info.st_mode & 07777));
    return text;
}

const TUser kNobodyAlone{kNobody, kNobody, {}};
constexpr uid_t kDaemon = 1;
constexpr gid_t kDaemonGroup = 1;

// The ACL without its owner's entry, which a replacement by another user gives the writer's
// rights (the mode shows them).
std::string AclBesidesOwner(const std::string& path) {
    std::string lines;
    std::istringstream acl(AclOf(path));
    for (std::string line; std::getline(acl, line);)
        if (line.rfind("user::", 0) != 0) lines += line + "\n";
    return lines;
}

// A user of this machine as its login sets it up: its primary group and every group the user
// database gives it.
TUser SystemUser(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    if (!entry) return {uid, static_cast<gid_t>(uid), {}};
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (::getgrouplist(entry->pw_name, entry->pw_gid, groups.data(), &count) < 0) count = 0;
    groups.resize(static_cast<size_t>(count));
    return {uid, entry->pw_gid, groups};
}

// Whether every line of part is also a line of whole.
bool LinesWithin(const std::string& part, const std::string& whole) {
    std::istringstream lines(part);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && whole.find(line + "\n") == std::string::npos) return false;
    return true;
}

const TUser kRoot{0, 0, {0}};
const TUser kRootWithoutFowner{0, 0, {0}, {CAP_FOWNER}};
const TUser kRootWithoutChown{0, 0, {0}, {CAP_CHOWN}};

// Replaced by another user, by a member of its group, by its owner, or by root with or without
// the capabilities to give files away and to change another user's files, with or without an
// ACL, user attributes and a mode of the writer's own: after the replacement nobody may do what
// the old file denied them, as the kernel answers for each of them, the old owner included; an
// ACL that is not carried over is left out rather than opened up; the writer may still do all it
// could, so it can save the file again; and an attribute the writer could read is kept.
TEST(FileReplacementAccess, NobodyGainsARight) {
    const TUser inDaemon{kNobody, kNobody, {kDaemonGroup}};
    struct TCase {
        const char* Name;
        uid_t Owner;
        gid_t Group;
        mode_t Mode;
        const char* Acl;       // setfacl -m, or none
        const char* FolderAcl; // setfacl -d -m on the folder, or none
        const TUser* By;
        mode_t OwnMode;  // the writer's own mode, or 0 for the old file's
        const char* Now; // owner, group and mode after the replacement, where a row shows a choice
        bool AclKept;    // every entry but the owner's
    };
    const TCase cases[] = {
        {"a folder's default ACL over a file without one", 0, 0, 0640, nullptr, "u:nobody:rw-", &kRoot, 0,
         "0:0 640", false},
        {"a 0606 file of another group", 0, kDaemonGroup, 0606, nullptr, nullptr, &kNobodyAlone, 0,
         "65534:65534 600", false},
        {"a named entry that denies, its ACL left out", 0, 0, 0644, "u:daemon:---,u:nobody:rw-", nullptr,
         &kNobodyAlone, 0, "65534:65534 600", false},
        {"a named group's entry that denies, its ACL left out", 0, 0, 0666, "g:daemon:---", nullptr,
         &kNobodyAlone, 0, "65534:65534 600", false},
        {"the old group's entry, not the mask, speaks for the group", 0, kDaemonGroup, 0606,
         "u:daemon:rw-,g::---", nullptr, &kNobodyAlone, 0, "65534:65534 600", false},
        {"a member of the old group", 0, kDaemonGroup, 0660, nullptr, nullptr, &inDaemon, 0, "65534:1 660",
         false},
        {"the owner, a member of its file's group", kNobody, kDaemonGroup, 0660, nullptr, nullptr, &inDaemon,
         0, "65534:1 660", false},
        {"a member of the old group, its ACL kept", 0, kDaemonGroup, 0460, "u:daemon:r--", nullptr, &inDaemon,
         0, "65534:1 660", true},
        {"a root file with an ACL, by someone outside its group", 0, 0, 0666, "u:daemon:r--", nullptr,
         &kNobodyAlone, 0, "65534:65534 604", false},
        {"a read-only root file whose ACL lets the writer write", 0, 0, 0444, "u:nobody:rw-", nullptr,
         &kNobodyAlone, 0, "65534:65534 604", false},
        {"a read-only root file whose ACL lets the writer do all", 0, 0, 0444, "u:nobody:rwx", nullptr,
         &kNobodyAlone, 0, "65534:65534 704", false},
        {"a root program whose ACL lets the writer read and write", 0, 0, 0755, "u:nobody:rw-", nullptr,
         &kNobodyAlone, 0, "65534:65534 604", false},
        {"a writer's own mode", kNobody, kNobody, 0664, "u:daemon:r--", nullptr, &kNobodyAlone, 0664,
         "65534:65534 644", false},
        {"a writer's own mode, a named entry under the mask", kNobody, kNobody, 0666, "u:daemon:rw-,m::r--",
         nullptr, &kNobodyAlone, 0666, "65534:65534 644", false},
        {"a writer's own mode over a file of another group", kNobody, kDaemonGroup, 0664, nullptr, nullptr,
         &kNobodyAlone, 0664, "65534:65534 604", false},
        {"a write-only file with an ACL", kNobody, kNobody, 0220, "u:daemon:-w-", nullptr, &kNobodyAlone, 0,
         "65534:65534 220", true},
        // The old owner's own bits deny it what the group or "other" grant.
        {"an owner denied by its own bits, by another user", kDaemon, kDaemonGroup, 0066, nullptr, nullptr,
         &kNobodyAlone, 0, "65534:65534 600", false},
        {"an owner denied by its own bits, by a member of its group", kDaemon, kDaemonGroup, 0066, nullptr,
         nullptr, &inDaemon, 0, "65534:1 600", false},
        {"an owner denied by its own bits, by a member of its group, its ACL kept", kDaemon, kDaemonGroup,
         0066, "u:bin:rw-", nullptr, &inDaemon, 0, nullptr, true},
        {"an owner denied by its own bits, by root", kDaemon, kDaemonGroup, 0066, nullptr, nullptr, &kRoot, 0,
         "1:1 66", false},
        {"an owner denied by its own bits, by root without CAP_FOWNER", kDaemon, kDaemonGroup, 0066, nullptr,
         nullptr, &kRootWithoutFowner, 0, "1:1 66", false},
        {"an owner denied by its own bits, by root without CAP_CHOWN", kDaemon, kDaemonGroup, 0066, nullptr,
         nullptr, &kRootWithoutChown, 0, "0:0 600", false},
        {"an owner with less than others", kDaemon, kDaemonGroup, 0606, nullptr, nullptr, &kNobodyAlone, 0,
         nullptr, false},
        {"an owner with less than its group, by a member", kDaemon, kDaemonGroup, 0460, nullptr, nullptr,
         &inDaemon, 0, "65534:1 640", false},
        {"an owner with less than its group, by a member, its ACL kept", kDaemon, kDaemonGroup, 0460,
         "u:bin:r--", nullptr, &inDaemon, 0, nullptr, true},
        {"a writer's own mode over an owner with less than others", kDaemon, kDaemonGroup, 0606, nullptr,
         nullptr, &kNobodyAlone, 0666, "65534:65534 600", false},
        // Root gives the file back to its owner, its ACL with it, whether or not it may change
        // another user's file.
        {"a read-only file of another user, by root", kDaemon, kDaemonGroup, 0444, "u:bin:r--", nullptr,
         &kRoot, 0, "1:1 444", true},
        {"a read-only file of another user, by root without CAP_FOWNER", kDaemon, kDaemonGroup, 0444,
         "u:bin:r--", nullptr, &kRootWithoutFowner, 0, "1:1 444", true},
        {"a read-only file of another user, by root without CAP_CHOWN", kDaemon, kDaemonGroup, 0444, nullptr,
         nullptr, &kRootWithoutChown, 0, "0:0 604", false},
        {"a read-only file with an ACL, by root without CAP_CHOWN", kDaemon, kDaemonGroup, 0444, "u:bin:r--",
         nullptr, &kRootWithoutChown, 0, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TAccessFixture file({c.Owner, c.Group, c.Mode}, c.Acl, c.FolderAcl);
        if (!file.Skip.empty()) GTEST_SKIP() << file.Skip;
        const bool attribute = ::setxattr(file.Target.c_str(), "user.origin", "scan", 4, 0) == 0;
        const std::string aclBefore = AclBesidesOwner(file.Target);
        // The named users, the old owner, members of the old and of the writer's group, a
        // stranger and the writer, each in the groups it would have. The writer's own user in
        // other groups is the writer: a writer that became the owner may give itself any right.
        const std::pair<const char*, uid_t> users[] = {
            {"daemon", kDaemon}, {"bin", 2}, {"sys", 3}, {"nobody", kNobody}, {"the old owner", c.Owner}};
        std::vector<std::pair<const char*, TUser>> people;
        for (const auto& [name, uid] : users)
            if (uid != c.By->Uid) people.emplace_back(name, SystemUser(uid));
        people.push_back({"daemon in nobody's group", {kDaemon, kDaemonGroup, {kDaemonGroup, kNobody}}});
        people.push_back({"a member of the old group", {4242, 4242, {c.Group}}});
        people.push_back({"a member of the writer's group", {4244, 4244, {c.By->Gid}}});
        people.push_back({"a stranger", {4243, 4243, {}}});
        people.push_back({"the writer", *c.By});
        std::vector<unsigned> before;
        for (const auto& person : people)
            before.push_back(RightsOf(person.second, file.Target));

        const std::optional<mode_t> ownMode = c.OwnMode ? std::optional<mode_t>(c.OwnMode) : std::nullopt;
        const TResult result = Replace(c.By, file.Target, ownMode);
        ASSERT_TRUE(result.Saved) << result.Message;
        if (c.Now) {
            EXPECT_EQ(OwnershipOf(file.Target), c.Now);
        }
        if (c.AclKept) {
            const std::string now = AclOf(file.Target);
            EXPECT_TRUE(LinesWithin(aclBefore, now)) << "before:\n" << aclBefore << "now:\n" << now;
        } else {
            EXPECT_LT(::getxattr(file.Target.c_str(), "system.posix_acl_access", nullptr, 0), 0)
                << AclOf(file.Target);
        }
        for (size_t i = 0; i < people.size(); ++i) {
            const unsigned now = RightsOf(people[i].second, file.Target);
            EXPECT_EQ(now & ~before[i], 0u) << people[i].first << " gained " << RightsText(now & ~before[i]);
        }
        if (!c.OwnMode) {
            EXPECT_EQ(RightsOf(*c.By, file.Target), before.back()) << "the writer's rights";
        }
        if (attribute && (before.back() & 4)) {
            EXPECT_EQ(::getxattr(file.Target.c_str(), "user.origin", nullptr, 0), 4) << "the user attribute";
        }
        const TResult again = Replace(c.By, file.Target, ownMode);
        EXPECT_TRUE(again.Saved) << "saved again: " << again.Message;
    }
}

// The file at the name is read again just before the rename: a chmod or chown made while the new
// content was written is kept, another program's file saved there meanwhile gives its access (or
// is refused, as Open would have refused it), a FIFO that took the name is refused and left as it
// is, and a removed file makes a new file, private to the writer, as nothing tells what access it
// should have. No temporary file is left behind.
TEST(FileReplacementAccess, AccessIsTakenAtTheRename) {
    struct TCase {
        const char* Name;
        const TUser* By;
        uid_t Old;        // the owner of f.csv, 0644 in the owner's group
        mode_t OtherMode; // daemon's file made beside as other.csv, or 0 for none
        void (*Meanwhile)(const std::string& folder);
        bool Saved;
        const char* Now;    // owner, group and mode of f.csv after, or none
        std::string Left;   // f.csv as the snapshot shows it after
        const char* Reason; // a part of the message, where refused
        bool New = false;   // f.csv is removed before the save starts: the save makes a new file
    };
    const auto chmodAndChown = [](const std::string& folder) {
        ::chmod((folder + "/f.csv").c_str(), 0600);
        [[maybe_unused]] const int changed = ::chown((folder + "/f.csv").c_str(), 0, 0);
    };
    const auto anotherSave = [](const std::string& folder) {
        ::rename((folder + "/other.csv").c_str(), (folder + "/f.csv").c_str());
    };
    const auto fifo = [](const std::string& folder) {
        ::unlink((folder + "/f.csv").c_str());
        ::mkfifo((folder + "/f.csv").c_str(), 0644);
    };
    const auto removal = [](const std::string& folder) { ::unlink((folder + "/f.csv").c_str()); };
    const TCase cases[] = {
        {"a chmod and chown made meanwhile", &kRoot, kDaemon, 0, chmodAndChown, true, "0:0 600", "file:new",
         nullptr},
        {"another program's file saved there meanwhile", &kRoot, 0, 0640, anotherSave, true, "1:1 640",
         "file:new", nullptr},
        {"another program's file that the writer may not write", &kNobodyAlone, kNobody, 0444, anotherSave,
         false, "1:1 444", "file:other", "Permission denied"},
        {"a FIFO that took the name", &kRoot, kDaemon, 0, fifo, false, nullptr,
         "special:" + std::to_string(S_IFIFO), "it is a FIFO, not a regular file"},
        {"a removed file", &kRoot, kDaemon, 0, removal, true, "0:0 600", "file:new", nullptr},
        {"a FIFO made where a new file was to go", &kRoot, kDaemon, 0, fifo, false, nullptr,
         "special:" + std::to_string(S_IFIFO), "it is a FIFO, not a regular file", true},
        {"another program's file made where a new file was to go", &kRoot, 0, 0640, anotherSave, true,
         "1:1 640", "file:new", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TAccessFixture file({c.Old, static_cast<gid_t>(c.Old), 0644}, nullptr);
        if (!file.Skip.empty()) GTEST_SKIP() << file.Skip;
        if (c.OtherMode) {
            const std::string other = file.Folder + "/other.csv";
            WriteFile(other, "other", c.OtherMode);
            ASSERT_EQ(::chown(other.c_str(), kDaemon, kDaemonGroup), 0);
        }
        if (c.New) {
            ASSERT_EQ(::unlink(file.Target.c_str()), 0);
        }
        const TResult result = AsUser(*c.By, [&] {
            TFileReplacement replacement(file.Target);
            if (!replacement.Open() || !replacement.Write("new"))
                return TResult{false, "not opened: " + replacement.ErrorMessage().toStdString()};
            c.Meanwhile(file.Folder);
            const bool saved = replacement.Commit();
            return TResult{saved, replacement.ErrorMessage().toStdString()};
        });
        EXPECT_EQ(result.Saved, c.Saved) << result.Message;
        if (c.Reason) {
            EXPECT_NE(result.Message.find(c.Reason), std::string::npos) << result.Message;
        }
        EXPECT_EQ(SnapshotOf(file.Folder), (TSnapshot{{"/f.csv", c.Left}}));
        if (c.Now) {
            EXPECT_EQ(OwnershipOf(file.Target), c.Now);
        }
    }
}

// A user attribute is copied as it is, an empty one too; one the writer cannot read (a user
// attribute of a write-only file) is left out, never written back empty. Only user attributes
// are copied, even by root, who could read and set the others: a trusted or security attribute
// speaks for the old file alone.
TEST(FileReplacementAccess, AnAttributeThatCannotBeReadIsLeftOut) {
    struct TCase {
        const char* Name;
        mode_t Mode;
        const char* Attribute;
        const char* Value;
        const TUser* By; // root when none
        bool Kept;
    };
    const TCase cases[] = {
        {"a readable attribute", 0600, "user.mime_type", "text/csv", &kNobodyAlone, true},
        {"an empty attribute", 0600, "user.empty", "", &kNobodyAlone, true},
        {"a write-only file's attribute", 0200, "user.mime_type", "text/csv", &kNobodyAlone, false},
        {"a user attribute, replaced by root", 0600, "user.x", "kept", nullptr, true},
        {"a trusted attribute, replaced by root", 0600, "trusted.x", "dropped", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TAccessFixture file({kNobody, kNobody, c.Mode}, nullptr);
        if (!file.Skip.empty()) GTEST_SKIP() << file.Skip;
        if (::setxattr(file.Target.c_str(), c.Attribute, c.Value, std::strlen(c.Value), 0) != 0)
            GTEST_SKIP() << "the file system takes no " << c.Attribute << " attribute here";
        const TResult result = Replace(c.By, file.Target);
        ASSERT_TRUE(result.Saved) << result.Message;
        char bytes[64];
        const ssize_t size = ::getxattr(file.Target.c_str(), c.Attribute, bytes, sizeof bytes);
        const std::string value(bytes, size > 0 ? static_cast<size_t>(size) : 0);
        if (c.Kept) {
            EXPECT_EQ(size, static_cast<ssize_t>(std::strlen(c.Value)));
            EXPECT_EQ(value, c.Value);
        } else {
            EXPECT_LT(size, 0) << "written back as \"" << value << "\"";
        }
    }
}

#if defined(__x86_64__)
constexpr __u32 kNativeArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr __u32 kNativeArch = AUDIT_ARCH_AARCH64;
#else
constexpr __u32 kNativeArch = 0;
#endif

// Makes every call that could change a file's mode (chmod, or setting an ACL) fail with EPERM
// in this process from now on; false when the system will not filter calls.
bool RefuseModeChanges() {
    if (kNativeArch == 0) return false;
    const long calls[] = {
        SYS_fchmod,    SYS_fchmodat, SYS_setxattr, SYS_lsetxattr, SYS_fsetxattr,
#ifdef SYS_chmod
        SYS_chmod,
#endif
#ifdef SYS_fchmodat2
        SYS_fchmodat2,
#endif
    };
    std::vector<sock_filter> filter = {BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
                                       BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kNativeArch, 1, 0),
                                       BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
                                       BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    for (const long call : calls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// How a replacement of target creates its temporary file, seen in a child process with no
// umask where nothing may change the mode afterwards.
struct TCreation {
    bool Refusing = false; // whether mode changes could be refused
    bool Opened = false;
    mode_t Mode = 0;
};

TCreation CreationOf(const std::string& target) {
    TCreation creation;
    int channel[2];
    if (::pipe(channel) != 0) return creation;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        ::umask(0);
        creation.Refusing = RefuseModeChanges();
        struct stat info {};
        TFileReplacement file(target);
        creation.Opened = creation.Refusing && file.Open() && ::fstat(file.Descriptor(), &info) == 0;
        creation.Mode = info.st_mode;
        file.Discard();
        [[maybe_unused]] const ssize_t written = ::write(channel[1], &creation, sizeof creation);
        ::_exit(0);
    }
    ::close(channel[1]);
    const std::string answer = test::ReadFromChild(channel[0], child);
    if (answer.size() == sizeof creation) std::memcpy(&creation, answer.data(), sizeof creation);
    ::close(channel[0]);
    test::WaitForChildOrKill(child);
    return creation;
}

// While it is written the temporary file is no more open than the old file: neither as
// it is created nor once Open is done.
TEST(FileReplacementAccess, TemporaryFileGrantsNoMoreThanTheOldFile) {
    struct TCase {
        const char* Name;
        mode_t Mode;
        mode_t GroupOthers;
    };
    const TCase cases[] = {{"private file", 0600, 0}, {"group-readable file", 0640, 040}};
    bool creationSeen = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string target = dir.path().toStdString() + "/f.csv";
        WriteFile(target, "old", c.Mode);
        const TCreation created = CreationOf(target);
        creationSeen = creationSeen && created.Refusing;
        if (created.Refusing) {
            ASSERT_TRUE(created.Opened);
            EXPECT_EQ(created.Mode & 077 & ~c.GroupOthers, 0u)
                << "created as " << std::oct << (created.Mode & 0777);
        }
        TFileReplacement file(target);
        ASSERT_TRUE(file.Open()) << file.ErrorMessage().toStdString();
        struct stat info {};
        ASSERT_EQ(::fstat(file.Descriptor(), &info), 0);
        EXPECT_EQ(info.st_size, 0);
        EXPECT_EQ(info.st_mode & 077 & ~c.GroupOthers, 0u) << std::oct << (info.st_mode & 0777);
        file.Discard();
    }
    if (!creationSeen)
        GTEST_SKIP() << "the system will not refuse a process its mode changes, so the mode the "
                        "temporary file is created with cannot be seen";
}

// The kernel's rule for links in sticky, world-writable folders, as a user who is not root:
// their own link and the folder owner's are followed, another user's is refused, and a sticky
// folder that others cannot write is no shared folder.
TEST(FileReplacementAccess, SharedFolderLinksAsAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can plant links of several users";
    constexpr uid_t kDaemon = 1;
    struct TCase {
        const char* Name;
        uid_t LinkOwner;
        mode_t FolderMode;
        bool Followed;
    };
    const TCase cases[] = {
        {"own link in a shared folder", kNobody, 01777, true},
        {"the folder owner's link", 0, 01777, true},
        {"another user's link", kDaemon, 01777, false},
        {"another user's link in a sticky folder others cannot write", kDaemon, 01755, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string root = dir.path().toStdString();
        ::chmod(root.c_str(), 0755);
        ASSERT_EQ(::mkdir((root + "/rw").c_str(), 0777), 0);
        ::chmod((root + "/rw").c_str(), 0777);
        WriteFile(root + "/rw/out.txt", "old", 0666);
        ASSERT_EQ(::mkdir((root + "/shared").c_str(), 0700), 0);
        ASSERT_EQ(::chmod((root + "/shared").c_str(), c.FolderMode), 0);
        ASSERT_EQ(::symlink("../rw/out.txt", (root + "/shared/link").c_str()), 0);
        ASSERT_EQ(::lchown((root + "/shared/link").c_str(), c.LinkOwner, c.LinkOwner), 0);
        const TResult result = AsNobody([&] {
            QString message;
            const bool saved = ReplaceFileContents(root + "/shared/link", "new", &message);
            return TResult{saved, message.toStdString()};
        });
        EXPECT_EQ(result.Saved, c.Followed) << result.Message;
        EXPECT_EQ(ReadAll(root + "/rw/out.txt"), c.Followed ? "new" : "old");
        if (!c.Followed) {
            EXPECT_NE(result.Message.find("symbolic link of another user"), std::string::npos);
        }
    }
}

// The folder is held by its descriptor from Open on: renamed, or replaced by a link to another
// folder, it still gets the file, and nothing is left where the path now leads.
TEST(FileReplacementAccess, FolderChangedBetweenOpenAndCommit) {
    for (const bool swappedForLink : {false, true}) {
        SCOPED_TRACE(swappedForLink ? "swapped for a link" : "renamed");
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string root = dir.path().toStdString();
        ASSERT_EQ(::mkdir((root + "/proj").c_str(), 0755), 0);
        ASSERT_EQ(::mkdir((root + "/elsewhere").c_str(), 0755), 0);
        WriteFile(root + "/proj/s.qmf", "old");
        TFileReplacement file(root + "/proj/s.qmf");
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write("new"));
        ASSERT_EQ(::rename((root + "/proj").c_str(), (root + "/proj2").c_str()), 0);
        if (swappedForLink) {
            ASSERT_EQ(::symlink("elsewhere", (root + "/proj").c_str()), 0);
        }
        ASSERT_TRUE(file.Commit()) << file.ErrorMessage().toStdString();
        TSnapshot expected{{"/proj2", "folder"}, {"/proj2/s.qmf", "file:new"}, {"/elsewhere", "folder"}};
        if (swappedForLink) expected["/proj"] = "link:elsewhere";
        EXPECT_EQ(SnapshotOf(root), expected);
    }
}

} // namespace
} // namespace qm
