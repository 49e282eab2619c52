// The walk to a write's target against the kernel's own: for the same path, what stat(2) finds
// (following every link as open(2) would) is what the walk must find, and where the kernel
// finds nothing writable the walk must refuse rather than invent a file.
#include "platform/writes/WriteTarget.h"
#include "platform/writes/FileReplacement.h"

#include "FileWriteTestSupport.h"
#include "MountNamespaceChild.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace qm {
namespace {

// What a row expects of the walk: the refusal (None: the walk finds the regular file stat(2)
// finds, or a file to create where stat(2) answers "No such file or directory") and the place
// the walk names: the refusal's Where, or the Path of what it found.
struct TExpected {
    TWriteTargetFailure Failure = TWriteTargetFailure::None;
    std::string Place;
    // The refusal's error where stat(2) finds the file and so has no reason to compare with.
    int Error = 0;
};

std::string Described(TWriteTargetFailure failure) {
    const char* const names[] = {"none", "file", "folder", "not regular", "planted link", "link elsewhere"};
    return names[static_cast<int>(failure)];
}

// What the kernel's walk answers for path against what the resolver answers and the row
// expects. A regular file must be found as that very file; anything else that exists must be
// refused with its kind; a path the kernel cannot reach must be refused with the kernel's
// reason, except a missing last name in a reachable folder, which is a file to create.
std::string Disagreement(const std::string& path, const TExpected& expected) {
    // The walk goes first, since the kernel's walk mounts what waits on an automount point.
    const TWriteTarget walk = ResolveWriteTarget(path);
    struct stat kernel {};
    const int found = ::stat(path.c_str(), &kernel);
    const int error = errno;
    if (walk.Failure != expected.Failure)
        return "the walk answered " + Described(walk.Failure) + " (" + std::strerror(walk.Error) + ") at \"" +
               walk.Where + "\"";
    if (expected.Failure == TWriteTargetFailure::None) {
        const std::string misnamed =
            walk.Path == expected.Place ? "" : "the walk named it \"" + walk.Path + "\"";
        if (found != 0 && error != ENOENT)
            return std::string("the walk went on where the kernel answered ") + std::strerror(error);
        if (found != 0) return walk.Exists ? "the walk found a file where the kernel found none" : misnamed;
        if (!S_ISREG(kernel.st_mode)) return "the kernel found no regular file";
        if (!walk.Exists) return "the walk did not find the file";
        if (walk.Info.st_dev != kernel.st_dev || walk.Info.st_ino != kernel.st_ino)
            return "the walk found another file";
        return misnamed;
    }
    if (walk.Where != expected.Place) return "the walk refused \"" + walk.Where + "\"";
    if (expected.Failure == TWriteTargetFailure::NotRegular)
        return found == 0 && walk.Kind == (kernel.st_mode & S_IFMT) ? "" : "refused as another kind of file";
    const int reason = found == 0 ? expected.Error : error;
    if (walk.Error != reason)
        return std::string("the walk answered ") + std::strerror(walk.Error) + " for " +
               std::strerror(reason);
    return {};
}

// Standard output is whatever the tests run with: a pipe, a terminal or a file.
TExpected OfStandardOutput() {
    struct stat out {};
    if (::fstat(STDOUT_FILENO, &out) != 0 || !S_ISREG(out.st_mode))
        return {TWriteTargetFailure::NotRegular, "/proc/self/fd/1"};
    if (out.st_nlink == 0) return {TWriteTargetFailure::File, "/proc/self/fd/1", ENOENT};
    char text[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/fd/1", text, sizeof text);
    return {TWriteTargetFailure::None, std::string(text, length > 0 ? static_cast<size_t>(length) : 0)};
}

// The working folder for one test, given back at its end.
class TWorkingFolder {
  public:
    explicit TWorkingFolder(const std::string& path) : FOld(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC)) {
        EXPECT_EQ(::chdir(path.c_str()), 0) << path;
    }
    ~TWorkingFolder() {
        EXPECT_EQ(::fchdir(FOld), 0);
        ::close(FOld);
    }
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

  private:
    int FOld;
};

// The descriptors the child in another mount namespace holds open, by number.
struct TChildFiles {
    std::string LazilyUnmounted;
    std::string OwnServed;
};

// In a mount namespace of its own, a tmpfs on srv with a file of its own, kept open, and a
// descriptor of a file on a tmpfs that was then lazily unmounted (the answer is both numbers).
std::string ChildNamespace(const std::string& dir) {
    const auto failed = [](const char* what) {
        return std::string("skip: ") + what + ": " + std::strerror(errno);
    };
    if (::mount("qmtest", (dir + "/srv").c_str(), "tmpfs", 0, "size=1m") != 0) return failed("no tmpfs");
    const int served = ::open((dir + "/srv/x.csv").c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
    if (served < 0) return failed("no file on the tmpfs");
    if (::mount("qmtest", (dir + "/lazy").c_str(), "tmpfs", 0, "size=1m") != 0) return failed("no tmpfs");
    const int kept = ::open((dir + "/lazy/qm-lazily-unmounted.csv").c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
    if (kept < 0) return failed("no file on the tmpfs");
    if (::umount2((dir + "/lazy").c_str(), MNT_DETACH) != 0) return failed("no lazy unmount");
    return std::to_string(kept) + " " + std::to_string(served);
}

TChildFiles FilesOfChild(const std::string& answer) {
    const size_t space = answer.find(' ');
    return {answer.substr(0, space), space == std::string::npos ? std::string() : answer.substr(space + 1)};
}

TEST(WriteTarget, FindsWhatTheKernelFinds) {
    using enum TWriteTargetFailure;
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string dir = scratch.path().toStdString();
    const std::string base = dir.substr(dir.rfind('/') + 1);
    const TWorkingFolder working(dir);
    WriteFile(dir + "/old.csv", "old");
    ASSERT_EQ(::symlink("old.csv/.", (dir + "/dot.csv").c_str()), 0);
    ASSERT_EQ(::symlink("ghost.csv/.", (dir + "/ghost-dot.csv").c_str()), 0);
    ASSERT_EQ(::symlink("old.csv", (dir + "/plain.csv").c_str()), 0);
    ASSERT_EQ(::symlink("ghost.csv", (dir + "/dangling.csv").c_str()), 0);
    ASSERT_EQ(::mkdir((dir + "/sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("../", (dir + "/sub/up").c_str()), 0);
    ASSERT_EQ(::mkdir((dir + "/srv").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir((dir + "/lazy").c_str(), 0755), 0);
    // Where it can, srv is a fresh tmpfs here too, as it is in the child's namespace: the two
    // x.csv are then the first file of each and have the same inode number on two devices.
    const test::ScopedMount served(dir + "/srv");
    WriteFile(dir + "/srv/x.csv", "host");

    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    WriteFile(dir + "/victim.csv", "gone");
    const int deleted = ::open((dir + "/victim.csv").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(deleted, 0);
    ASSERT_EQ(::unlink((dir + "/victim.csv").c_str()), 0);
    const int live = ::open((dir + "/old.csv").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    WriteFile(dir + "/a.csv", "kept");
    const int keptElsewhere = ::open((dir + "/a.csv").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(keptElsewhere, 0);
    ASSERT_EQ(::link((dir + "/a.csv").c_str(), (dir + "/b.csv").c_str()), 0);
    ASSERT_EQ(::unlink((dir + "/a.csv").c_str()), 0);
    const std::string pipeWrite = "/proc/self/fd/" + std::to_string(pipeEnds[1]);
    const std::string pipeRead = "/proc/self/fd/" + std::to_string(pipeEnds[0]);
    const std::string deletedLink = "/proc/self/fd/" + std::to_string(deleted);
    const std::string keptLink = "/proc/self/fd/" + std::to_string(keptElsewhere);

    std::vector<std::tuple<const char*, std::string, TExpected>> rows = {
        {"a regular file", dir + "/old.csv", {None, dir + "/old.csv"}},
        {"a link to it", dir + "/plain.csv", {None, dir + "/old.csv"}},
        {"a dangling link", dir + "/dangling.csv", {None, dir + "/ghost.csv"}},
        {"a new file", dir + "/new.csv", {None, dir + "/new.csv"}},
        {"a link whose target ends in /.", dir + "/dot.csv", {File, dir + "/old.csv"}},
        {"a dangling link whose target ends in /.", dir + "/ghost-dot.csv", {File, dir + "/ghost.csv"}},
        {"a trailing slash after a file", dir + "/old.csv/", {File, dir + "/old.csv"}},
        {"a folder", dir + "/.", {NotRegular, dir + "/."}},
        {"a folder with a trailing slash", "sub/", {NotRegular, "sub"}},
        {"a folder ending in /./", "sub/./", {NotRegular, "sub/."}},
        {"a missing folder past ..", "../" + base + "/ghost/x.csv", {Folder, "../" + base + "/ghost"}},
        {"a missing folder past a link from a folder to ../", "sub/up/ghost/x.csv", {Folder, "ghost"}},
        {"standard output, whatever it is", "/dev/stdout", OfStandardOutput()},
        {"a pipe through /dev/fd", "/dev/fd/" + std::to_string(pipeEnds[1]), {NotRegular, pipeWrite}},
        {"a pipe through /proc/self/fd", pipeRead, {NotRegular, pipeRead}},
        {"a /proc link to a deleted file", deletedLink, {File, deletedLink, ENOENT}},
        {"a /proc link to a deleted name of a file another link keeps",
         keptLink,
         {LinkElsewhere, keptLink, EXDEV}},
        {"a /proc link to a live file", "/proc/self/fd/" + std::to_string(live), {None, dir + "/old.csv"}},
        {"a file in the working folder through /proc",
         "/proc/self/cwd/old.csv",
         {None, "/proc/self/cwd/old.csv"}},
        {"a new file in the working folder through /proc",
         "/proc/self/cwd/new.csv",
         {None, "/proc/self/cwd/new.csv"}},
        {"a character device", "/dev/null", {NotRegular, "/dev/null"}},
    };
    const test::MountNamespaceChild child([&dir] { return ChildNamespace(dir); });
    std::string elsewhere;
    if (child.Skip().empty()) {
        const std::string process = "/proc/" + std::to_string(child.Pid());
        const std::string root = process + "/root" + dir + "/srv";
        const TChildFiles held = FilesOfChild(child.Answer());
        const std::string lazy = process + "/fd/" + held.LazilyUnmounted;
        elsewhere = process + "/fd/" + held.OwnServed;
        rows.insert(
            rows.end(),
            {
                {"a file in another mount namespace", root + "/x.csv", {None, root + "/x.csv"}},
                {"a new file in another mount namespace", root + "/new.csv", {None, root + "/new.csv"}},
                {"a file on a lazily unmounted file system", lazy, {LinkElsewhere, lazy, EXDEV}},
                // Its text names this namespace's srv/x.csv, which is another file.
                {"a descriptor of a file in another mount namespace",
                 elsewhere,
                 {LinkElsewhere, elsewhere, EXDEV}},
            });
    }
    for (const auto& [what, path, expected] : rows) {
        SCOPED_TRACE(std::string(what) + ": " + path);
        EXPECT_EQ(Disagreement(path, expected), "");
    }
    if (!elsewhere.empty()) {
        // Nor is it written: this namespace's file of that name stays as it was.
        QString message;
        EXPECT_FALSE(ReplaceFileContents(elsewhere, "new", &message));
        EXPECT_NE(
            message.toStdString().find("it is a link to a file that this program cannot replace by name"),
            std::string::npos)
            << message.toStdString();
    }
    EXPECT_EQ(SnapshotOf(dir), (TSnapshot{{"/old.csv", "file:old"},
                                          {"/dot.csv", "link:old.csv/."},
                                          {"/ghost-dot.csv", "link:ghost.csv/."},
                                          {"/plain.csv", "link:old.csv"},
                                          {"/dangling.csv", "link:ghost.csv"},
                                          {"/sub", "folder"},
                                          {"/sub/up", "link:../"},
                                          {"/srv", "folder"},
                                          {"/srv/x.csv", "file:host"},
                                          {"/lazy", "folder"},
                                          {"/b.csv", "file:kept"}}));
    for (const int fd : {pipeEnds[0], pipeEnds[1], deleted, live, keptElsewhere})
        ::close(fd);
    if (!child.Skip().empty()) GTEST_SKIP() << "the rows in another mount namespace: " << child.Skip();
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
    // In a mount namespace of its own, so nothing outlives the child on the machine.
    const test::MountNamespaceChild child([&mountPoint] {
        if (::mount("none", mountPoint.c_str(), "debugfs", 0, nullptr) != 0)
            return std::string("skip: debugfs cannot be mounted here: ") + std::strerror(errno);
        const std::string trace = mountPoint + "/tracing/trace";
        return Disagreement(trace, {TWriteTargetFailure::None, trace});
    });
    if (!child.Skip().empty()) GTEST_SKIP() << child.Skip();
    EXPECT_EQ(child.Answer(), "");
}

} // namespace
} // namespace qm
