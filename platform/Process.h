// Starting and waiting for other programs. Programs are always named by an absolute path and
// given their arguments as a vector: nothing here goes through a shell, so no byte of a path
// or argument is ever interpreted. Plain C++ without Qt, so the tiny restart program builds
// from it as well.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace qm {

struct SpawnResult {
    pid_t pid = -1; // the started process, -1 when nothing started
    int error = 0;  // errno of the failure, 0 when the program started

    bool Started() const { return error == 0; }
};

// Starts `program` (an absolute path) with `arguments` as argv[1..]; argv[0] is the program
// path. The new process keeps standard input, output and error, gets default signal
// handling and an empty signal mask, and inherits no other file descriptor (so no lock or
// socket of the caller outlives it). A program that cannot be executed (missing, not
// executable, relative path) is reported here, not by a silent child.
SpawnResult SpawnProgram(const std::string& program, const std::vector<std::string>& arguments);

// As SpawnProgram, with `workingDirectory` (any bytes) as the new process's working folder
// when it is not empty; a folder that cannot be entered is reported here.
SpawnResult SpawnProgramIn(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingDirectory);

// Reaps the child `pid` when it ends, without anyone waiting for it (programs started for
// the user that may outlive the caller's interest in them).
void ReapWhenEnded(pid_t pid);

// The absolute path of the program `name` in one of the absolute folders of $PATH, or empty.
std::string FindProgramOnPath(const std::string& name);

enum class WaitOutcome {
    Ended,    // the process has ended (or had already ended, or never existed)
    TimedOut, // still running when the time ran out
};

// Waits until process `pid` (any process, not only a child) has ended, at most `timeoutMs`
// milliseconds. A pid of 0 or below names no single process and counts as ended. A zombie
// counts as ended. Does not reap a child: use WaitForChild for that.
WaitOutcome WaitForProcessEnd(pid_t pid, int timeoutMs);

// Waits for the child `pid` to end, at most `timeoutMs` milliseconds, and reaps it. Gives its
// exit code, 128 + the signal number when a signal ended it, or nothing when it is still
// running when the time runs out (or is not a child of ours).
std::optional<int> WaitForChild(pid_t pid, int timeoutMs);

// The absolute path of the running program's executable file; empty when unknown. A file
// replaced while running (an update) gives the path of the new file.
std::string RunningExecutablePath();

// The folder that holds the running program's executable, without a trailing '/'.
std::string RunningExecutableFolder();

// The text of an errno value, for messages.
std::string ErrorText(int error);

} // namespace qm
