// What an interrupt leaves behind: no temporary file, however many writes came before and
// however long the path, and of an append only what was there before this run or added by others.
#include "platform/writes/InterruptCleanup.h"
#include "platform/writes/FileAppend.h"
#include "platform/writes/FileReplacement.h"

#include "AppendOnlyFile.h"
#include "FileWriteTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>

namespace qm {
namespace {

// Runs body in a child process with the handlers installed; answers how the child ended.
int StatusOfChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        InstallInterruptCleanup();
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

bool EndedBy(int status, int signalNumber) {
    return WIFSIGNALED(status) && WTERMSIG(status) == signalNumber;
}

TEST(InterruptCleanup, SlotsComeBackAfterSavesAndRefusals) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    ASSERT_EQ(::mkfifo((root + "/fifo").c_str(), 0644), 0);
    const int status = StatusOfChild([&] {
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
    const int status = StatusOfChild([&] {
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
        const int status = StatusOfChild([&] {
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
    if (::geteuid() != 0) return;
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
    return StatusOfChild([&] {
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

} // namespace
} // namespace qm
