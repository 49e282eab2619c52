// quarrymapperasadmin: starts the main program, installed beside it, with administrator
// rights through the system's elevation tool, passing its own arguments on unchanged:
//
//   quarrymapperasadmin [arguments of the main program...]
//
// It waits for the program and ends with its exit code; when the program could not be
// started it says why on standard error and ends with a code other than 0.
#include "launcher/ElevatedStart.h"
#include "platform/Process.h"

#include <cstdio>

#ifndef QM_ELEVATION_TOOL
#define QM_ELEVATION_TOOL "/usr/bin/pkexec"
#endif

int main(int argc, char** argv) {
    const qm::ElevatedStart start{QM_ELEVATION_TOOL, qm::RunningExecutableFolder() + "/quarrymapperpro"};
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const qm::ElevatedOutcome outcome = qm::RunElevated(start, arguments);
    if (!outcome.Message.empty()) std::fprintf(stderr, "quarrymapperasadmin: %s\n", outcome.Message.c_str());
    return outcome.ExitCode;
}
