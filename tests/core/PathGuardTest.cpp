#include "FileOpsTestSupport.h"
#include "ScopedMount.h"

#include "core/shell/EntryRename.h"
#include "core/shell/FileTransfer.h"
#include "core/shell/PathGuard.h"
#include "core/shell/TrashCan.h"
#include "core/shell/TreeRemoval.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qm {
namespace {

using namespace test;

// Delete, trash, move and rename all refuse the path, and it stays.
void ExpectRefusedByEveryOperation(const QByteArray& path, const QByteArray& elsewhere) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(DeletePaths({path}, {}).entries[0].status, FileOpStatus::Refused);
    EXPECT_EQ(TrashPaths({path}).entries[0].status, FileOpStatus::Refused);
    EXPECT_EQ(MovePaths({path}, elsewhere, {}).entries[0].status, FileOpStatus::Refused);
    EXPECT_EQ(RenameEntry(path, "renamed").status, FileOpStatus::Refused);
    EXPECT_TRUE(Exists(path));
}

struct GuardCase {
    const char* path;
    PathRefusal refusal;
};

TEST(PathGuard, RefusesPathsThatAreNotOrdinaryEntries) {
    const GuardCase cases[] = {
        {"", PathRefusal::Empty},
        {"relative/file", PathRefusal::NotAbsolute},
        {"file", PathRefusal::NotAbsolute},
        {"/tmp/x/..", PathRefusal::NotAbsolute},
        {"/tmp/./x", PathRefusal::NotAbsolute},
        {"/..", PathRefusal::NotAbsolute},
        {"/", PathRefusal::Root},
        {"//", PathRefusal::Root},
        {"//proc", PathRefusal::MountRoot},
        {"/proc//", PathRefusal::MountRoot},
        {"/proc", PathRefusal::MountRoot},
        {"/proc/", PathRefusal::MountRoot},
        {"/dev", PathRefusal::MountRoot},
    };
    for (const GuardCase& c : cases)
        EXPECT_EQ(CheckRemovablePath(c.path), c.refusal) << c.path;
}

// The home folder is a scratch folder here, so a guard that failed would cost nothing. HOME
// names it directly or through a symlinked folder above it (as with a symlinked /home).
class HomeGuardTest : public testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        const char* home = std::getenv("HOME");
        FOldHome = home ? home : "";
        ASSERT_TRUE(MakeFolder(FDir / "parent") && MakeFolder(FDir / "parent/home"));
        ASSERT_TRUE(WriteBytes(FDir / "parent/home/file", "f"));
        ASSERT_EQ(symlink((FDir / "parent").constData(), (FDir / "alias").constData()), 0);
        setenv("HOME", (FDir / GetParam()).constData(), 1);
    }
    void TearDown() override { setenv("HOME", FOldHome.c_str(), 1); }

    FileOpsFolder FDir;
    std::string FOldHome;
};

TEST_P(HomeGuardTest, TheHomeFolderAndTheFoldersAboveItAreRefusedByEveryOperation) {
    ASSERT_TRUE(MakeFolder(FDir / "elsewhere"));
    ASSERT_EQ(symlink(FDir.Path().constData(), (FDir / "up").constData()), 0);
    const QByteArrayList refused = {
        FDir / "parent/home", FDir / "parent/home/",  FDir / "parent",        FDir / "alias/home",
        FDir / "up/parent",   FDir / "up/alias/home", FDir / "/parent//home", FDir.Path()};
    for (const QByteArray& path : refused) {
        EXPECT_EQ(CheckRemovablePath(path), PathRefusal::Home) << path.toStdString();
        ExpectRefusedByEveryOperation(path, FDir / "elsewhere");
    }
    EXPECT_EQ(ReadBytes(FDir / "parent/home/file"), "f");
    // What lies inside the home folder is the user's to delete.
    EXPECT_EQ(CheckRemovablePath(FDir / "parent/home/file"), PathRefusal::None);
    EXPECT_EQ(CheckRemovablePath(FDir / "up/alias/home/file"), PathRefusal::None);
}

// A folder whose path only begins the home folder's path (".../hom" beside ".../home") is
// an ordinary folder.
TEST_P(HomeGuardTest, FoldersWhosePathsOnlyBeginTheHomeFolderAreOrdinary) {
    ASSERT_TRUE(MakeFolder(FDir / "parent/hom") && MakeFolder(FDir / "par") && MakeFolder(FDir / "parent/home2"));
    for (const char* name : {"parent/hom", "par", "alias/hom", "parent/home2"})
        EXPECT_EQ(CheckRemovablePath(FDir / name), PathRefusal::None) << name;
}

INSTANTIATE_TEST_SUITE_P(Spellings, HomeGuardTest, testing::Values("parent/home", "alias/home"));

// Run as root through pkexec or sudo, HOME is root's: the invoking user's home and /home are
// kept all the same. The password database is faked, so the test runs as any user.
TEST(PathGuard, UnderPkexecOrSudoTheInvokingUsersHomeIsKept) {
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    const auto homeOf = [](uid_t uid) { return "/home/user" + QByteArray::number(uid); };
    struct Case {
        uid_t uid;
        const char* pkexecUid; // nullptr: unset
        const char* sudoUid;
        std::vector<QByteArray> homes;
    };
    const Case cases[] = {
        {0, "1000", nullptr, {"/root", "/home/user0", "/home/user1000", "/home"}},
        {0, nullptr, "1001", {"/root", "/home/user0", "/home/user1001", "/home"}},
        {0, "1000", "1001", {"/root", "/home/user0", "/home/user1000", "/home/user1001", "/home"}},
        {0, "10x", "-1", {"/root", "/home/user0", "/home"}}, // not a uid
        {1002, "1000", "1001", {"/root", "/home/user1002", "/home"}}, // only root acts for another
    };
    setenv("HOME", "/root", 1);
    for (const Case& c : cases) {
        c.pkexecUid ? setenv("PKEXEC_UID", c.pkexecUid, 1) : unsetenv("PKEXEC_UID");
        c.sudoUid ? setenv("SUDO_UID", c.sudoUid, 1) : unsetenv("SUDO_UID");
        EXPECT_EQ(ProtectedHomes(c.uid, homeOf), c.homes) << c.uid << " " << (c.pkexecUid ? c.pkexecUid : "-");
    }
    unsetenv("PKEXEC_UID");
    unsetenv("SUDO_UID");
    setenv("HOME", oldHome.c_str(), 1);
}

// The guard itself, as the program runs it: /home always; as root, the home of the user sudo
// names ("nobody", whose home the password database gives without it existing).
TEST(PathGuard, HomeAndTheInvokingUsersHomeAreRefused) {
    EXPECT_EQ(CheckRemovablePath("/home"), PathRefusal::Home);
    EXPECT_EQ(CheckRemovablePath("/home/"), PathRefusal::Home);
    if (getuid() != 0) GTEST_SKIP() << "acting for another user needs root";
    const QByteArray nobodysHome = HomeOfUser(65534);
    if (!nobodysHome.startsWith('/') || nobodysHome == "/") GTEST_SKIP() << "no user 65534 with a home";
    EXPECT_EQ(CheckRemovablePath(nobodysHome), nobodysHome.startsWith("/home/") ? PathRefusal::Home : PathRefusal::None);
    setenv("SUDO_UID", "65534", 1);
    EXPECT_EQ(CheckRemovablePath(nobodysHome), PathRefusal::Home);
    unsetenv("SUDO_UID");
    setenv("PKEXEC_UID", "65534", 1);
    EXPECT_EQ(CheckRemovablePath(nobodysHome), PathRefusal::Home);
    unsetenv("PKEXEC_UID");
}

// Spelled as the mount table has it, through a symlinked folder (only the device or the
// mount-root mark tells), and a bind mount (same device as its parent).
TEST(PathGuard, AMountRootIsRefusedByEveryOperationWhateverItsSpelling) {
    FileOpsFolder dir;
    TmpfsMount mounted(dir / "mounted");
    if (!mounted.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_TRUE(WriteBytes(dir / "mounted/keep", "keep") && MakeFolder(dir / "elsewhere"));
    ASSERT_TRUE(MakeFolder(dir / "source") && MakeFolder(dir / "bound"));
    ScopedMount bound((dir / "bound").toStdString(), (dir / "source").toStdString());
    ASSERT_TRUE(bound.Mounted()) << bound.Why();
    ASSERT_EQ(symlink(dir.Path().constData(), (dir / "alias").constData()), 0);
    for (const QByteArray& root :
         {dir / "mounted", dir / "/mounted/", dir / "alias/mounted", dir / "bound"}) {
        EXPECT_EQ(CheckRemovablePath(root), PathRefusal::MountRoot) << root.toStdString();
        ExpectRefusedByEveryOperation(root, dir / "elsewhere");
    }
    EXPECT_EQ(ReadBytes(dir / "mounted/keep"), "keep");
    EXPECT_EQ(CheckRemovablePath(dir / "mounted/keep"), PathRefusal::None);
    EXPECT_EQ(CheckRemovablePath(dir / "alias/mounted/keep"), PathRefusal::None);
    // The link is not the mount: removing it takes nothing from the file system.
    EXPECT_EQ(CheckRemovablePath(dir / "alias"), PathRefusal::None);
}

TEST(PathGuard, EmptyAndRelativePathsAreRefusedByEveryOperation) {
    FileOpsFolder dir;
    for (const QByteArray& path : {QByteArray(), QByteArray("relative"), QByteArray("/")}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(TrashPaths({path}).entries[0].status, FileOpStatus::Refused);
        EXPECT_EQ(MovePaths({path}, dir.Path(), {}).entries[0].status, FileOpStatus::Refused);
        EXPECT_EQ(RenameEntry(path, "renamed").status, FileOpStatus::Refused);
    }
    // Deleting is asked only with paths that cannot do harm if the guard failed.
    for (const QByteArray& path : {QByteArray(), QByteArray("relative-that-does-not-exist")})
        EXPECT_EQ(DeletePaths({path}, {}).entries[0].status, FileOpStatus::Refused);
}

} // namespace
} // namespace qm
