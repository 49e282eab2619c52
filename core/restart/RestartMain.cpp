// restart: waits until a program has ended and starts it again.
//
//   restart <process id> <command line>
//
// The command line is split into arguments by the rules of platform/CommandLine.h; its first
// argument is the absolute path of the program to start. Nothing goes through a shell. The
// exit code is 0 when the command started (or when there was nothing to do because an
// argument is missing) and 1, with a message on standard error, when it could not be started.
#include "platform/CommandLine.h"
#include "platform/Process.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// How long a program that does not end is waited for before it is started again anyway.
constexpr int kWaitLimitMs = 300 * 1000;

// The decimal process id, or 0 (nothing to wait for) when the text is not one.
pid_t ParseProcessId(const char* text) {
    long long value = 0;
    if (*text == '\0') return 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return 0;
        value = value * 10 + (*p - '0');
        if (value > 0x7FFFFFFF) return 0;
    }
    return static_cast<pid_t>(value);
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "restart: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 0;
    const pid_t pid = ParseProcessId(argv[1]);
    std::vector<std::string> command = qm::SplitCommandLine(argv[2]);
    if (command.empty()) return Fail("the command line names no program");
    const std::string program = command.front();
    if (program.front() != '/') return Fail("not an absolute program path: " + program);
    command.erase(command.begin());

    qm::WaitForProcessEnd(pid, kWaitLimitMs);
    const qm::SpawnResult started = qm::SpawnProgram(program, command);
    if (!started.Started()) return Fail("cannot start " + program + ": " + qm::ErrorText(started.error));
    return 0;
}
