// Starting the main program with administrator rights: the system's elevation tool (pkexec)
// runs the main program, both by absolute path, with the launcher's arguments passed on
// unchanged as a vector. The launcher waits for it and reports a start that failed.
#pragma once

#include <string>
#include <vector>

namespace qm {

struct ElevatedStart {
    std::string ElevationTool; // absolute path of the elevation tool
    std::string MainProgram;   // absolute path of the program to run elevated
};

struct ElevatedOutcome {
    int ExitCode = 0;
    std::string Message; // empty when the program ran; else why it did not, for the user
};

// The elevation tool's arguments: the main program and then `arguments` as they are.
std::vector<std::string> ElevationArguments(const ElevatedStart& start,
                                            const std::vector<std::string>& arguments);

// Runs the main program through the elevation tool and waits for it to end (not for what it
// left running). The exit code is the elevation tool's (the program's own when it ran), or 1
// when nothing could be started.
ElevatedOutcome RunElevated(const ElevatedStart& start, const std::vector<std::string>& arguments);

} // namespace qm
