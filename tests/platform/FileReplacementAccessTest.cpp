// Who may read and write a replaced file, and where the replacement lands when its folder
// changes under it: the old file's ACL and attributes are kept, nobody gains a right at any
// moment, and links in shared folders are followed only as the kernel's own rule would.
#include "platform/writes/FileReplacement.h"

#include "FileWriteTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <string>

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

// Before any byte is written the temporary file is no more open than the old file.
TEST(FileReplacementAccess, TemporaryFileGrantsNoMoreThanTheOldFile) {
    struct TCase {
        const char* Name;
        mode_t Mode;
        mode_t GroupOthers;
    };
    const TCase cases[] = {{"private file", 0600, 0}, {"group-readable file", 0640, 040}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string target = dir.path().toStdString() + "/f.csv";
        WriteFile(target, "old", c.Mode);
        TFileReplacement file(target);
        ASSERT_TRUE(file.Open()) << file.ErrorMessage().toStdString();
        struct stat info {};
        ASSERT_EQ(::fstat(file.Descriptor(), &info), 0);
        EXPECT_EQ(info.st_size, 0);
        EXPECT_EQ(info.st_mode & 077 & ~c.GroupOthers, 0u) << std::oct << (info.st_mode & 0777);
        file.Discard();
    }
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
