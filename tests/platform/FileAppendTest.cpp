// An append shares its file as `>>` does: lines another program appends meanwhile are kept in
// the order written, an append-only file takes it, and a cancel or a failure takes back only
// this run's own bytes. Our own writers append to a file one at a time.
#include "platform/writes/FileAppend.h"
#include "platform/FileDescriptor.h"

#include "AppendOnlyFile.h"
#include "FileSizeLimit.h"
#include "FileWriteTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace qm {
namespace {

TEST(FileAppend, LinesAnotherProgramAppendsAreKeptInTheOrderWritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string target = dir.path().toStdString() + "/log.csv";
    WriteFile(target, "old\n");
    TFileAppend file(target);
    ASSERT_EQ(file.Open(), TFileAppend::TOpen::Opened);
    ASSERT_TRUE(AppendAsAnotherProgram(target, "theirs 1\n"));
    ASSERT_TRUE(file.Write("ours 1\n"));
    ASSERT_TRUE(AppendAsAnotherProgram(target, "theirs 2\n"));
    ASSERT_TRUE(file.Write("ours 2\n"));
    ASSERT_TRUE(AppendAsAnotherProgram(target, "theirs 3\n"));
    ASSERT_TRUE(file.Commit()) << file.ErrorMessage().toStdString();
    EXPECT_EQ(ReadAll(target), "old\ntheirs 1\nours 1\ntheirs 2\nours 2\ntheirs 3\n");
}

enum class TEnd { Commit, Abandon, Dropped, FailedWrite };

// Appends "ours\n" to the file, lets another program append "theirs\n" when asked, and ends the
// run as told; a failed write is made by a file size limit that lets 3 of its bytes through.
void AppendAndEnd(const std::string& target, bool otherWriter, TEnd end) {
    TFileAppend file(target);
    ASSERT_EQ(file.Open(), TFileAppend::TOpen::Opened) << file.ErrorMessage().toStdString();
    ASSERT_TRUE(file.Write("ours\n")) << file.ErrorMessage().toStdString();
    if (otherWriter) {
        ASSERT_TRUE(AppendAsAnotherProgram(target, "theirs\n"));
    }
    switch (end) {
    case TEnd::Commit:
        EXPECT_TRUE(file.Commit()) << file.ErrorMessage().toStdString();
        break;
    case TEnd::Abandon:
        file.Abandon();
        break;
    case TEnd::Dropped:
        break;
    case TEnd::FailedWrite: {
        struct stat info {};
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        test::FileSizeLimit limit(static_cast<rlim_t>(info.st_size) + 3);
        EXPECT_FALSE(file.Write("partial\n"));
        EXPECT_NE(file.Reason().toStdString().find(std::strerror(EFBIG)), std::string::npos)
            << file.Reason().toStdString();
        break;
    }
    }
}

struct TUnfinishedAppend {
    const char* Name;
    TEnd End;
    bool OtherWriter;
    const char* Left;
};

TEST(FileAppend, AnUnfinishedAppendTakesBackOnlyItsOwnBytes) {
    const TUnfinishedAppend cases[] = {
        {"cancelled", TEnd::Abandon, false, "old\n"},
        {"cancelled after another program appended", TEnd::Abandon, true, "old\nours\ntheirs\n"},
        {"dropped", TEnd::Dropped, false, "old\n"},
        {"dropped after another program appended", TEnd::Dropped, true, "old\nours\ntheirs\n"},
        {"failed part way", TEnd::FailedWrite, false, "old\n"},
        {"failed part way after another program appended", TEnd::FailedWrite, true, "old\nours\ntheirs\npar"},
    };
    for (const TUnfinishedAppend& row : cases) {
        SCOPED_TRACE(row.Name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string target = dir.path().toStdString() + "/log.csv";
        WriteFile(target, "old\n");
        AppendAndEnd(target, row.OtherWriter, row.End);
        EXPECT_EQ(ReadAll(target), row.Left);
    }
}

// An append-only file (chattr +a) takes what `>>` may add to it; it cannot be cut back, so a
// cancel leaves this run's bytes, and a failure is still reported.
TEST(FileAppend, AnAppendOnlyFileTakesTheAppend) {
    const TUnfinishedAppend cases[] = {
        {"committed", TEnd::Commit, false, "old\nours\n"},
        {"cancelled", TEnd::Abandon, false, "old\nours\n"},
        {"failed part way", TEnd::FailedWrite, false, "old\nours\npar"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const TUnfinishedAppend& row : cases) {
        SCOPED_TRACE(row.Name);
        const std::string target = dir.path().toStdString() + "/" + row.Name + ".csv";
        WriteFile(target, "old\n");
        test::AppendOnlyFile appendOnly(target);
        if (!appendOnly.Set()) GTEST_SKIP() << appendOnly.Why();
        AppendAndEnd(target, row.OtherWriter, row.End);
        EXPECT_EQ(ReadAll(target), row.Left);
    }
}

// Two of our writers never interleave their lines, whichever name leads them to the file.
TEST(FileAppend, ASecondAppendIsRefusedWhileTheFirstIsOpen) {
    const struct {
        const char* Name;
        int (*Make)(const char*, const char*);
    } secondNames[] = {{"the same name", nullptr}, {"a symbolic link", ::symlink}, {"a hard link", ::link}};
    for (const auto& second : secondNames) {
        SCOPED_TRACE(second.Name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string target = dir.path().toStdString() + "/log.csv";
        std::string secondTarget = target;
        WriteFile(target, "old\n");
        if (second.Make) {
            secondTarget = dir.path().toStdString() + "/other.csv";
            ASSERT_EQ(second.Make(target.c_str(), secondTarget.c_str()), 0) << std::strerror(errno);
        }
        TFileAppend first(target);
        ASSERT_EQ(first.Open(), TFileAppend::TOpen::Opened);
        ASSERT_TRUE(first.Write("first\n"));
        TFileAppend refused(secondTarget);
        EXPECT_EQ(refused.Open(), TFileAppend::TOpen::Failed);
        EXPECT_NE(refused.ErrorMessage().toStdString().find(std::strerror(EWOULDBLOCK)), std::string::npos)
            << refused.ErrorMessage().toStdString();
        EXPECT_FALSE(refused.Write("second\n"));
        ASSERT_TRUE(first.Commit());
        TFileAppend after(secondTarget);
        ASSERT_EQ(after.Open(), TFileAppend::TOpen::Opened);
        ASSERT_TRUE(after.Write("second\n"));
        ASSERT_TRUE(after.Commit());
        EXPECT_EQ(ReadAll(target), "old\nfirst\nsecond\n");
    }
}

// A lock on the file, whether another program's (an flock that `>>` would not notice) or an
// append of ours still open, refuses the append and says that the file is locked; once it is
// released the append goes through, after what others appended meanwhile.
TEST(FileAppend, ALockedFileIsRefusedAsLocked) {
    const struct {
        const char* Name;
        int Lock; // flock's operation on a descriptor of its own; 0: our own append holds the file
    } holders[] = {{"another program's exclusive lock", LOCK_EX},
                   {"another program's shared lock", LOCK_SH},
                   {"an append of ours", 0}};
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.Name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::string target = dir.path().toStdString() + "/log.csv";
        WriteFile(target, "old\n");
        {
            // A descriptor of its own is what another program holds: flock locks belong to it.
            FileDescriptor theirs(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
            TFileAppend ours(target);
            if (holder.Lock) {
                ASSERT_EQ(::flock(theirs.Get(), holder.Lock | LOCK_NB), 0) << std::strerror(errno);
            } else {
                ASSERT_EQ(ours.Open(), TFileAppend::TOpen::Opened);
            }
            TFileAppend refused(target);
            EXPECT_EQ(refused.Open(), TFileAppend::TOpen::Failed);
            EXPECT_EQ(refused.ErrorMessage().toStdString(), "Cannot write \"" + target +
                                                                "\": another program has locked the file (" +
                                                                std::strerror(EWOULDBLOCK) + ").");
            ASSERT_TRUE(AppendAsAnotherProgram(target, "theirs\n"));
        }
        TFileAppend after(target);
        ASSERT_EQ(after.Open(), TFileAppend::TOpen::Opened) << after.ErrorMessage().toStdString();
        ASSERT_TRUE(after.Write("ours\n"));
        ASSERT_TRUE(after.Commit());
        EXPECT_EQ(ReadAll(target), "old\ntheirs\nours\n");
    }
}

} // namespace
} // namespace qm
