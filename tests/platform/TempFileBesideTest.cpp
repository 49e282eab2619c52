// A file that replaces another through a temporary file beside it keeps the old file's mode,
// and its owner and group where the process may set them.
#include "platform/TempFileBeside.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

// Each pass recreates the target as 0600 and then sets the mode with fchmod, because the mode
// given to open is masked by the umask (0666 would become 0644 under umask 022) while fchmod's is
// not. The temporary file is checked right after it is created, before anything is written, so it
// must carry the old mode from the start.
TEST(TempFileBeside, ReplacementTakesTheOldModeBeforeItIsWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string target = dir.path().toStdString() + "/scan.qmf";
    for (const mode_t mode : {0600, 0640, 0604, 0666, 0755}) {
        const int old = ::open(target.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_GE(old, 0);
        ASSERT_EQ(::fchmod(old, mode), 0);
        ::close(old);
        std::string temp;
        const int fd = CreateTempBeside(target, temp);
        ASSERT_GE(fd, 0);
        // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file type bits.
        EXPECT_EQ(StatOf(temp).st_mode & 07777, mode) << std::oct << mode;
        ::close(fd);
        ::unlink(temp.c_str());
    }
}

// With no old file to copy, the expected 0644 under umask 022 means the temporary file is created
// as 0666 and masked: 0666 & ~022 = 0644. The umask is restored before the first assertion, so a
// failing check cannot leave it changed.
TEST(TempFileBeside, NewTargetFollowsTheUmask) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const mode_t previous = ::umask(022);
    std::string temp;
    const int fd = CreateTempBeside(dir.path().toStdString() + "/new.qmf", temp);
    ::umask(previous);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(StatOf(temp).st_mode & 07777, 0644u);
    ::close(fd);
}

TEST(TempFileBeside, ReplacementTakesTheOldOwnerAndGroupWherePermitted) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string target = dir.path().toStdString() + "/export.txt";
    const int old = ::open(target.c_str(), O_CREAT | O_WRONLY, 0640);
    ASSERT_GE(old, 0);
    // The target is given to owner and group 65534, which only root may do, so that matching
    // figures on the temporary file show they were copied and not inherited from the process.
    ASSERT_EQ(::fchown(old, 65534, 65534), 0);
    ::close(old);
    std::string temp;
    const int fd = CreateTempBeside(target, temp);
    ASSERT_GE(fd, 0);
    const struct stat info = StatOf(temp);
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    ::close(fd);
}

} // namespace
} // namespace qm
