// The elevation launcher started as a file manager starts it: it runs the main program
// installed beside it through the elevation tool (here the argv recorder), passes its
// arguments exactly, and reports with a non-zero exit what it could not start.
#include "ChildWait.h"
#include "Patience.h"
#include "platform/Process.h"
#include "standins/RecordedStart.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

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

// The launcher's line saying that the main program in `folder` was not started, and why.
std::string NotStartedLine(const fs::path& folder, const std::string& why) {
    return "quarrymapperasadmin: " + folder.string() +
           "/quarrymapperpro was not started with administrator rights: " + why + "\n";
}

// What /proc/<pid>/stat says of a process.
struct ProcessStat {
    std::string Name; // the command name, cut to 15 bytes
    char State = 0;
    pid_t Group = 0;
    long long CpuTicks = 0; // user and system time, in clock ticks
};

// The text of the /proc file `path`; empty when it cannot be read, as when its process ends
// while it is read (an ifstream then throws).
std::string ProcText(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(got));
    close(fd);
    return got < 0 ? std::string() : text;
}

std::optional<ProcessStat> ReadProcessStat(pid_t pid) {
    const std::string stat = ProcText("/proc/" + std::to_string(pid) + "/stat");
    // The command name in parentheses may hold any byte: the fields follow the last ')'.
    const size_t open = stat.find('('), close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    ProcessStat process;
    process.Name = stat.substr(open + 1, close - open - 1);
    std::istringstream fields(stat.substr(close + 1));
    pid_t parent = 0;
    long long skipped = 0, user = 0, system = 0;
    if (!(fields >> process.State >> parent >> process.Group)) return std::nullopt;
    for (int field = 0; field < 8; ++field) // session to cmajflt
        fields >> skipped;
    if (!(fields >> user >> system)) return std::nullopt;
    process.CpuTicks = user + system;
    return process;
}

bool Running(const ProcessStat& process) {
    return process.State != 'Z' && process.State != 'X';
}

// The processes of the group `group`, ended ones that nobody reaped yet too.
std::vector<std::pair<pid_t, ProcessStat>> ProcessesInGroup(pid_t group) {
    std::vector<std::pair<pid_t, ProcessStat>> processes;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const pid_t pid = std::atoi(entry.path().filename().c_str());
        const std::optional<ProcessStat> process = pid > 0 ? ReadProcessStat(pid) : std::nullopt;
        if (process && process->Group == group) processes.emplace_back(pid, *process);
    }
    return processes;
}

// Processes of the group `group` that still run.
std::vector<pid_t> RunningInGroup(pid_t group) {
    std::vector<pid_t> running;
    for (const auto& [pid, process] : ProcessesInGroup(group))
        if (Running(process)) running.push_back(pid);
    return running;
}

// The relay of the launcher `launcher` (started in a group of its own), running or ended: the
// one other process of its group with its command name, since the relay never executes
// another program. -1 when there is none.
pid_t RelayOf(pid_t launcher) {
    const std::string launcherName = std::string("quarrymapperasadmin").substr(0, 15);
    for (const auto& [pid, process] : ProcessesInGroup(launcher))
        if (pid != launcher && process.Name == launcherName) return pid;
    return -1;
}

// The descriptors of process `pid` that refer to the same file as our descriptor `fd`.
std::vector<std::string> DescriptorsOnFileOf(pid_t pid, int fd) {
    std::error_code error;
    const fs::path file = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    std::vector<std::string> held;
    for (const fs::directory_entry& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error))
        if (fs::read_symlink(entry.path(), error) == file) held.push_back(entry.path().filename());
    return held;
}

// How many times `text` occurs in the file `path`.
size_t Occurrences(const fs::path& path, const std::string& text) {
    const std::string bytes = FileBytes(path.string());
    size_t count = 0;
    for (size_t at = bytes.find(text); at != std::string::npos; at = bytes.find(text, at + text.size()))
        ++count;
    return count;
}

// The share, in percent, of the wall time that process `pid` spent on the processor while
// `count` more lines `line` came to the file `path`; -1 when they did not come or `pid` could
// not be read.
double ProcessorPercentWhile(pid_t pid, const fs::path& path, const std::string& line, size_t count) {
    const std::optional<ProcessStat> before = ReadProcessStat(pid);
    const auto start = std::chrono::steady_clock::now();
    const size_t seen = Occurrences(path, line);
    if (!before || !WaitUntil([&] { return Occurrences(path, line) >= seen + count; })) return -1;
    const std::optional<ProcessStat> after = ReadProcessStat(pid);
    const double ticks = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() *
                         double(sysconf(_SC_CLK_TCK));
    if (!after || ticks <= 0) return -1;
    return 100.0 * double(after->CpuTicks - before->CpuTicks) / ticks;
}

// Waits until nothing of the process group `group` runs any more.
bool WaitForGroupEnd(pid_t group) {
    return WaitUntil([&] { return RunningInGroup(group).empty(); }, std::chrono::milliseconds(20));
}

// What a caller leaves the launcher beyond the standard error file and a /dev/null on 7.
struct Caller {
    std::vector<int> Closed = {}; // of the standard descriptors
    int Errors = -1;              // a descriptor of the test's to be its standard error instead
    int Given = -1;               // a descriptor of the test's to be its descriptor GivenAs
    int GivenAs = 7;              // (in place of the /dev/null when it is 7)
};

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

    // Starts the launcher in a process group of its own, with default signal handling and
    // descriptor 7 open (not close-on-exec), as a careless caller leaves one, and its standard
    // error in the file `errors`; `caller` changes what it gets.
    pid_t Start(const std::string& launcher, const std::vector<std::string>& arguments,
                const std::string& errors, const Caller& caller = {}) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (caller.Given >= 0) posix_spawn_file_actions_adddup2(&actions, caller.Given, caller.GivenAs);
        if (caller.Given < 0 || caller.GivenAs != 7)
            posix_spawn_file_actions_addopen(&actions, 7, "/dev/null", O_RDONLY, 0);
        if (caller.Errors >= 0)
            posix_spawn_file_actions_adddup2(&actions, caller.Errors, 2);
        else
            posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        for (const int closed : caller.Closed)
            posix_spawn_file_actions_addclose(&actions, closed);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        for (const int signal : {SIGPIPE, SIGHUP, SIGINT})
            sigaddset(&defaults, signal);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
        std::vector<char*> argv{const_cast<char*>(launcher.c_str())};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, launcher.c_str(), &actions, &attributes, argv.data(), environ), 0);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Runs the launcher as Start does and waits for it.
    LauncherRun Run(const std::string& launcher, const std::vector<std::string>& arguments) {
        const std::string errors = (FRoot / "errors").string();
        const pid_t pid = Start(launcher, arguments, errors);
        LauncherRun run;
        const int status = pid > 0 ? qm::test::WaitForChildOrKill(pid) : -1;
        if (status >= 0 && WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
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
            EXPECT_EQ(ours, NotStartedLine(fs::path(launcher).parent_path(), c.message));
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
            const std::string ours = c.message ? NotStartedLine(folder, c.message) : "";
            EXPECT_EQ(FileBytes(errors.string()), c.said + ours);
        }
        std::ofstream(folder / "go").close();
        EXPECT_TRUE(WaitForFileText(errors, "last words\n")) << "its last words were lost: " << c.said;
    }
}

// Scripts, daemons and minimal launchers may start the launcher with standard input, output or
// error closed; the numbers it then gets for its pipes and pidfd must not be lost when the
// relay puts /dev/null on its standard input and output. The stand-in for pkexec and the
// program writes a line, another a moment later (when a relay that is gone would let it die of
// SIGPIPE), and ends.
TEST_F(LauncherTest, RelaysTheProgramWhateverStandardDescriptorsItsCallerClosed) {
    const std::string program = "echo \"$FIRST\" >&2\n"
                                "sleep 0.2\n"
                                "echo 'second line' >&2\n"
                                "exit $EXIT\n";
    const std::string dismissed = "Error executing command as another user: Request dismissed";
    const struct {
        std::vector<int> closed;
        std::string first; // the stand-in's first line
        int exitCode;
        bool seen; // whether standard error shows what was relayed
    } cases[] = {
        {{0}, "first line", 7, true},    // standard input
        {{1}, "first line", 7, true},    // standard output
        {{0, 1}, "first line", 7, true}, // both
        {{0, 1}, dismissed, 126, true},  // what pkexec said reaches the launcher
        {{2}, "first line", 7, false},   // the program still runs, and nothing of ours lingers
    };
    for (const auto& c : cases) {
        const std::string launcher = Install(QM_LAUNCHER_SHELL, true,
                                             "#!/bin/sh\nFIRST='" + c.first +
                                                 "'\nEXIT=" + std::to_string(c.exitCode) + "\n" + program);
        const fs::path folder = fs::path(launcher).parent_path();
        const std::string errors = (folder / "errors").string();
        const std::string closed = ::testing::PrintToString(c.closed) + " " + c.first;
        const pid_t pid = Start(launcher, {"/E", "/tmp"}, errors, {.Closed = c.closed});
        ASSERT_GT(pid, 0);
        const std::optional<int> ended = WaitForChild(pid, WaitLimitMs());
        ASSERT_TRUE(ended) << closed;
        EXPECT_EQ(*ended, c.exitCode) << closed;
        const std::string ours =
            c.exitCode == 126 ? NotStartedLine(folder, "the authentication was dismissed") : "";
        EXPECT_EQ(FileBytes(errors), c.seen ? c.first + "\nsecond line\n" + ours : "") << closed;
        EXPECT_TRUE(WaitForGroupEnd(pid)) << "left running: " << closed;
    }
}

// While the program runs, the relay is its only reader: it lives on through the hangup or
// interrupt that ends the launcher with its terminal, and through a standard error whose reader
// is gone. The stand-in (run by another user, so beyond the caller's signals) writes a line,
// waits for the test, then writes more than a pipe holds (which only a living reader lets
// through) and a last line, and ends with 7.
TEST_F(LauncherTest, RelayOutlivesSignalsToTheLauncherAndALostReader) {
    const std::string program = "#!/bin/sh\n"
                                "D=$(dirname \"$0\")\n"
                                "trap '' HUP INT\n"
                                "echo 'first line' >&2\n"
                                "while [ -d \"$D\" ] && [ ! -e \"$D/go\" ]; do sleep 0.02; done\n"
                                "head -c 1048576 /dev/zero >&2 || exit 3\n"
                                "echo 'last line' >&2\n"
                                "exit 7\n";
    for (const int sent : {SIGHUP, SIGINT, 0}) { // 0: no signal, the reader of standard error goes
        const std::string launcher = Install(QM_LAUNCHER_SHELL, true, program);
        const fs::path folder = fs::path(launcher).parent_path();
        const fs::path errors = folder / "errors";
        int errorPipe[2] = {-1, -1};
        ASSERT_EQ(pipe2(errorPipe, O_CLOEXEC), 0);
        const pid_t pid =
            Start(launcher, {"/E", "/tmp"}, errors.string(), {.Errors = sent == 0 ? errorPipe[1] : -1});
        close(errorPipe[0]);
        close(errorPipe[1]);
        ASSERT_GT(pid, 0);
        if (sent != 0) {
            ASSERT_TRUE(WaitForFileText(errors, "first line\n")) << "the stand-in never wrote";
            kill(-pid, sent);
        }
        std::ofstream(folder / "go").close();
        const std::optional<int> ended = WaitForChild(pid, WaitLimitMs());
        ASSERT_TRUE(ended) << sent;
        if (sent == 0)
            EXPECT_EQ(*ended, 7) << "the program died of its standard error";
        else
            EXPECT_TRUE(WaitForFileText(errors, "last line\n")) << "nothing relayed after signal " << sent;
    }
}

// The relay holds none of the caller's descriptors (not left close-on-exec, as a careless
// caller leaves them): a caller waiting for the end of a pipe the launcher got as its standard
// output or another descriptor sees it when the program ends, while what the program left
// running still writes to standard error. Meanwhile the relay waits without using the
// processor. What the program leaves running writes a line every 50 ms until the test creates
// "go", and then its last words; its standard output goes elsewhere.
TEST_F(LauncherTest, RelayLeavesTheCallersOtherDescriptors) {
    const std::string program =
        "#!/bin/sh\n"
        "D=$(dirname \"$0\")\n"
        "(exec >/dev/null\n"
        " while [ -d \"$D\" ] && [ ! -e \"$D/go\" ]; do echo tick >&2; sleep 0.05; done\n"
        " echo 'last words' >&2) &\n"
        "exit 7\n";
    for (const int given : {1, 7, 30}) {
        const std::string launcher = Install(QM_LAUNCHER_SHELL, true, program);
        const fs::path folder = fs::path(launcher).parent_path();
        const fs::path errors = folder / "errors";
        int caller[2] = {-1, -1};
        ASSERT_EQ(pipe2(caller, O_CLOEXEC), 0);
        const pid_t pid =
            Start(launcher, {"/E", "/tmp"}, errors.string(), {.Given = caller[1], .GivenAs = given});
        close(caller[1]);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitForChild(pid, WaitLimitMs()), std::optional<int>(7)) << given;
        const pid_t relay = RelayOf(pid);
        ASSERT_GT(relay, 0) << "no relay while what the program left holds standard error";
        const std::vector<std::string> held = DescriptorsOnFileOf(relay, caller[0]);
        EXPECT_EQ(held, std::vector<std::string>{}) << "the relay holds the caller's descriptor " << given;
        pollfd end{caller[0], POLLIN, 0};
        char byte = 0;
        EXPECT_TRUE(held.empty() && poll(&end, 1, WaitLimitMs()) == 1 && read(caller[0], &byte, 1) == 0)
            << "descriptor " << given << " is still held after the program ended";
        close(caller[0]);
        // A relay that polls instead of waiting uses nearly all of the time; waiting, it is
        // woken only by the lines it passes on.
        const double busy = ProcessorPercentWhile(relay, errors, "tick\n", 8);
        EXPECT_GE(busy, 0) << "no lines were relayed";
        EXPECT_LT(busy, 30) << "the relay used the processor while it waited";
        std::ofstream(folder / "go").close();
        EXPECT_TRUE(WaitForFileText(errors, "last words\n")) << "the relay was gone before its end";
    }
}

// pkexec may close its standard error before it ends: the stream then ends before pkexec has,
// and so does the relay, and the launcher still says why the program was not started. The
// stand-in says pkexec's line, closes standard error, and ends once the test has seen the relay
// end.
TEST_F(LauncherTest, SaysWhatPkexecSaidAfterItClosedStandardError) {
    const struct {
        int exitCode;
        std::string said; // pkexec's line
        const char* message;
    } cases[] = {
        {127, "Error executing command as another user: Not authorized\n", "pkexec says: Not authorized"},
        {126, "Error executing command as another user: Request dismissed\n",
         "the authentication was dismissed"},
    };
    const std::string program = "printf '%s' \"$SAID\" >&2\n"
                                "exec 2>&-\n"
                                "while [ -d \"$D\" ] && [ ! -e \"$D/go\" ]; do sleep 0.02; done\n"
                                "exit $EXIT\n";
    for (const auto& c : cases) {
        const std::string launcher = Install(QM_LAUNCHER_SHELL, true,
                                             "#!/bin/sh\nD=$(dirname \"$0\")\nSAID='" + c.said +
                                                 "'\nEXIT=" + std::to_string(c.exitCode) + "\n" + program);
        const fs::path folder = fs::path(launcher).parent_path();
        const fs::path errors = folder / "errors";
        const pid_t pid = Start(launcher, {"/E", "/tmp"}, errors.string());
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(WaitForFileText(errors, c.said)) << "the stand-in never wrote";
        const pid_t relay = RelayOf(pid);
        ASSERT_GT(relay, 0) << "no relay";
        EXPECT_TRUE(WaitUntil([&] {
            const std::optional<ProcessStat> process = ReadProcessStat(relay);
            return !process || !Running(*process);
        })) << "the relay outlived the stream";
        std::ofstream(folder / "go").close();
        const std::optional<int> ended = WaitForChild(pid, WaitLimitMs());
        ASSERT_TRUE(ended) << c.said;
        EXPECT_EQ(*ended, c.exitCode);
        EXPECT_EQ(FileBytes(errors.string()), c.said + NotStartedLine(folder, c.message));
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
