// A replacement whose write, sync, close or rename fails reports it, naming the file the user
// chose, and leaves the old file as it was and no temporary file behind; one whose chmod fails
// stays private.
#include "FaultInjection.h"
#include "FaultTestSupport.h"

#include "output/zip/KZRZip.h"
#include "platform/writes/FileReplacement.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace qm::test {
namespace {

using FileReplacementFaults = FaultFixture;

TEST_F(FileReplacementFaults, AFailedStepBeforeTheRenameKeepsTheOldFile) {
    const FailedStep steps[] = {
        {"write:ENOSPC:file", ENOSPC}, {"write:EDQUOT:short", EDQUOT}, // part of the bytes, then a full disk
        {"fsync:EIO:file", EIO},       {"close:EIO:file", EIO},        {"rename:EXDEV", EXDEV},
    };
    const std::string content(100000, 'n');
    for (const FailedStep& step : steps) {
        SCOPED_TRACE(step.setting);
        WriteOld("old.bin");
        QString message;
        bool written = false;
        {
            TArmedFault fault(step.setting);
            written = ReplaceFileContents(PathOf("old.bin"), content, &message);
            EXPECT_GT(fault.Hits(), 0) << "the fault never struck";
        }
        EXPECT_FALSE(written);
        EXPECT_TRUE(message.contains(QStringLiteral("old.bin"))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLocal8Bit(std::strerror(step.error))))
            << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral(".tmp"))) << message.toStdString();
        EXPECT_EQ(Content("old.bin"), kOld);
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("old.bin")});
    }
}

// A replacement's temporary file starts private and is opened up to the old file's access
// only by the chmod: when that fails it stays private, and no ACL its folder passes on opens
// it either.
TEST_F(FileReplacementFaults, AFailedChmodLeavesTheTemporaryFilePrivate) {
    ASSERT_EQ(::chmod(PathOf("old.bin").c_str(), 0644), 0);
    for (const bool folderAcl : {false, true}) {
        SCOPED_TRACE(folderAcl ? "a folder with a default ACL" : "a folder without one");
        if (folderAcl && std::system(("setfacl -d -m u:nobody:rw- '" + PathOf(".") + "'").c_str()) != 0)
            GTEST_SKIP() << "setfacl cannot set a default ACL here";
        TFileReplacement file(PathOf("old.bin"));
        {
            TArmedFault fault("fchmod:EPERM:file");
            ASSERT_TRUE(file.Open()) << file.ErrorMessage().toStdString();
            EXPECT_GT(fault.Hits(), 0) << "the fault never struck";
        }
        struct stat info {};
        ASSERT_EQ(::fstat(file.Descriptor(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u) << std::oct << (info.st_mode & 07777);
        EXPECT_LT(::fgetxattr(file.Descriptor(), "system.posix_acl_access", nullptr, 0), 0)
            << "an ACL the folder passed on";
        file.Discard();
    }
}

// A header patched in place (as the archive writer does) that the disk refuses, whole or after
// part of its bytes, fails the replacement.
TEST_F(FileReplacementFaults, AFailedWriteAtFailsTheReplacement) {
    for (const char* setting : {"pwrite:EIO:file", "pwrite:ENOSPC:short"}) {
        SCOPED_TRACE(setting);
        TFileReplacement file(PathOf("old.bin"));
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write(std::string(4096, 'h')));
        {
            TArmedFault fault(setting);
            EXPECT_FALSE(file.WriteAt(16, std::string(64, 'p').data(), 64));
            EXPECT_GT(fault.Hits(), 0) << "the fault never struck";
        }
        EXPECT_FALSE(file.Commit());
        EXPECT_TRUE(file.ErrorMessage().contains(QStringLiteral("old.bin")))
            << file.ErrorMessage().toStdString();
        EXPECT_EQ(Content("old.bin"), kOld);
        EXPECT_EQ(Entries(), QStringList{QStringLiteral("old.bin")});
    }
}

TEST_F(FileReplacementFaults, AnArchiveWhoseHeaderCannotBePatchedIsNotWritten) {
    WriteOld("source.txt");
    for (const char* setting : {"pwrite:EIO:file", "pwrite:ENOSPC:short"}) {
        SCOPED_TRACE(setting);
        TKZRZip zip;
        ASSERT_EQ(zip.AddFile(PathOf("source.txt"), "source.txt"), 0);
        int result = 0;
        {
            TArmedFault fault(setting);
            result = zip.WriteArchive(PathOf("old.bin"), TKZRZip::LevelDefault);
            EXPECT_GT(fault.Hits(), 0) << "the fault never struck";
        }
        EXPECT_EQ(result, -3);
        EXPECT_FALSE(zip.ErrorMessage().isEmpty());
        EXPECT_EQ(Content("old.bin"), kOld);
        EXPECT_EQ(Entries(), (QStringList{QStringLiteral("old.bin"), QStringLiteral("source.txt")}));
    }
}

} // namespace
} // namespace qm::test
