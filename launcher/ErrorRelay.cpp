#include "launcher/ErrorRelay.h"

#include "platform/AboveStandardStreams.h"
#include "platform/Process.h"
#include "platform/writes/WriteAll.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace qm {

namespace {

// pkexec speaks before the program could: the start of the stream is enough.
constexpr size_t StreamStartBytes = 4096;
// How much one look at the pipe passes on while pkexec runs, so that its end is noticed
// between two reads even when the program writes without pause.
constexpr size_t RelayChunkBytes = 4096;
// Without a pidfd, how often the relay looks whether pkexec has ended.
constexpr int ToolCheckMs = 50;

struct RelayWatch {
    int Stream = -1;  // the pipe's read end, non-blocking
    pid_t Tool = -1;  // pkexec, then the program it became
    int ToolEnd = -1; // a pidfd of Tool that becomes readable when it ends; -1 without one
    int Report = -1;  // where the start of the stream goes once Tool has ended; -1 once sent
};

// Passes on at most `limit` bytes of what is waiting in the stream, keeping its start.
// False once every writer has closed the stream.
bool PassOnWaiting(int stream, size_t limit, std::string& start) {
    char buffer[RelayChunkBytes];
    for (size_t passed = 0; passed < limit;) {
        const ssize_t got = read(stream, buffer, std::min(sizeof buffer, limit - passed));
        if (got > 0) {
            if (start.size() < StreamStartBytes)
                start.append(buffer, std::min(size_t(got), StreamStartBytes - start.size()));
            WriteAll(2, buffer, size_t(got)); // a broken standard error loses text, never the program
            passed += size_t(got);
        } else if (got == 0 || errno != EINTR) {
            return got != 0 && errno == EAGAIN;
        }
    }
    return true;
}

void SendStart(RelayWatch& watch, const std::string& start) {
    if (watch.Report < 0) return;
    WriteAll(watch.Report, start.data(), start.size());
    close(watch.Report);
    watch.Report = -1;
}

bool ToolHasEnded(const RelayWatch& watch, const pollfd& toolEnd) {
    if (watch.ToolEnd >= 0) return toolEnd.revents != 0;
    return WaitForProcessEnd(watch.Tool, 0) == WaitOutcome::Ended;
}

// Passes the stream on until its end, and sends its start to the report pipe as soon as the
// tool has ended. Gives the start.
std::string Relay(RelayWatch watch) {
    fcntl(watch.Stream, F_SETFL, fcntl(watch.Stream, F_GETFL) | O_NONBLOCK);
    const int capacity = fcntl(watch.Stream, F_GETPIPE_SZ);
    std::string start;
    for (bool open = true; open;) {
        const bool watching = watch.Report >= 0;
        pollfd watched[2] = {{watch.Stream, POLLIN, 0}, {watch.ToolEnd, POLLIN, 0}};
        const nfds_t count = watching && watch.ToolEnd >= 0 ? 2 : 1;
        const int timeout = watching && watch.ToolEnd < 0 ? ToolCheckMs : -1;
        if (poll(watched, count, timeout) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (watching && ToolHasEnded(watch, watched[1])) {
            // Everything the tool wrote before it ended is in the pipe by now, and the pipe
            // holds at most its capacity.
            open = PassOnWaiting(watch.Stream, capacity > 0 ? size_t(capacity) : 1u << 20, start);
            SendStart(watch, start);
        } else if (watched[0].revents != 0) {
            open = PassOnWaiting(watch.Stream, RelayChunkBytes, start);
        }
    }
    SendStart(watch, start);
    close(watch.Stream);
    return start;
}

// The relay holds only what it needs (no descriptor a careless caller left open, no standard
// input or output), and lives on through signals meant for the launcher's terminal: while the
// program runs, it must keep a reader.
void BecomeRelay(RelayWatch& watch) {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGINT, SIG_IGN);
    // A caller that closed our standard input or output left those numbers to the pipes and
    // the pidfd: /dev/null must not go over them.
    for (int* kept : {&watch.Stream, &watch.ToolEnd, &watch.Report})
        *kept = AboveStandardStreams(*kept);
    const int nothing = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing >= 0) {
        dup2(nothing, 0);
        dup2(nothing, 1);
    }
    std::vector<int> kept = {watch.Stream, watch.ToolEnd, watch.Report};
    std::sort(kept.begin(), kept.end());
    unsigned from = 3;
    for (const int fd : kept) {
        if (fd < int(from)) continue;
        if (unsigned(fd) > from) close_range(from, unsigned(fd) - 1, 0);
        from = unsigned(fd) + 1;
    }
    close_range(from, ~0u, 0);
}

} // namespace

std::string RelayErrorsUntilEnded(int stream, pid_t tool) {
    RelayWatch watch;
    watch.Stream = stream;
    watch.Tool = tool;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return Relay(watch); // here, until the stream ends
    // The tool is our child and not reaped yet, so its pid cannot name another process.
    watch.ToolEnd = static_cast<int>(syscall(SYS_pidfd_open, tool, 0));
    watch.Report = report[1];
    const pid_t relay = fork();
    if (relay == 0) {
        close(report[0]);
        BecomeRelay(watch);
        Relay(watch);
        _exit(0);
    }
    if (watch.ToolEnd >= 0) close(watch.ToolEnd);
    close(report[1]);
    if (relay < 0) {
        // Without a process of its own the stream is passed on here, until its end.
        close(report[0]);
        watch.ToolEnd = watch.Report = -1;
        return Relay(watch);
    }
    close(stream);
    std::string start;
    char buffer[StreamStartBytes];
    for (;;) {
        const ssize_t got = read(report[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        start.append(buffer, size_t(got));
    }
    close(report[0]);
    return start;
}

} // namespace qm
