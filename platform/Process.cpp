#include "platform/Process.h"

#include "platform/writes/InterruptCleanup.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <thread>

extern char** environ;

namespace qm {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, or -1 (no limit) when there is none.
int RemainingMs(const std::optional<Clock::time_point>& deadline) {
    if (!deadline) return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

std::optional<Clock::time_point> DeadlineAfter(int timeoutMs) {
    if (timeoutMs < 0) return std::nullopt;
    return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

// A process that has ended but was not reaped yet still answers kill(); its state in
// /proc tells it apart.
bool IsZombie(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    // The command name in parentheses may hold any byte, so the state follows the last ')'.
    const auto close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size()) return false;
    const char state = text[close + 2];
    return state == 'Z' || state == 'X';
}

bool ProcessExists(pid_t pid) {
    if (kill(pid, 0) != 0 && errno != EPERM) return false;
    return !IsZombie(pid);
}

// Without pidfds (old kernels, filtered system calls) the only portable way is to look.
WaitOutcome PollUntilGone(pid_t pid, const std::optional<Clock::time_point>& deadline) {
    for (;;) {
        if (!ProcessExists(pid)) return WaitOutcome::Ended;
        const int left = RemainingMs(deadline);
        if (left == 0) return WaitOutcome::TimedOut;
        const int step = left < 0 || left > 50 ? 50 : left;
        std::this_thread::sleep_for(std::chrono::milliseconds(step));
    }
}

} // namespace

SpawnResult SpawnProgram(const std::string& program, const std::vector<std::string>& arguments) {
    return SpawnProgramIn(program, arguments, {});
}

SpawnResult SpawnProgramIn(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingDirectory) {
    SpawnResult result;
    if (program.empty() || program.front() != '/') {
        result.error = EINVAL;
        return result;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    if (!workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    // The child starts with every signal at its default and none blocked: neither the SIGXFSZ
    // the programs ignore nor the interrupts a thread of theirs holds back reach it.
    sigset_t signalSet;
    sigemptyset(&signalSet);
    posix_spawnattr_setsigmask(&attributes, &signalSet);
    sigfillset(&signalSet);
    posix_spawnattr_setsigdefault(&attributes, &signalSet);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        result.error = error;
        return result;
    }
    result.pid = pid;
    return result;
}

void ReapWhenEnded(pid_t pid) {
    if (pid <= 0) return;
    const TInterruptsBlocked interruptsElsewhere;
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

std::string FindProgramOnPath(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) return {};
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
        // Relative entries would make the result depend on the working folder.
        if (folder.empty() || folder.front() != '/') continue;
        std::string candidate(folder);
        candidate += '/';
        candidate += name;
        struct stat info;
        if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

WaitOutcome WaitForProcessEnd(pid_t pid, int timeoutMs) {
    if (pid <= 0) return WaitOutcome::Ended;
    const auto deadline = DeadlineAfter(timeoutMs);
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0) {
        if (errno == ESRCH) return WaitOutcome::Ended;
        return PollUntilGone(pid, deadline);
    }
    WaitOutcome outcome = WaitOutcome::TimedOut;
    for (;;) {
        pollfd entry{pidfd, POLLIN, 0};
        const int ready = poll(&entry, 1, RemainingMs(deadline));
        if (ready > 0) {
            outcome = WaitOutcome::Ended;
            break;
        }
        if (ready == 0) break;
        if (errno != EINTR) {
            close(pidfd);
            return PollUntilGone(pid, deadline);
        }
    }
    close(pidfd);
    return outcome;
}

std::optional<int> WaitForChild(pid_t pid, int timeoutMs) {
    if (pid <= 0 || WaitForProcessEnd(pid, timeoutMs) != WaitOutcome::Ended) return std::nullopt;
    int status = 0;
    pid_t reaped;
    do {
        reaped = waitpid(pid, &status, 0);
    } while (reaped < 0 && errno == EINTR);
    if (reaped != pid) return std::nullopt;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return std::nullopt;
}

std::string RunningExecutablePath() {
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0) return {};
        if (static_cast<size_t>(length) < path.size()) {
            path.resize(static_cast<size_t>(length));
            break;
        }
        path.resize(path.size() * 2);
    }
    // An executable replaced while it runs reads as "<path> (deleted)"; the program to
    // start again is the file now at that path.
    static const std::string deleted = " (deleted)";
    struct stat info;
    if (path.size() > deleted.size() && path.ends_with(deleted) && lstat(path.c_str(), &info) != 0) {
        const std::string replaced = path.substr(0, path.size() - deleted.size());
        if (stat(replaced.c_str(), &info) == 0) return replaced;
    }
    return path;
}

std::string RunningExecutableFolder() {
    const std::string path = RunningExecutablePath();
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ErrorText(int error) {
    char buffer[256];
    // The GNU strerror_r returns the text, which may or may not be in the buffer.
    return strerror_r(error, buffer, sizeof buffer);
}

} // namespace qm
