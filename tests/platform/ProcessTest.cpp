/*
 * Exercises the process helpers: SpawnProgram and SpawnProgramIn start a child with exact
 * arguments or report an errno, WaitForChild reaps it and gives its exit code, WaitForProcessEnd
 * only watches for its end, and FindProgramOnPath searches PATH. A child killed by a signal reads
 * as 128 plus the signal number. Waits are bounded by test::WaitLimitMs() so a hang fails the test
 * instead of stalling it.
 */
#include "platform/Process.h"
#include "Patience.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace qm {
namespace {

// Starts the program and waits for it; -1 stands for a wait that ran out of time, since
// WaitForChild then gives no value.
int RunToEnd(const std::string& program, const std::vector<std::string>& arguments) {
    const SpawnResult started = SpawnProgram(program, arguments);
    EXPECT_TRUE(started.Started()) << ErrorText(started.error);
    return WaitForChild(started.pid, test::WaitLimitMs()).value_or(-1);
}

TEST(Process, SpawnPassesArgumentsAndGivesTheExitCode) {
    EXPECT_EQ(RunToEnd("/bin/sh", {"-c", "exit 3"}), 3);
    // The arguments after the script become $0 and $1 unchanged; "$(x)" is compared as literal
    // text, so nothing passes it through a shell again.
    EXPECT_EQ(RunToEnd("/bin/sh", {"-c", "[ \"$0\" = 'a b' ] && [ \"$1\" = '$(x)' ]", "a b", "$(x)"}), 0);
    EXPECT_EQ(RunToEnd("/bin/sh", {"-c", "kill -TERM $$"}), 128 + SIGTERM);
}

TEST(Process, SpawnReportsWhatCannotStart) {
    const struct {
        std::string program;
        int error;
    } cases[] = {{"/nonexistent/program", ENOENT}, {"sh", EINVAL}, {"", EINVAL}, {"/", EACCES}};
    for (const auto& c : cases) {
        const SpawnResult result = SpawnProgram(c.program, {});
        EXPECT_FALSE(result.Started()) << c.program;
        EXPECT_EQ(result.error, c.error) << c.program;
        EXPECT_EQ(result.pid, -1) << c.program;
    }
}

TEST(Process, SpawnInAFolderStartsThereOrReportsWhyNot) {
    const SpawnResult inRoot = SpawnProgramIn("/bin/sh", {"-c", "[ \"$(pwd -P)\" = / ]"}, "/");
    ASSERT_TRUE(inRoot.Started());
    EXPECT_EQ(WaitForChild(inRoot.pid, test::WaitLimitMs()), 0);
    const SpawnResult nowhere = SpawnProgramIn("/bin/true", {}, "/no/such/folder");
    EXPECT_FALSE(nowhere.Started());
    EXPECT_EQ(nowhere.error, ENOENT);
}

TEST(Process, ProgramsAreFoundOnlyInAbsoluteFoldersOfThePath) {
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    // The relative entries "." and "bin" are skipped, so "sh" is found only through "/bin"; a name
    // holding a slash is not searched. PATH is put back afterwards.
    setenv("PATH", ".:bin:/no/such:/bin", 1);
    EXPECT_EQ(FindProgramOnPath("sh"), "/bin/sh");
    EXPECT_EQ(FindProgramOnPath("no-such-program-here"), "");
    EXPECT_EQ(FindProgramOnPath("../bin/sh"), "");
    setenv("PATH", saved.c_str(), 1);
}

TEST(Process, ChildInheritsNoDescriptorBeyondTheStandardThree) {
    // The shell checks its own /proc/self/fd for the same number, which passes only if the spawn
    // closed the descriptor in the child.
    const int fd = open("/dev/null", O_RDONLY); // deliberately without O_CLOEXEC
    ASSERT_GE(fd, 3);
    EXPECT_EQ(RunToEnd("/bin/sh", {"-c", "[ ! -e /proc/self/fd/" + std::to_string(fd) + " ]"}), 0);
    close(fd);
}

TEST(Process, WaitingEndsWithTheProcessOrTheTimeLimit) {
    const SpawnResult sleeper = SpawnProgram("/bin/sleep", {"30"});
    ASSERT_TRUE(sleeper.Started());
    // A 10 ms limit ends the wait with the sleeper still running, and WaitForChild then reaps
    // nothing.
    EXPECT_EQ(WaitForProcessEnd(sleeper.pid, 10), WaitOutcome::TimedOut);
    EXPECT_EQ(WaitForChild(sleeper.pid, 10), std::nullopt);
    kill(sleeper.pid, SIGKILL);
    EXPECT_EQ(WaitForProcessEnd(sleeper.pid, test::WaitLimitMs()), WaitOutcome::Ended); // a zombie has ended
    EXPECT_EQ(WaitForChild(sleeper.pid, test::WaitLimitMs()), 128 + SIGKILL);
    EXPECT_EQ(WaitForProcessEnd(sleeper.pid, test::WaitLimitMs()), WaitOutcome::Ended); // reaped: gone
    // Pids 0 and -1 count as already ended rather than being waited on.
    EXPECT_EQ(WaitForProcessEnd(0, -1), WaitOutcome::Ended);
    EXPECT_EQ(WaitForProcessEnd(-1, -1), WaitOutcome::Ended);
}

TEST(Process, RunningExecutableIsThisTestProgram) {
    const std::string path = RunningExecutablePath();
    EXPECT_EQ(path.front(), '/');
    EXPECT_TRUE(path.ends_with("/test_platform")) << path;
    EXPECT_EQ(RunningExecutableFolder() + "/test_platform", path);
}

} // namespace
} // namespace qm
