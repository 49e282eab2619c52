// The kernel's rules for shared and append-only folders, kept by replacements and appends alike:
// what the kernel would refuse halfway is refused before anything is written, the folder is left
// as it was, and what the kernel lets through goes through. fs.protected_regular is set through
// the writers' own seam, never on the machine.
#include "platform/writes/SharedFolderRules.h"
#include "platform/writes/FileAppend.h"
#include "platform/writes/FileReplacement.h"

#include "AppendOnlyFile.h"
#include "FileWriteTestSupport.h"
#include "OwnUserNamespace.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace qm {
namespace {

constexpr uid_t kSharedOwner = 1; // daemon, who owns the shared folder
constexpr uid_t kThirdUser = 2;   // bin

const char kProtectedRefusal[] =
    "it belongs to another user in a shared folder, where the system lets only its "
    "owner or the folder's owner write to it (Permission denied)";
const char kStickyRefusal[] =
    "only its owner or the folder's owner may replace a file in this shared folder (Operation not permitted)";

// The fs.protected_regular level the writers apply for the length of a test.
class TProtectedRegularLevel {
  public:
    explicit TProtectedRegularLevel(int level) { SetProtectedRegularLevelForTests(level); }
    ~TProtectedRegularLevel() { SetProtectedRegularLevelForTests(std::nullopt); }
    TProtectedRegularLevel(const TProtectedRegularLevel&) = delete;
    TProtectedRegularLevel& operator=(const TProtectedRegularLevel&) = delete;
};

// A folder "shared" of the given owner and mode in a scratch folder every user may enter, holding
// "r.csv" ("old\n", mode 0666) of the given owner.
struct TSharedFolder {
    QTemporaryDir Scratch;
    std::string Folder;
    std::string File;

    TSharedFolder(uid_t folderOwner, mode_t folderMode, uid_t fileOwner) {
        const std::string root = Scratch.path().toStdString();
        Folder = root + "/shared";
        File = Folder + "/r.csv";
        EXPECT_EQ(::chmod(root.c_str(), 0755), 0);
        EXPECT_EQ(::mkdir(Folder.c_str(), 0700), 0);
        EXPECT_EQ(::chown(Folder.c_str(), folderOwner, kSharedOwner), 0);
        EXPECT_EQ(::chmod(Folder.c_str(), folderMode), 0);
        WriteFile(File, "old\n", 0666);
        EXPECT_EQ(::chown(File.c_str(), fileOwner, fileOwner), 0);
    }
};

TResult ReplaceShared(const std::string& target) {
    QString message;
    const bool saved = ReplaceFileContents(target, "new\n", &message);
    return {saved, message.toStdString()};
}

TResult AppendShared(const std::string& target) {
    TFileAppend file(target);
    const bool saved = file.Open() == TFileAppend::TOpen::Opened && file.Write("new\n") && file.Commit();
    return {saved, file.ErrorMessage().toStdString()};
}

// What a write left: the folder as it was, but for the file holding written where nothing was
// refused.
void ExpectOutcome(const TResult& result, const char* refusal, const TSharedFolder& shared,
                   const TSnapshot& before, const std::string& written) {
    TSnapshot expected = before;
    if (!refusal) expected["/r.csv"] = "file:" + written;
    EXPECT_EQ(SnapshotOf(shared.Folder), expected);
    EXPECT_EQ(result.Saved, refusal == nullptr) << result.Message;
    if (refusal) {
        EXPECT_NE(result.Message.find(refusal), std::string::npos) << result.Message;
    }
}

enum class TOwner { Another, FolderOwner, Writer };

struct TProtectedCase {
    const char* Name;
    int Level;
    mode_t FolderMode;
    bool AsNobody; // otherwise root; nobody is in the folder's group
    TOwner FileOwner;
    const char* ReplaceRefusal; // nullptr: replaced
    const char* AppendRefusal;  // nullptr: appended to
};

// In a sticky folder others may write to, a file of neither the writer nor the folder's owner is
// not written, root included; the level says which folders count as shared.
TEST(SharedFolderRules, ProtectedRegularKeepsOthersFilesInSharedFolders) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give the folder and the files to other users";
    const char* p = kProtectedRefusal;
    const char* s = kStickyRefusal;
    const TProtectedCase cases[] = {
        {"level 0, root, another user's file", 0, 01777, false, TOwner::Another, nullptr, nullptr},
        {"level 1, root, another user's file", 1, 01777, false, TOwner::Another, p, p},
        {"level 1, root, the folder owner's file", 1, 01777, false, TOwner::FolderOwner, nullptr, nullptr},
        {"level 2, root, its own file", 2, 01777, false, TOwner::Writer, nullptr, nullptr},
        {"level 0, nobody, another user's file", 0, 01777, true, TOwner::Another, s, nullptr},
        {"level 1, nobody, another user's file", 1, 01777, true, TOwner::Another, p, p},
        {"level 1, nobody, the folder owner's file", 1, 01777, true, TOwner::FolderOwner, s, nullptr},
        {"level 1, nobody, its own file", 1, 01777, true, TOwner::Writer, nullptr, nullptr},
        {"level 1, group-writable, root, another user's file", 1, 01770, false, TOwner::Another, nullptr,
         nullptr},
        {"level 2, group-writable, root, another user's file", 2, 01775, false, TOwner::Another, p, p},
        {"level 2, group-writable, root, the folder owner's file", 2, 01770, false, TOwner::FolderOwner,
         nullptr, nullptr},
        {"level 2, group-writable, nobody, another user's file", 2, 01770, true, TOwner::Another, p, p},
        {"level 2, group-writable, nobody, its own file", 2, 01770, true, TOwner::Writer, nullptr, nullptr},
        {"level 2, writable by its owner only, root, another user's file", 2, 01755, false, TOwner::Another,
         nullptr, nullptr},
        {"level 2, not sticky, root, another user's file", 2, 0777, false, TOwner::Another, nullptr, nullptr},
        {"level 0, not sticky, nobody, another user's file", 0, 0777, true, TOwner::Another, nullptr,
         nullptr},
    };
    for (const TProtectedCase& c : cases) {
        for (const bool append : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (append ? ", append" : ", replacement"));
            const uid_t writer = c.AsNobody ? kNobody : 0;
            const uid_t owner = c.FileOwner == TOwner::Another       ? kThirdUser
                                : c.FileOwner == TOwner::FolderOwner ? kSharedOwner
                                                                     : writer;
            TSharedFolder shared(kSharedOwner, c.FolderMode, owner);
            ASSERT_TRUE(shared.Scratch.isValid());
            const TSnapshot before = SnapshotOf(shared.Folder);
            TProtectedRegularLevel level(c.Level);
            const auto run = [&] { return append ? AppendShared(shared.File) : ReplaceShared(shared.File); };
            const TResult result = c.AsNobody ? AsUser({kNobody, kNobody, {kSharedOwner}}, run) : run();
            ExpectOutcome(result, append ? c.AppendRefusal : c.ReplaceRefusal, shared, before,
                          append ? "old\nnew\n" : "new\n");
        }
    }
}

// Sets CAP_FOWNER in the effective set on or off; false when the kernel refused.
bool SetEffectiveFileOwnerCapability(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, sets) != 0) return false;
    const __u32 bit = 1u << CAP_FOWNER;
    sets[0].effective = on ? sets[0].effective | bit : sets[0].effective & ~bit;
    return ::syscall(SYS_capset, &header, sets) == 0;
}

// Becomes nobody, keeping the capabilities it may raise, and raises CAP_FOWNER alone: a program
// given that one capability.
bool BecomeNobodyWithFileOwnerCapability() {
    return ::prctl(PR_SET_KEEPCAPS, 1) == 0 && ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 &&
           ::setuid(kNobody) == 0 && SetEffectiveFileOwnerCapability(true);
}

struct TCapabilityCase {
    const char* Name;
    bool AsNobody; // nobody with CAP_FOWNER; otherwise root without it
    uid_t FolderOwner;
    mode_t FolderMode;
    int Level;
    const char* Refusal; // nullptr: replaced
};

// The sticky bit gives way to CAP_FOWNER, not to the user id: root without it is refused before
// the temporary file (which, given to the old file's owner, it could not even remove), and
// another user holding it replaces as `mv` would. No capability overrides fs.protected_regular.
// A folder that is not sticky asks for no capability at all.
TEST(SharedFolderRules, StickyRuleAsksForTheFileOwnerCapability) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give capabilities and files to other users";
    const TCapabilityCase cases[] = {
        {"root without CAP_FOWNER", false, kSharedOwner, 01777, 0, kStickyRefusal},
        {"root without CAP_FOWNER in its own folder", false, 0, 01777, 0, nullptr},
        {"root without CAP_FOWNER, a folder that is not sticky", false, kSharedOwner, 0777, 0, nullptr},
        {"nobody with CAP_FOWNER", true, kSharedOwner, 01777, 0, nullptr},
        {"nobody with CAP_FOWNER, protected_regular on", true, kSharedOwner, 01777, 1, kProtectedRefusal},
    };
    for (const TCapabilityCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSharedFolder shared(c.FolderOwner, c.FolderMode, kThirdUser);
        ASSERT_TRUE(shared.Scratch.isValid());
        const TSnapshot before = SnapshotOf(shared.Folder);
        TProtectedRegularLevel level(c.Level);
        const TResult result = AsUser({0, 0, {}}, [&] {
            const bool ready =
                c.AsNobody ? BecomeNobodyWithFileOwnerCapability() : SetEffectiveFileOwnerCapability(false);
            return ready ? ReplaceShared(shared.File) : TResult{false, "the capability could not be set"};
        });
        ExpectOutcome(result, c.Refusal, shared, before, "new\n");
    }
}

const char kRefusedAtOpen[] = "refused when opened: ";

// A write in its steps, with a failure at the open told apart: a refusal that the rules foresee
// comes there, before a replacement's temporary file exists.
TResult WriteInSteps(const std::string& target, bool append) {
    if (append) {
        TFileAppend file(target);
        if (file.Open() != TFileAppend::TOpen::Opened)
            return {false, kRefusedAtOpen + file.ErrorMessage().toStdString()};
        const bool saved = file.Write("new\n") && file.Commit();
        return {saved, file.ErrorMessage().toStdString()};
    }
    TFileReplacement file(target);
    if (!file.Open()) return {false, kRefusedAtOpen + file.ErrorMessage().toStdString()};
    const bool saved = file.Write("new\n") && file.Commit();
    return {saved, file.ErrorMessage().toStdString()};
}

// Inside a user namespace that maps only the writer (`unshare -U -r`), every other owner shows as
// the same overflow id, and the namespace's root holds CAP_FOWNER, which the kernel counts only
// over files whose owner and group it maps. Two strangers are not taken for one owner: the
// kernel's refusals come at the open, with their reasons; the writer's own file in its own folder
// is saved.
TEST(SharedFolderRules, UnmappedOwnersInAUserNamespaceAreStrangers) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give the folder and the files to other users";
    const char* p = kProtectedRefusal;
    const char* s = kStickyRefusal;
    const char* l = "is a symbolic link of another user in a shared folder, which is not followed";
    const struct {
        const char* Name;
        int Level;
        uid_t FolderOwner; // of the 1777 folder; 0 is the namespace's own user
        uid_t FileOwner;
        bool Append;
        const char* Refusal; // nullptr: written
        // Written through "l.csv", a link to the file that another user planted in the folder.
        bool ThroughPlantedLink = false;
        // The namespace's maps are left empty: every owner, the writer included, is unmapped.
        bool NothingMapped = false;
    } cases[] = {
        {"level 1, another user's file, replacement", 1, kSharedOwner, kThirdUser, false, p},
        {"level 1, another user's file, append", 1, kSharedOwner, kThirdUser, true, p},
        {"level 0, another user's file, replacement", 0, kSharedOwner, kThirdUser, false, s},
        {"level 0, another user's file, append", 0, kSharedOwner, kThirdUser, true, nullptr},
        // The kernel would let this one by (the same owner outside), but inside it cannot be told
        // from a stranger's: refused rather than risked.
        {"level 1, the folder owner's file, append", 1, kSharedOwner, kSharedOwner, true, p},
        {"level 1, its own file in its own folder, replacement", 1, 0, 0, false, nullptr},
        {"level 1, its own file in its own folder, append", 1, 0, 0, true, nullptr},
        // The link's owner and the folder's look alike inside, as two strangers.
        {"level 0, its own file through a link planted by another user", 0, kSharedOwner, 0, false, l, true},
        {"nothing mapped yet, level 1, another user's file, append", 1, kSharedOwner, kThirdUser, true, p,
         false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSharedFolder shared(c.FolderOwner, 01777, c.FileOwner);
        ASSERT_TRUE(shared.Scratch.isValid());
        const std::string link = shared.Folder + "/l.csv";
        if (c.ThroughPlantedLink) {
            ASSERT_EQ(::symlink("r.csv", link.c_str()), 0);
            ASSERT_EQ(::lchown(link.c_str(), kThirdUser, kThirdUser), 0);
        }
        const TSnapshot before = SnapshotOf(shared.Folder);
        TProtectedRegularLevel level(c.Level);
        const TResult result = AsUser({0, 0, {}}, [&] {
            const std::string why = test::EnterOwnUserNamespace(!c.NothingMapped);
            const std::string& target = c.ThroughPlantedLink ? link : shared.File;
            return why.empty() ? WriteInSteps(target, c.Append) : TResult{false, "skip: " + why};
        });
        if (result.Message.rfind("skip: ", 0) == 0) GTEST_SKIP() << result.Message.substr(6);
        ExpectOutcome(result, c.Refusal, shared, before, c.Append ? "old\nnew\n" : "new\n");
        if (c.Refusal) {
            EXPECT_EQ(result.Message.rfind(kRefusedAtOpen, 0), 0u) << result.Message;
        }
    }
}

// A scratch folder where the append-only attribute can be set: /var/tmp is kept on a disk where
// /tmp may be a file system that takes no attributes.
struct TAppendOnlyScratch {
    QTemporaryDir Scratch{QStringLiteral("/var/tmp/qm-rules-XXXXXX")};
    std::string Dir = Scratch.path().toStdString();

    std::string Why() const {
        return "cannot create a folder in /var/tmp: " + Scratch.errorString().toStdString();
    }
};

// An append-only folder takes new names but lets none be renamed or removed: a replacement is
// refused before its temporary file, which could neither take the file's place nor be removed;
// an append needs no temporary file and goes through.
TEST(SharedFolderRules, AppendOnlyFolderRefusesReplacementsBeforeTheTemporaryFile) {
    const struct {
        const char* Name;
        const char* File;
        bool Append;
        const char* Left; // the file afterwards; nullptr: absent
        const char* Refusal;
    } cases[] = {
        {"replacing a file", "old.csv", false, "old\n",
         "its folder is append-only, so the saved file could not take its name (Operation not permitted)"},
        {"a new file", "new.csv", false, nullptr,
         "its folder is append-only, so the saved file could not take its name (Operation not permitted)"},
        {"appending to a file", "old.csv", true, "old\nnew\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TAppendOnlyScratch scratch;
        if (!scratch.Scratch.isValid()) GTEST_SKIP() << scratch.Why();
        WriteFile(scratch.Dir + "/old.csv", "old\n");
        const test::AppendOnlyFile appendOnly(scratch.Dir);
        if (!appendOnly.Set()) GTEST_SKIP() << appendOnly.Why();
        const std::string target = scratch.Dir + "/" + c.File;
        const TResult result = c.Append ? AppendShared(target) : ReplaceShared(target);
        TSnapshot expected{{"/old.csv", "file:old\n"}};
        if (c.Left) expected["/" + std::string(c.File)] = "file:" + std::string(c.Left);
        EXPECT_EQ(SnapshotOf(scratch.Dir), expected);
        EXPECT_EQ(result.Saved, c.Refusal == nullptr) << result.Message;
        if (c.Refusal) {
            EXPECT_NE(result.Message.find(c.Refusal), std::string::npos) << result.Message;
        }
    }
}

// A temporary file that a failure leaves behind, because the folder no longer lets it be removed,
// is named, so that the user can remove it.
TEST(SharedFolderRules, TemporaryFileThatCannotBeRemovedIsNamed) {
    TAppendOnlyScratch scratch;
    if (!scratch.Scratch.isValid()) GTEST_SKIP() << scratch.Why();
    const std::string target = scratch.Dir + "/old.csv";
    WriteFile(target, "old\n");
    TFileReplacement file(target);
    ASSERT_TRUE(file.Open()) << file.ErrorMessage().toStdString();
    ASSERT_TRUE(file.Write("new\n"));
    std::string left;
    {
        const test::AppendOnlyFile appendOnly(scratch.Dir);
        if (!appendOnly.Set()) GTEST_SKIP() << appendOnly.Why();
        EXPECT_FALSE(file.Commit());
        const std::string message = file.ErrorMessage().toStdString();
        const std::string named = "the temporary file \"";
        const size_t at = message.find(named);
        ASSERT_NE(at, std::string::npos) << message;
        const size_t start = at + named.size();
        left = message.substr(start, message.find('"', start) - start);
        EXPECT_EQ(left.rfind(scratch.Dir + "/.old.csv.", 0), 0u) << message;
        EXPECT_NE(message.find("\" could not be removed: Operation not permitted)"), std::string::npos)
            << message;
    }
    EXPECT_EQ(ReadAll(target), "old\n");
    EXPECT_EQ(ReadAll(left), "new\n");
}

} // namespace
} // namespace qm
