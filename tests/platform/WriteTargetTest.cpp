// The walk to a write's target against the kernel's own: for the same path, what stat(2) finds
// (following every link as open(2) would) is what the walk must find, and where the kernel
// finds nothing writable the walk must refuse rather than invent a file.
#include "platform/writes/WriteTarget.h"

#include "FileWriteTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

namespace qm {
namespace {

// What the kernel's walk answers for path, and whether the resolver agrees. A regular file must
// be found as that very file; anything else that exists must be refused with its kind; a path
// the kernel cannot reach must be refused with the kernel's reason, except a missing last name
// in a reachable folder, which is a file to create.
std::string Disagreement(const std::string& path) {
    // The walk goes first, since the kernel's walk mounts what waits on an automount point.
    const TWriteTarget walk = ResolveWriteTarget(path);
    struct stat kernel {};
    const int found = ::stat(path.c_str(), &kernel);
    const int error = errno;
    const bool failed = walk.Failure != TWriteTargetFailure::None;
    if (found == 0 && S_ISREG(kernel.st_mode) && kernel.st_nlink > 0) {
        if (failed || !walk.Exists) return "the walk did not find the file (error " + std::to_string(walk.Error) + ")";
        if (walk.Info.st_dev != kernel.st_dev || walk.Info.st_ino != kernel.st_ino) return "the walk found another file";
        return {};
    }
    if (found == 0 && S_ISREG(kernel.st_mode)) {
        // A deleted file that a /proc link still refers to: nothing may be created in its place.
        if (!failed) return "the walk would create a file for a deleted one";
        return walk.Error == ENOENT ? std::string() : "refused with error " + std::to_string(walk.Error);
    }
    if (found == 0) {
        if (walk.Failure != TWriteTargetFailure::NotRegular) return "a non-regular file was not refused as one";
        if (walk.Kind != (kernel.st_mode & S_IFMT)) return "refused as another kind of file";
        return {};
    }
    if (error == ENOENT && !failed && !walk.Exists) return {};
    if (!failed) return std::string("the walk went on where the kernel answered ") + std::strerror(error);
    if (walk.Error != error)
        return std::string("the walk answered ") + std::strerror(walk.Error) + " for " + std::strerror(error);
    return {};
}

TEST(WriteTarget, FindsWhatTheKernelFinds) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string dir = scratch.path().toStdString();
    WriteFile(dir + "/old.csv", "old");
    ASSERT_EQ(::symlink("old.csv/.", (dir + "/dot.csv").c_str()), 0);
    ASSERT_EQ(::symlink("ghost.csv/.", (dir + "/ghost-dot.csv").c_str()), 0);
    ASSERT_EQ(::symlink("old.csv", (dir + "/plain.csv").c_str()), 0);
    ASSERT_EQ(::symlink("ghost.csv", (dir + "/dangling.csv").c_str()), 0);

    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    WriteFile(dir + "/victim.csv", "gone");
    const int deleted = ::open((dir + "/victim.csv").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(deleted, 0);
    ASSERT_EQ(::unlink((dir + "/victim.csv").c_str()), 0);
    const int live = ::open((dir + "/old.csv").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);

    const std::pair<const char*, std::string> rows[] = {
        {"a regular file", dir + "/old.csv"},
        {"a link to it", dir + "/plain.csv"},
        {"a dangling link", dir + "/dangling.csv"},
        {"a new file", dir + "/new.csv"},
        {"a link whose target ends in /.", dir + "/dot.csv"},
        {"a dangling link whose target ends in /.", dir + "/ghost-dot.csv"},
        {"a trailing slash after a file", dir + "/old.csv/"},
        {"a folder", dir + "/."},
        {"standard output, whatever it is", "/dev/stdout"},
        {"a pipe through /dev/fd", "/dev/fd/" + std::to_string(pipeEnds[1])},
        {"a pipe through /proc/self/fd", "/proc/self/fd/" + std::to_string(pipeEnds[0])},
        {"a /proc link to a deleted file", "/proc/self/fd/" + std::to_string(deleted)},
        {"a /proc link to a live file", "/proc/self/fd/" + std::to_string(live)},
        {"a character device", "/dev/null"},
    };
    for (const auto& [what, path] : rows) {
        SCOPED_TRACE(std::string(what) + ": " + path);
        EXPECT_EQ(Disagreement(path), "");
    }
    EXPECT_EQ(SnapshotOf(dir), (TSnapshot{{"/old.csv", "file:old"},
                                          {"/dot.csv", "link:old.csv/."},
                                          {"/ghost-dot.csv", "link:ghost.csv/."},
                                          {"/plain.csv", "link:old.csv"},
                                          {"/dangling.csv", "link:ghost.csv"}}));
    for (const int fd : {pipeEnds[0], pipeEnds[1], deleted, live})
        ::close(fd);
}

// A share behind an automount point is mounted by the kernel's walk; the write's walk must
// mount it too, or it takes the empty folder under the mount point for the share and an
// existing file for a new one. debugfs mounts tracefs on its "tracing" folder this way.
TEST(WriteTarget, MountsWhatWaitsOnAnAutomountPoint) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting debugfs needs root";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string mountPoint = scratch.path().toStdString() + "/debug";
    ASSERT_EQ(::mkdir(mountPoint.c_str(), 0700), 0);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // In a mount namespace of its own, so nothing outlives the child on the machine.
        ::close(report[0]);
        std::string answer;
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            answer = std::string("skip: no mount namespace of its own: ") + std::strerror(errno);
        else if (::mount("none", mountPoint.c_str(), "debugfs", 0, nullptr) != 0)
            answer = std::string("skip: debugfs cannot be mounted here: ") + std::strerror(errno);
        else
            answer = "result: " + Disagreement(mountPoint + "/tracing/trace");
        ::write(report[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<size_t>(got));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (answer.rfind("skip: ", 0) == 0) GTEST_SKIP() << answer.substr(6);
    EXPECT_EQ(answer, "result: ");
}

} // namespace
} // namespace qm
