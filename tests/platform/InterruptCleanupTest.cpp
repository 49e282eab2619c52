// What an interrupt leaves behind: no temporary file, however many writes came before and
// however long the path, and of an append only what was there before this run or added by others.
#include "platform/writes/InterruptCleanup.h"
#include "platform/writes/FileAppend.h"
#include "platform/writes/FileReplacement.h"

#include "platform/Process.h"

#include "AppendOnlyFile.h"
#include "FileSizeLimit.h"
#include "FileWriteTestSupport.h"
#include "InterruptedChild.h"
#include "Patience.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace qm {
namespace {

using test::EndedBy;
using test::StatusOfInterruptedChild;

TEST(InterruptCleanup, SlotsComeBackAfterSavesAndRefusals) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    ASSERT_EQ(::mkfifo((root + "/fifo").c_str(), 0644), 0);
    const int status = StatusOfInterruptedChild([&] {
        for (int i = 0; i < 40; ++i)
            if (!ReplaceFileContents(root + "/saved.txt", "saved", nullptr)) return 3;
        for (int i = 0; i < 20; ++i)
            if (ReplaceFileContents(root + "/fifo", "refused", nullptr)) return 4;
        for (int i = 0; i < 20; ++i) {
            // Refused at the rename: the target became a folder after Open.
            TFileReplacement file(root + "/late");
            if (!file.Open()) return 5;
            ::mkdir((root + "/late").c_str(), 0755);
            if (file.Commit()) return 6;
            ::rmdir((root + "/late").c_str());
        }
        TFileReplacement file(root + "/saved.txt");
        if (!file.Open() || !file.Write("partial")) return 7;
        ::raise(SIGINT);
        return 8;
    });
    EXPECT_TRUE(EndedBy(status, SIGINT)) << status;
    EXPECT_EQ(SnapshotOf(root),
              (TSnapshot{{"/fifo", "special:" + std::to_string(S_IFIFO)}, {"/saved.txt", "file:saved"}}));
}

// Folders nested until the temporary file's whole path is 4096 bytes long.
TEST(InterruptCleanup, TemporaryPathOfTheLongestLength) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    const std::string name(200, 'n');
    std::string folder = root;
    const size_t tempExtra = 2 + name.size() + 13; // "/." + name + ".xxxxxxxx.tmp"
    while (folder.size() + tempExtra < 4096) {
        const size_t room = 4096 - tempExtra - folder.size() - 1;
        const std::string part(std::min<size_t>(room, 200), 'd');
        if (part.empty()) break;
        folder += "/" + part;
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0) << std::strerror(errno);
    }
    ASSERT_EQ(folder.size() + tempExtra, 4096u);
    const std::string target = folder + "/" + name;
    const int status = StatusOfInterruptedChild([&] {
        TFileReplacement file(target);
        if (!file.Open() || !file.Write("partial")) return 3;
        ::raise(SIGTERM);
        return 4;
    });
    EXPECT_TRUE(EndedBy(status, SIGTERM)) << status;
    TSnapshot left = SnapshotOf(folder);
    EXPECT_TRUE(left.empty()) << left.begin()->first;
}

TEST(InterruptCleanup, InterruptedAppendLeavesTheOldBytes) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signalNumber));
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string target = dir.path().toStdString() + "/app.csv";
        WriteFile(target, "old,report\n");
        const int status = StatusOfInterruptedChild([&] {
            TFileAppend file(target);
            if (file.Open() != TFileAppend::TOpen::Opened) return 3;
            const std::string row(1000, 'r');
            for (int i = 0; i < 1000; ++i)
                if (!file.Write(row)) return 4;
            ::raise(signalNumber);
            return 5;
        });
        EXPECT_TRUE(EndedBy(status, signalNumber)) << status;
        EXPECT_EQ(ReadAll(target), "old,report\n");
    }
}

// An append takes the same walk as a replacement: a link another user planted in a shared
// folder is not followed, and a missing file is left to be created.
TEST(InterruptCleanup, AppendRefusesWhatAReplacementRefuses) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    ASSERT_EQ(::mkfifo((root + "/fifo").c_str(), 0644), 0);
    EXPECT_EQ(TFileAppend(root + "/missing.csv").Open(), TFileAppend::TOpen::NoFile);
    TFileAppend fifo(root + "/fifo");
    EXPECT_EQ(fifo.Open(), TFileAppend::TOpen::Failed);
    EXPECT_EQ(fifo.ErrorMessage().toStdString(),
              "Cannot write \"" + root + "/fifo\": it is a FIFO, not a regular file.");
    if (::geteuid() != 0) GTEST_SKIP() << "only root may plant a link as another user";
    WriteFile(root + "/victim.csv", "victim\n");
    ASSERT_EQ(::mkdir((root + "/shared").c_str(), 0777), 0);
    ASSERT_EQ(::chmod((root + "/shared").c_str(), 01777), 0);
    ASSERT_EQ(::symlink("../victim.csv", (root + "/shared/conf.csv").c_str()), 0);
    ASSERT_EQ(::lchown((root + "/shared/conf.csv").c_str(), kNobody, kNobody), 0);
    TFileAppend planted(root + "/shared/conf.csv");
    EXPECT_EQ(planted.Open(), TFileAppend::TOpen::Failed);
    EXPECT_NE(planted.Reason().toStdString().find("symbolic link of another user"), std::string::npos);
    EXPECT_EQ(ReadAll(root + "/victim.csv"), "victim\n");
}

// ---- Appends to a file another program shares: an interrupt takes back only this run's bytes ----

struct TInterruptedAppend {
    const char* Name;
    bool OtherWriter;
    const char* Left;
};

// This run appends "ours 1\n" and "ours 2\n", another program perhaps "theirs\n" in between,
// then SIGINT ends it; answers how the child ended.
int InterruptedAppendStatus(const std::string& target, bool otherWriter) {
    return StatusOfInterruptedChild([&] {
        TFileAppend file(target);
        if (file.Open() != TFileAppend::TOpen::Opened || !file.Write("ours 1\n")) return 3;
        if (otherWriter && !AppendAsAnotherProgram(target, "theirs\n")) return 4;
        if (!file.Write("ours 2\n")) return 5;
        ::raise(SIGINT);
        return 6;
    });
}

TEST(InterruptCleanup, InterruptedAppendTakesBackOnlyItsOwnBytes) {
    const TInterruptedAppend cases[] = {
        {"alone", false, "old\n"},
        {"after another program appended", true, "old\nours 1\ntheirs\nours 2\n"},
    };
    for (const TInterruptedAppend& row : cases) {
        SCOPED_TRACE(row.Name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string target = dir.path().toStdString() + "/log.csv";
        WriteFile(target, "old\n");
        const int status = InterruptedAppendStatus(target, row.OtherWriter);
        EXPECT_TRUE(EndedBy(status, SIGINT)) << status;
        EXPECT_EQ(ReadAll(target), row.Left);
    }
}

// An append-only file cannot be cut back: the interrupt leaves it, and still ends the program.
TEST(InterruptCleanup, InterruptedAppendToAnAppendOnlyFileIsLeft) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string target = dir.path().toStdString() + "/log.csv";
    WriteFile(target, "old\n");
    test::AppendOnlyFile appendOnly(target);
    if (!appendOnly.Set()) GTEST_SKIP() << appendOnly.Why();
    const int status = InterruptedAppendStatus(target, false);
    EXPECT_TRUE(EndedBy(status, SIGINT)) << status;
    EXPECT_EQ(ReadAll(target), "old\nours 1\nours 2\n");
}

// ---- The file size limit (ulimit -f): the programs ignore SIGXFSZ, so a write over it fails ----

struct TOverTheLimit {
    const char* Name;
    // Writes past the limit; answers the failure's message (empty when nothing failed).
    std::function<QString(const std::string& target)> Write;
};

TEST(InterruptCleanup, AWriteOverTheFileSizeLimitFailsAndKeepsTheOldFile) {
    const TOverTheLimit cases[] = {
        {"replacement",
         [](const std::string& target) {
             QString message;
             return ReplaceFileContents(target, std::string(4096, 'n'), &message) ? QString() : message;
         }},
        {"append",
         [](const std::string& target) {
             TFileAppend file(target);
             if (file.Open() != TFileAppend::TOpen::Opened || file.Write(std::string(100, 'a')))
                 return QString();
             return file.ErrorMessage();
         }},
    };
    const std::string old(1000, 'o');
    for (const TOverTheLimit& row : cases) {
        SCOPED_TRACE(row.Name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string target = dir.path().toStdString() + "/report.csv";
        WriteFile(target, old);
        const int status = StatusOfInterruptedChild([&] {
            if (!test::LowerFileSizeLimit(1024)) return 3;
            const QString message = row.Write(target);
            if (message.contains(QString::fromStdString(target)) &&
                message.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
                return 0;
            std::fprintf(stderr, "the message: \"%s\"\n", qPrintable(message));
            return 4;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(SnapshotOf(dir.path().toStdString()), (TSnapshot{{"/report.csv", "file:" + old}}));
    }
}

// ---- Threads and programs the programs start ----

std::set<std::string> ThreadsOfThisProcess() {
    std::set<std::string> threads;
    if (DIR* tasks = ::opendir("/proc/self/task")) {
        while (const dirent* entry = ::readdir(tasks))
            if (entry->d_name[0] != '.') threads.insert(entry->d_name);
        ::closedir(tasks);
    }
    return threads;
}

// What /proc tells of a thread of this process: its status line that begins with field, or the
// first line of its file named file.
std::string ThreadLine(const std::string& thread, const std::string& file, const std::string& field = "") {
    std::ifstream in("/proc/self/task/" + thread + "/" + file);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(field)) return line.substr(field.size());
    return {};
}

bool HoldsBackTheInterrupts(const std::string& thread) {
    const unsigned long long blocked = std::stoull(ThreadLine(thread, "status", "SigBlk:"), nullptr, 16);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        if (!(blocked & (1ull << (signalNumber - 1)))) return false;
    return true;
}

// A thread the programs start (here the one that waits for a started program to end) holds the
// interrupts back, so that the handler runs on the thread that writes and stops it meanwhile;
// the thread that started it keeps its own mask.
TEST(InterruptCleanup, ThreadsOfTheProgramsHoldBackTheInterrupts) {
    sigset_t before;
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &before), 0);
    const std::set<std::string> earlier = ThreadsOfThisProcess();
    const SpawnResult sleeper = SpawnProgram("/bin/sleep", {"1000"});
    ASSERT_TRUE(sleeper.Started()) << ErrorText(sleeper.error);
    ReapWhenEnded(sleeper.pid);
    // A thread starts with every signal blocked until it sets its own mask: it is looked at
    // once it waits for the program.
    const std::string waiting = std::to_string(SYS_wait4) + " ";
    std::string reaper;
    const bool started = test::WaitUntil([&] {
        for (const std::string& thread : ThreadsOfThisProcess())
            if (!earlier.count(thread) && ThreadLine(thread, "syscall").starts_with(waiting)) reaper = thread;
        return !reaper.empty();
    });
    ::kill(sleeper.pid, SIGKILL);
    ASSERT_TRUE(started);
    EXPECT_TRUE(HoldsBackTheInterrupts(reaper));
    sigset_t after;
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &after), 0);
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP})
        EXPECT_EQ(sigismember(&after, signalNumber), sigismember(&before, signalNumber)) << signalNumber;
    EXPECT_TRUE(test::WaitUntil([&] { return !ThreadsOfThisProcess().count(reaper); }));
}

// A program they start gets every signal at its default and none blocked, although they ignore
// SIGXFSZ and their threads may hold the interrupts back.
TEST(InterruptCleanup, AStartedProgramGetsEverySignalAtItsDefault) {
    struct sigaction ignore {
    }, old{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old), 0);
    {
        const TInterruptsBlocked heldBack;
        for (const int signalNumber : {SIGXFSZ, SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(strsignal(signalNumber));
            const SpawnResult started =
                SpawnProgram("/bin/sh", {"-c", "kill -" + std::to_string(signalNumber) + " $$"});
            ASSERT_TRUE(started.Started()) << ErrorText(started.error);
            EXPECT_EQ(WaitForChild(started.pid, test::WaitLimitMs()), 128 + signalNumber);
        }
    }
    ::sigaction(SIGXFSZ, &old, nullptr);
}

} // namespace
} // namespace qm
