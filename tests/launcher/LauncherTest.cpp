// The elevation launcher started as a file manager starts it: it runs the main program
// installed beside it through the elevation tool (here the argv recorder), passes its
// arguments exactly, and reports with a non-zero exit what it could not start.
#include "Patience.h"
#include "platform/Process.h"
#include "standins/RecordedStart.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace qm::test {
namespace {

namespace fs = std::filesystem;

// Waits until the file `path` holds `text`; false after minutes (a loaded machine may be slow
// to run what writes it).
bool WaitForFileText(const fs::path& path, const std::string& text) {
    for (int ticks = 0; FileBytes(path.string()).find(text) == std::string::npos; ++ticks) {
        if (ticks > 6000) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

struct LauncherRun {
    int ExitCode = -1;
    std::string Errors;
};

class LauncherTest : public ::testing::Test {
  protected:
    // The launcher copied into a folder of its own, with a main program beside it or not.
    std::string Install(const char* build, bool withMainProgram,
                        const std::string& mainProgram = "#!/bin/sh\nexit 0\n") {
        const fs::path folder = FRoot / ("bin" + std::to_string(++FInstalls));
        fs::create_directories(folder);
        fs::copy_file(build, folder / "quarrymapperasadmin");
        if (withMainProgram) {
            std::ofstream(folder / "quarrymapperpro") << mainProgram;
            fs::permissions(folder / "quarrymapperpro", fs::perms::owner_all);
        }
        return (folder / "quarrymapperasadmin").string();
    }

    // Starts the launcher with descriptor 7 open (not close-on-exec), as a careless caller
    // leaves one, and its standard error in the file `errors`.
    pid_t Start(const std::string& launcher, const std::vector<std::string>& arguments,
                const std::string& errors) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 7, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv{const_cast<char*>(launcher.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, launcher.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Runs the launcher as Start does and waits for it.
    LauncherRun Run(const std::string& launcher, const std::vector<std::string>& arguments) {
        const std::string errors = (FRoot / "errors").string();
        const pid_t pid = Start(launcher, arguments, errors);
        LauncherRun run;
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.ExitCode = WEXITSTATUS(status);
        run.Errors = FileBytes(errors);
        return run;
    }

    std::string RecordPath() const { return (FRoot / "record").string(); }
    void SetUp() override {
        FRoot = fs::temp_directory_path() / ("launcher-test-" + std::to_string(getpid()));
        fs::remove_all(FRoot);
        fs::create_directories(FRoot);
        setenv("QM_RECORD_ARGV", RecordPath().c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QM_RECORD_ARGV");
        unsetenv("QM_RECORD_EXIT");
        unsetenv("QM_RECORD_STDERR");
        std::error_code ignored; // what lingers after a failed case may still write there
        fs::remove_all(FRoot, ignored);
    }

    fs::path FRoot;
    int FInstalls = 0;
};

TEST_F(LauncherTest, PassesItsArgumentsExactlyToTheMainProgramBesideIt) {
    const std::string launcher = Install(QM_LAUNCHER_RECORDED, true);
    const std::string mainProgram = fs::path(launcher).parent_path() / "quarrymapperpro";
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"/E", "/data/My Folder"},
        {"/A", "/E", "/data/\"quoted\" 'single' $HOME $(id) `id` \\ %1"},
        {"", "line\nbreak", "tab\there", std::string("caf\xC3\xA9 \xFF", 7)},
        {"/E", "/" + std::string(5000, 'x')},
    };
    for (const std::vector<std::string>& arguments : cases) {
        fs::remove(RecordPath());
        const LauncherRun run = Run(launcher, arguments);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_EQ(run.Errors, "");
        const std::optional<RecordedStart> start = WaitForRecordedStart(RecordPath());
        ASSERT_TRUE(start);
        std::vector<std::string> expected = {QM_ARGV_RECORDER, mainProgram};
        expected.insert(expected.end(), arguments.begin(), arguments.end());
        EXPECT_EQ(start->Arguments, expected);
        EXPECT_EQ(start->Descriptors, (std::vector<std::string>{"0", "1", "2"}));
    }
}

// pkexec ends with 126 when the authentication was dismissed and with 127 when it was refused
// or no authentication agent runs, and says so on standard error; the program it ran may end
// with those codes too, and then no refusal is claimed. What was said is passed on.
TEST_F(LauncherTest, EndsWithTheExitCodeOfWhatItStartedAndSaysOnlyWhatPkexecSaid) {
    const std::string launcher = Install(QM_LAUNCHER_RECORDED, true);
    const std::string failure = "Error executing command as another user: ";
    const struct {
        const char* exitCode;
        std::string said;    // on standard error by the elevation tool (or the program)
        const char* message; // ours after it; nullptr: none
    } cases[] = {
        {"0", "", nullptr},
        {"3", "program's own complaint\n", nullptr},
        {"126", failure + "Request dismissed\n", "the authentication was dismissed"},
        {"127", failure + "Not authorized\n\nThis incident has been reported.\n",
         "pkexec says: Not authorized"},
        {"127", failure + "No authentication agent found.\n", "pkexec says: No authentication agent found."},
        {"126", "", nullptr}, // the program's own exit codes
        {"127", "sh: 1: x: not found\n", nullptr},
    };
    for (const auto& c : cases) {
        setenv("QM_RECORD_EXIT", c.exitCode, 1);
        setenv("QM_RECORD_STDERR", c.said.c_str(), 1);
        const LauncherRun run = Run(launcher, {"/E", "/data"});
        EXPECT_EQ(run.ExitCode, std::atoi(c.exitCode));
        EXPECT_EQ(run.Errors.rfind(c.said, 0), 0u) << "passed on first: " << run.Errors;
        const std::string ours = run.Errors.substr(c.said.size());
        if (c.message)
            EXPECT_EQ(ours, "quarrymapperasadmin: " + fs::path(launcher).parent_path().string() +
                                "/quarrymapperpro was not started with administrator rights: " + c.message +
                                "\n");
        else
            EXPECT_EQ(ours, "") << c.exitCode;
    }
}

// The launcher ends when the program it started ends, not when the last process holding the
// program's standard error does; that standard error keeps working after the launcher ended
// or was killed; and only pkexec's own line, at the start of a line, is taken for a refusal.
TEST_F(LauncherTest, EndsWithTheProgramAndLeavesItsStandardErrorWorking) {
    // The stand-in for pkexec and the program leaves a process ("lingering" holds its pid)
    // that keeps standard error open until the test creates "go", then writes its last words
    // there (a process killed by SIGPIPE never does).
    const std::string prelude = "#!/bin/sh\n"
                                "D=$(dirname \"$0\")\n"
                                "linger() {\n"
                                "  while [ -d \"$D\" ] && [ ! -e \"$D/go\" ]; do\n"
                                "    [ -z \"$1\" ] || echo \"$1\" >&2\n"
                                "    sleep 0.02\n"
                                "  done\n"
                                "  echo 'last words' >&2\n"
                                "}\n";
    const std::string refusal = "Error executing command as another user: ";
    const struct {
        std::string said; // by the stand-in on standard error before it ends
        int exitCode;
        bool killLauncher;   // killed while the stand-in itself goes on writing (and lingers)
        const char* message; // ours after what was said; nullptr: none
    } cases[] = {
        {"", 0, false, nullptr},
        {refusal + "Request dismissed\n", 126, false, "the authentication was dismissed"},
        {refusal + "Not authorized\n\nThis incident has been reported.\n", 127, false,
         "pkexec says: Not authorized"},
        {"quarrymapperpro: cannot go on: " + refusal + "none\n", 127, false, nullptr}, // the program's
        {"", 0, true, nullptr},
    };
    for (const auto& c : cases) {
        const std::string body = c.killLauncher
                                     ? "echo $$ > \"$D/lingering\"\nlinger tick\n"
                                     : "linger &\necho $! > \"$D/lingering\"\nprintf '%s' '" + c.said +
                                           "' >&2\nexit " + std::to_string(c.exitCode) + "\n";
        const std::string launcher = Install(QM_LAUNCHER_SHELL, true, prelude + body);
        const fs::path folder = fs::path(launcher).parent_path();
        const fs::path errors = folder / "errors";
        const pid_t pid = Start(launcher, {"/E", "/data"}, errors.string());
        ASSERT_GT(pid, 0);
        if (c.killLauncher) {
            ASSERT_TRUE(WaitForFileText(errors, "tick\n")) << "the stand-in never wrote";
            kill(pid, SIGKILL);
        }
        // The lingering process waits for "go": a launcher that waits for it never ends.
        const std::optional<int> ended = WaitForChild(pid, test::WaitLimitMs());
        const pid_t lingering = std::atoi(FileBytes((folder / "lingering").string()).c_str());
        EXPECT_GT(lingering, 0);
        EXPECT_EQ(WaitForProcessEnd(lingering, 0), WaitOutcome::TimedOut)
            << "the lingering process has ended";
        if (!ended) {
            kill(pid, SIGKILL);
            std::ofstream(folder / "go").close();
        }
        ASSERT_TRUE(ended) << "the launcher waited for what the program left running: " << c.said;
        if (!c.killLauncher) {
            EXPECT_EQ(*ended, c.exitCode);
            const std::string ours =
                c.message
                    ? "quarrymapperasadmin: " + folder.string() +
                          "/quarrymapperpro was not started with administrator rights: " + c.message + "\n"
                    : "";
            EXPECT_EQ(FileBytes(errors.string()), c.said + ours);
        }
        std::ofstream(folder / "go").close();
        EXPECT_TRUE(WaitForFileText(errors, "last words\n")) << "its last words were lost: " << c.said;
    }
}

TEST_F(LauncherTest, SaysWhatItCouldNotStart) {
    const struct {
        const char* build;
        bool withMainProgram;
        const char* message;
    } cases[] = {
        {QM_LAUNCHER_RECORDED, false, "cannot find the program "},
        {QM_LAUNCHER_NOTOOL, true, "cannot start the elevation tool /nonexistent/elevation-tool: "},
    };
    for (const auto& c : cases) {
        const LauncherRun run = Run(Install(c.build, c.withMainProgram), {"/E", "/data"});
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_EQ(run.Errors.rfind(std::string("quarrymapperasadmin: ") + c.message, 0), 0u) << run.Errors;
        EXPECT_FALSE(fs::exists(RecordPath())) << "something was started";
    }
}

} // namespace
} // namespace qm::test
