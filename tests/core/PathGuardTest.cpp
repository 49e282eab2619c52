#include "FileOpsTestSupport.h"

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
        {"/proc", PathRefusal::MountRoot},
        {"/proc/", PathRefusal::MountRoot},
        {"/dev", PathRefusal::MountRoot},
    };
    for (const GuardCase& c : cases)
        EXPECT_EQ(CheckRemovablePath(c.path), c.refusal) << c.path;
}

// The home folder is a scratch folder here, so a guard that failed would cost nothing.
class HomeGuardTest : public testing::Test {
  protected:
    void SetUp() override {
        const char* home = std::getenv("HOME");
        FOldHome = home ? home : "";
        ASSERT_TRUE(MakeFolder(FDir / "parent") && MakeFolder(FDir / "parent/home"));
        ASSERT_TRUE(WriteBytes(FDir / "parent/home/file", "f"));
        setenv("HOME", (FDir / "parent/home").constData(), 1);
    }
    void TearDown() override { setenv("HOME", FOldHome.c_str(), 1); }

    FileOpsFolder FDir;
    std::string FOldHome;
};

TEST_F(HomeGuardTest, TheHomeFolderAndTheFoldersAboveItAreRefusedByEveryOperation) {
    ASSERT_TRUE(MakeFolder(FDir / "elsewhere"));
    ASSERT_EQ(symlink((FDir / "parent").constData(), (FDir / "alias").constData()), 0);
    const QByteArrayList refused = {FDir / "parent/home", FDir / "parent/home/", FDir / "parent",
                                    FDir / "alias/home"};
    for (const QByteArray& path : refused) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(CheckRemovablePath(path), PathRefusal::Home);
        EXPECT_EQ(DeletePaths({path}, {}).entries[0].status, FileOpStatus::Refused);
        EXPECT_EQ(TrashPaths({path}).entries[0].status, FileOpStatus::Refused);
        EXPECT_EQ(MovePaths({path}, FDir / "elsewhere", {}).entries[0].status, FileOpStatus::Refused);
        EXPECT_EQ(RenameEntry(path, "renamed").status, FileOpStatus::Refused);
    }
    EXPECT_EQ(ReadBytes(FDir / "parent/home/file"), "f");
    // What lies inside the home folder is the user's to delete.
    EXPECT_EQ(CheckRemovablePath(FDir / "parent/home/file"), PathRefusal::None);
}

TEST(PathGuard, AMountRootIsRefusedByEveryOperation) {
    FileOpsFolder dir;
    TmpfsMount mounted(dir / "mounted");
    if (!mounted.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_TRUE(WriteBytes(dir / "mounted/keep", "keep") && MakeFolder(dir / "elsewhere"));
    const QByteArray root = dir / "mounted";
    EXPECT_EQ(CheckRemovablePath(root), PathRefusal::MountRoot);
    EXPECT_EQ(DeletePaths({root}, {}).entries[0].status, FileOpStatus::Refused);
    EXPECT_EQ(TrashPaths({root}).entries[0].status, FileOpStatus::Refused);
    EXPECT_EQ(MovePaths({root}, dir / "elsewhere", {}).entries[0].status, FileOpStatus::Refused);
    EXPECT_EQ(RenameEntry(root, "renamed").status, FileOpStatus::Refused);
    EXPECT_EQ(ReadBytes(dir / "mounted/keep"), "keep");
    EXPECT_EQ(CheckRemovablePath(dir / "mounted/keep"), PathRefusal::None);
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
