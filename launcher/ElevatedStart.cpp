#include "launcher/ElevatedStart.h"

#include "launcher/ErrorRelay.h"

#include "platform/AboveStandardStreams.h"
#include "platform/Process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace qm {

namespace {

// pkexec's own exit codes: the user dismissed the authentication (126); not authorised, no
// authentication agent running, or another failure of its own (127). The program it runs may
// end with either code too, so only what pkexec says on standard error tells them apart.
constexpr int DismissedExit = 126;
constexpr int NotAuthorisedExit = 127;
// How pkexec starts the line that says why it did not run the program.
constexpr std::string_view PkexecFailure = "Error executing command as another user: ";

ElevatedOutcome Failure(const std::string& message) {
    return {1, message};
}

// Starts the elevation tool with its standard error on a pipe (the tool, and the program it
// becomes, write there as they would to ours).
SpawnResult SpawnWithErrorPipe(const ElevatedStart& start, const std::vector<std::string>& arguments,
                               int& readEnd) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return {-1, errno};
    // Started with standard input or output closed, we get those numbers for the pipe: the
    // relay, which puts /dev/null on them, must get its end elsewhere.
    for (int& end : ends)
        end = AboveStandardStreams(end);
    const int ownErrors = fcntl(2, F_DUPFD_CLOEXEC, 3);
    dup2(ends[1], 2); // inherited by the child as its standard error (dup2 clears close-on-exec)
    const SpawnResult started = SpawnProgram(start.ElevationTool, ElevationArguments(start, arguments));
    if (ownErrors >= 0) {
        dup2(ownErrors, 2);
        close(ownErrors);
    } else {
        close(2); // it was closed: holding the pipe's write end here, the relay would never end
    }
    close(ends[1]);
    if (!started.Started()) {
        close(ends[0]);
        return started;
    }
    readEnd = ends[0];
    return started;
}

// pkexec's reason for not running the program, from its own line; empty when it gave none
// (the exit code was then the program's).
std::string PkexecReason(const std::string& errors) {
    const size_t at = errors.find(PkexecFailure);
    if (at == std::string::npos || (at > 0 && errors[at - 1] != '\n')) return {};
    const size_t from = at + PkexecFailure.size();
    return errors.substr(from, errors.find('\n', from) - from);
}

} // namespace

std::vector<std::string> ElevationArguments(const ElevatedStart& start,
                                            const std::vector<std::string>& arguments) {
    std::vector<std::string> all;
    all.reserve(arguments.size() + 1);
    all.push_back(start.MainProgram);
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}

ElevatedOutcome RunElevated(const ElevatedStart& start, const std::vector<std::string>& arguments) {
    if (start.MainProgram.empty() || start.MainProgram.front() != '/' ||
        access(start.MainProgram.c_str(), X_OK) != 0)
        return Failure("cannot find the program " + start.MainProgram);
    int errors = -1;
    const SpawnResult started = SpawnWithErrorPipe(start, arguments, errors);
    if (!started.Started())
        return Failure("cannot start the elevation tool " + start.ElevationTool + ": " +
                       ErrorText(started.error));
    // Ends when the program does, whatever it left running with our standard error.
    const std::string said = RelayErrorsUntilEnded(errors, started.pid);
    const std::optional<int> ended = WaitForChild(started.pid, -1);
    if (!ended) return Failure("lost track of the elevation tool");
    ElevatedOutcome outcome{*ended, {}};
    const std::string reason = PkexecReason(said);
    const std::string notStarted = start.MainProgram + " was not started with administrator rights: ";
    if (*ended == DismissedExit && !reason.empty())
        outcome.Message = notStarted + "the authentication was dismissed";
    else if (*ended == NotAuthorisedExit && !reason.empty())
        outcome.Message = notStarted + "pkexec says: " + reason;
    return outcome;
}

} // namespace qm
