// The report generator's scan reads exactly the tree it was given: mount points are not
// entered, folders swapped for symlinks or other folders while it runs are not followed,
// folders deeper than PATH_MAX are read, its own saved scan's temporary file is not part of
// the scan, and hard links count once per name. Runs the command line in this process, so
// the walk's test seam can act.
#include "CapturingConsole.h"
#include "ScopedMount.h"
#include "core/ItemTestSupport.h"

#include "core/scanning/FolderWalk.h"
#include "engine/columns/Column.h"
#include "report/ExitCode.h"
#include "report/Param.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace qm {
namespace {

namespace fs = std::filesystem;

// Both counts start at -1, so if no report file can be read they stay at -1 and fail every count
// check.
struct Total {
    int exitCode = -1;
    int64_t files = -1;
    int64_t bytes = -1;
};

// Sets the size with ftruncate instead of writing data, so a test can make a file of exactly the
// byte count it later expects in the TOTAL row. An existing file is truncated first.
void WriteFile(const fs::path& path, off_t size) {
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path;
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

class ReportScanSafety : public ::testing::Test {
  protected:
    // FRoot's initializer reads FScratch, which works only because FScratch is declared before
    // FRoot. The tree and out folders exist before any test body runs.
    ReportScanSafety() : FRoot(FScratch.Path()) {
        CreateColumnList({});
        fs::create_directories(Tree());
        fs::create_directories(Out());
    }
    ~ReportScanSafety() override {
        // The hook is cleared here as well, so a test that stops early cannot leave a lambda
        // capturing its dead locals for later tests.
        BeforeOpeningListedFolder = nullptr;
        FreeColumnList();
    }

    fs::path Tree() const { return FRoot / "tree"; }
    fs::path Out() const { return FRoot / "out"; }

    // Runs qmreport with the arguments plus report 1 (tab-separated) and reads its TOTAL row.
    Total Report1(QStringList arguments) {
        const QString file = QString::fromStdString((Out() / "r1.txt").string());
        // The old report is removed so that a run which writes no report cannot pass by reading
        // the previous call's file.
        QFile::remove(file);
        arguments << "/r1" << file << "/o1"
                  << "T8";
        TCapturingConsole console;
        Total total;
        total.exitCode = RunCommandLine(QStringList{"qmreport"} + arguments, console);
        QFile report(file);
        // With no report, this returns before the exit-code check, and the -1 counts fail the
        // caller's expectations.
        if (!report.open(QIODevice::ReadOnly)) return total;
        for (const QByteArray& line : report.readAll().split('\n')) {
            const QList<QByteArray> cells = line.split('\t');
            // Cell 1 holds the file count and cell 3 the byte count; the last TOTAL row wins. For
            // example, "TOTAL\t2\tx\t600" gives 2 files and 600 bytes.
            if (cells.size() > 3 && cells[0] == "TOTAL") {
                total.files = cells[1].toLongLong();
                total.bytes = cells[3].toLongLong();
            }
        }
        EXPECT_EQ(total.exitCode, kExitDone) << console.Lines.join('\n').toStdString();
        return total;
    }
    // Extra arguments such as "/e" plus a path come after the scanned tree.
    Total Scan(QStringList more = {}) { return Report1(QStringList{"/s", TreeArg()} + more); }
    // Reports from a saved scan given with "/i", without scanning the tree again.
    Total Read(const QString& saved) { return Report1({"/i", saved}); }
    QString TreeArg() const { return QString::fromStdString(Tree().string()); }
    QString OutArg(const char* name) const { return QString::fromStdString((Out() / name).string()); }

    ItemTables FTables;
    ScratchFolder FScratch;
    fs::path FRoot;
};

TEST_F(ReportScanSafety, MountPointsAreListedButNeverEntered) {
    fs::create_directories(Tree() / "tmpfs");
    fs::create_directories(Tree() / "bind");
    fs::create_directories(FRoot / "source");
    WriteFile(FRoot / "source" / "through-bind", 1000);
    WriteFile(Tree() / "plain", 10);
    test::ScopedMount tmpfs((Tree() / "tmpfs").string());
    // The test is skipped if tmpfs cannot be mounted, but once that mount works the bind mount
    // must succeed.
    if (!tmpfs.Mounted()) GTEST_SKIP() << tmpfs.Why();
    test::ScopedMount bind((Tree() / "bind").string(), (FRoot / "source").string());
    ASSERT_TRUE(bind.Mounted()) << bind.Why();
    // This file is written after mounting, so it lives on the tmpfs and not in the underlying
    // folder.
    WriteFile(Tree() / "tmpfs" / "inside", 2000);

    const Total scanned = Scan({"/e", OutArg("scan.qmf")});
    // Only "plain" counts: the 2000 bytes on the tmpfs and the 1000 bytes seen through the bind
    // are both excluded.
    EXPECT_EQ(scanned.files, 1);
    EXPECT_EQ(scanned.bytes, 10);
    const Total read = Read(OutArg("scan.qmf"));
    EXPECT_EQ(read.files, 1);
    EXPECT_EQ(read.bytes, 10);
}

// A 1 MB file under 1,200 nested folders: its path is far longer than PATH_MAX.
TEST_F(ReportScanSafety, AFolderNestDeeperThanPathMaxIsScannedWhole) {
    // The nest is built with fd-relative calls, so no long path string is ever formed; 1200 levels
    // of "nest/" make about 6000 characters, beyond Linux's 4096.
    int fd = ::open(Tree().c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < 1200; ++i) {
        ASSERT_EQ(::mkdirat(fd, "nest", 0755), 0);
        const int next = ::openat(fd, "nest", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
    }
    const int file = ::openat(fd, "big", O_CREAT | O_WRONLY, 0644);
    ASSERT_EQ(::ftruncate(file, 1 << 20), 0);
    ::close(file);
    ::close(fd);

    const Total scanned = Scan({"/e", OutArg("deep.qmf")});
    EXPECT_EQ(scanned.files, 1);
    // 1 << 20 is 1,048,576 bytes.
    EXPECT_EQ(scanned.bytes, 1 << 20);
    EXPECT_EQ(Read(OutArg("deep.qmf")).bytes, 1 << 20);
}

TEST_F(ReportScanSafety, ASavedScanWrittenIntoTheScannedFolderDoesNotListItself) {
    WriteFile(Tree() / "data", 300);
    const QString saved = QString::fromStdString((Tree() / "scan.qmf").string());
    const Total scanned = Scan({"/e", saved});
    // Only "data" is counted, so the saved scan's file in the same folder is left out of the
    // totals.
    EXPECT_EQ(scanned.files, 1);
    EXPECT_EQ(scanned.bytes, 300);
    const Total read = Read(saved);
    EXPECT_EQ(read.files, 1);
    EXPECT_EQ(read.bytes, 300);
}

TEST_F(ReportScanSafety, HardLinksAreCountedOncePerLink) {
    fs::create_directories(Tree() / "sub");
    WriteFile(Tree() / "data", 300);
    fs::create_hard_link(Tree() / "data", Tree() / "sub" / "data-again");
    const Total scanned = Scan();
    // Both names of the one 300-byte inode count, giving 2 files and 300 × 2 = 600 bytes.
    EXPECT_EQ(scanned.files, 2);
    EXPECT_EQ(scanned.bytes, 600);
}

TEST_F(ReportScanSafety, AFolderSwappedWhileScanningIsNotFollowed) {
    fs::create_directories(Tree() / "victim");
    WriteFile(Tree() / "victim" / "own", 5);
    WriteFile(Tree() / "keep", 7);
    for (const bool asSymlink : {true, false}) {
        SCOPED_TRACE(asSymlink ? "symlink" : "another folder");
        fs::create_directories(FRoot / "outside");
        WriteFile(FRoot / "outside" / "secret", 100000);
        // The swap runs once per pass: only for "victim", and only while "moved-away" does not
        // exist yet.
        BeforeOpeningListedFolder = [&](int, const std::string& name) {
            if (name != "victim" || fs::exists(FRoot / "moved-away")) return;
            fs::rename(Tree() / "victim", FRoot / "moved-away");
            if (asSymlink)
                fs::create_directory_symlink(FRoot / "outside", Tree() / "victim");
            else
                fs::rename(FRoot / "outside", Tree() / "victim");
        };
        const Total scanned = Scan({"/e", OutArg("swap.qmf")});
        // Cleared before the checks, since the lambda captures the loop variable by reference.
        BeforeOpeningListedFolder = nullptr;
        // Proves the hook actually fired; otherwise the totals would not test the swap.
        ASSERT_TRUE(fs::exists(FRoot / "moved-away"));
        EXPECT_EQ(scanned.files, 1);
        // Only "keep" counts (7 bytes): neither the moved "own" nor "secret" is read.
        EXPECT_EQ(scanned.bytes, 7);
        EXPECT_EQ(Read(OutArg("swap.qmf")).bytes, 7);
        // Undoes the swap so that the second pass starts from the same tree; "outside" is
        // recreated at the top of the loop.
        fs::remove_all(Tree() / "victim");
        fs::remove_all(FRoot / "outside");
        fs::rename(FRoot / "moved-away", Tree() / "victim");
    }
}

} // namespace
} // namespace qm
