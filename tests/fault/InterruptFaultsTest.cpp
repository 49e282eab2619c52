// A second signal that comes while the interrupt handler cleans up (a signal sent to the program
// and then to its whole group, Ctrl+C pressed twice) waits until the clean-up is done: the shim
// raises it inside the handler, as the handler removes the temporary file or cuts the append
// back. No temporary file is left, the append is cut back, and the first signal ends the program.
// Sent to the whole process, the second signal goes to another thread, one that lets the
// interrupts through (as a library's thread may): the handler must still be ours then, and that
// thread must wait for the clean-up instead of ending the program.
#include "FaultTestSupport.h"
#include "InterruptedChild.h"

#include "platform/writes/FileAppend.h"
#include "platform/writes/FileReplacement.h"

#include <pthread.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <future>
#include <ostream>
#include <string>
#include <thread>

namespace qm::test {
namespace {

struct TSecondSignal {
    const char* Name;
    bool Append; // else a replacement
    int First;
    int Second;
    // The second signal goes to the whole process, while a thread that lets the interrupts
    // through runs beside the one that writes; else it is raised on the writing thread.
    bool ToTheProcess;
};

// A failed row is named by its name rather than its bytes.
void PrintTo(const TSecondSignal& row, std::ostream* out) {
    *out << row.Name;
}

// Starts a thread that lets SIGINT, SIGTERM and SIGHUP through and then waits for ever; returns
// once it lets them through, so that a signal sent to the process may go to it.
void StartThreadThatTakesInterrupts() {
    std::promise<void> ready;
    std::future<void> lettingThrough = ready.get_future();
    std::thread([ready = std::move(ready)]() mutable {
        const sigset_t interrupts = InterruptSignals();
        ::pthread_sigmask(SIG_UNBLOCK, &interrupts, nullptr);
        ready.set_value();
        for (;;)
            ::pause();
    }).detach();
    lettingThrough.wait();
}

// Opens the writer, writes, arms the shim to raise second at the call the handler makes for that
// writer, and raises first; answers how the child ended.
int StatusAfterTwoSignals(const TSecondSignal& row, const std::string& target) {
    return StatusOfInterruptedChild([&] {
        TFileReplacement replacement(target);
        TFileAppend append(target);
        const bool written = row.Append
                                 ? append.Open() == TFileAppend::TOpen::Opened && append.Write("appended")
                                 : replacement.Open() && replacement.Write("partial");
        if (!written) return 3;
        if (row.ToTheProcess) StartThreadThatTakesInterrupts();
        const std::string setting = std::string(row.Append ? "ftruncate:" : "unlinkat:") +
                                    std::to_string(row.Second) + (row.ToTheProcess ? ":process" : "");
        ::setenv("QM_RAISE", setting.c_str(), 1);
        ::raise(row.First);
        return 4;
    });
}

// Each case in a folder of its own: what one leaves behind must not be blamed on the next.
class InterruptFaults : public FaultFixture, public ::testing::WithParamInterface<TSecondSignal> {};

TEST_P(InterruptFaults, ASecondSignalWaitsUntilTheCleanUpIsDone) {
    const TSecondSignal& row = GetParam();
    const int status = StatusAfterTwoSignals(row, PathOf("old.bin"));
    EXPECT_TRUE(EndedBy(status, row.First)) << status;
    EXPECT_EQ(Content("old.bin").toStdString(), kOld.toStdString());
    EXPECT_EQ(Entries().join(QLatin1Char(' ')).toStdString(), "old.bin");
}

const TSecondSignal kSecondSignals[] = {
    {"ReplacementSIGINTTwice", false, SIGINT, SIGINT, false},
    {"ReplacementSIGTERMThenSIGHUP", false, SIGTERM, SIGHUP, false},
    {"AppendSIGTERMTwice", true, SIGTERM, SIGTERM, false},
    {"AppendSIGHUPThenSIGINT", true, SIGHUP, SIGINT, false},
    {"ReplacementSIGTERMTwiceToTheProcess", false, SIGTERM, SIGTERM, true},
    {"AppendSIGINTTwiceToTheProcess", true, SIGINT, SIGINT, true},
};

INSTANTIATE_TEST_SUITE_P(Writers, InterruptFaults, ::testing::ValuesIn(kSecondSignals),
                         [](const ::testing::TestParamInfo<TSecondSignal>& info) { return info.param.Name; });

} // namespace
} // namespace qm::test
