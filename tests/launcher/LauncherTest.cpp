// The elevation launcher started as a file manager starts it: it runs the main program
// installed beside it through the elevation tool (here the argv recorder), passes its
// arguments exactly, and reports with a non-zero exit what it could not start.
#include "standins/RecordedStart.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

extern char** environ;

namespace qm::test {
namespace {

namespace fs = std::filesystem;

struct LauncherRun {
    int ExitCode = -1;
    std::string Errors;
};

class LauncherTest : public ::testing::Test {
  protected:
    // The launcher copied into a folder of its own, with a main program beside it or not.
    std::string Install(const char* build, bool withMainProgram) {
        const fs::path folder = FRoot / ("bin" + std::to_string(++FInstalls));
        fs::create_directories(folder);
        fs::copy_file(build, folder / "quarrymapperasadmin");
        if (withMainProgram) {
            std::ofstream(folder / "quarrymapperpro") << "#!/bin/sh\nexit 0\n";
            fs::permissions(folder / "quarrymapperpro", fs::perms::owner_all);
        }
        return (folder / "quarrymapperasadmin").string();
    }

    // Runs the launcher with descriptor 7 open (not close-on-exec), as a careless caller
    // leaves one, and its standard error in a file.
    LauncherRun Run(const std::string& launcher, const std::vector<std::string>& arguments) {
        const std::string errors = (FRoot / "errors").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 7, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<char*> argv{const_cast<char*>(launcher.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        LauncherRun run;
        EXPECT_EQ(posix_spawn(&pid, launcher.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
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
        fs::remove_all(FRoot);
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
        std::string said; // on standard error by the elevation tool (or the program)
        const char* message; // ours after it; nullptr: none
    } cases[] = {
        {"0", "", nullptr},
        {"3", "program's own complaint\n", nullptr},
        {"126", failure + "Request dismissed\n", "the authentication was dismissed"},
        {"127", failure + "Not authorized\n\nThis incident has been reported.\n", "pkexec says: Not authorized"},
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
                                "/quarrymapperpro was not started with administrator rights: " + c.message + "\n");
        else
            EXPECT_EQ(ours, "") << c.exitCode;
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
