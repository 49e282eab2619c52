#include "launcher/ElevatedStart.h"

#include "platform/Process.h"

#include <unistd.h>

namespace qm {

namespace {

// pkexec's own exit codes: the user dismissed the authentication, or was not authorised.
constexpr int DismissedExit = 126;
constexpr int NotAuthorisedExit = 127;

ElevatedOutcome Failure(const std::string& message) {
    return {1, message};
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
    const SpawnResult started = SpawnProgram(start.ElevationTool, ElevationArguments(start, arguments));
    if (!started.Started())
        return Failure("cannot start the elevation tool " + start.ElevationTool + ": " +
                       ErrorText(started.error));
    const std::optional<int> ended = WaitForChild(started.pid, -1);
    if (!ended) return Failure("lost track of the elevation tool");
    ElevatedOutcome outcome{*ended, {}};
    if (*ended == DismissedExit || *ended == NotAuthorisedExit)
        outcome.Message = start.MainProgram +
                          " was not started with administrator rights: the authentication "
                          "was dismissed or refused";
    return outcome;
}

} // namespace qm
