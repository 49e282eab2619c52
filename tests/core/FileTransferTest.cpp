/*
 * Tests CopyPaths and MovePaths against real folders built with FileOpsFolder, checking the
 * returned FileOpReport entry by entry: status, destination, error and message. Cases cover
 * numbered names on collision, byte-exact copies, refusal to put a folder inside itself, symlinks
 * copied as links, cancelling through the progress callback, kept modes and times, and sparse
 * files. They also cover moves across file systems, which need root for a tmpfs or bind mount and
 * are skipped otherwise. The FolderReadFault hook injects read errors and is global state, so the
 * test that sets it clears it again before checking results. CollisionName is also tested on its
 * own against the 255-byte name limit.
 */
#include "FileOpsTestSupport.h"
#include "ScopedMount.h"

#include "core/shell/CollisionNames.h"
#include "core/shell/FileTransfer.h"
#include "core/shell/FolderDescriptors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>

namespace qm {
namespace {

using namespace test;

// Lets one test body run the same scenario as a copy or as a move.
FileOpReport Transfer(bool move, const QByteArrayList& sources, const QByteArray& folder,
                      const FileOpProgress& progress = {}) {
    return move ? MovePaths(sources, folder, progress) : CopyPaths(sources, folder, progress);
}

// name already exists in the destination, and folder says whether the source and the existing
// entries are folders. third is the name the new entry must get once name and second are both
// taken.
struct CollisionCase {
    const char* name;
    bool folder;
    const char* second; // the name the first copy into a folder that has `name` gets
    const char* third;
};

// The parameters pair every collision case with copy (false) and move (true).
class CollisionTest : public testing::TestWithParam<std::tuple<CollisionCase, bool>> {};

TEST_P(CollisionTest, NeverOverwritesAndTakesTheNextFreeName) {
    const auto& [c, move] = GetParam();
    FileOpsFolder dir;
    ASSERT_TRUE(MakeFolder(dir / "src") && MakeFolder(dir / "dst"));
    const QByteArray taken = dir / "dst/" + c.name, second = dir / "dst/" + c.second;
    // Both taken names hold "old " plus their own path, so overwriting either one would show in
    // the checks below.
    for (const QByteArray& path : {taken, second}) {
        if (c.folder)
            ASSERT_TRUE(MakeFolder(path) && WriteBytes(path + "/inside", "old " + path));
        else
            ASSERT_TRUE(WriteBytes(path, "old " + path));
    }
    const QByteArray source = dir / "src/" + c.name;
    const QByteArray payload = "new content";
    if (c.folder)
        ASSERT_TRUE(MakeFolder(source) && WriteBytes(source + "/inside", payload));
    else
        ASSERT_TRUE(WriteBytes(source, payload));

    const FileOpReport report = Transfer(move, {source}, dir / "dst");
    ASSERT_EQ(report.entries.size(), 1u);
    EXPECT_EQ(report.entries[0].status, FileOpStatus::Done) << report.entries[0].message.toStdString();
    EXPECT_EQ(report.entries[0].destination, dir / "dst/" + c.third);
    const QByteArray suffix = c.folder ? "/inside" : "";
    EXPECT_EQ(ReadBytes(taken + suffix), "old " + taken);
    EXPECT_EQ(ReadBytes(second + suffix), "old " + second);
    EXPECT_EQ(ReadBytes(dir / "dst/" + c.third + suffix), payload);
    // The source remains only after a copy.
    EXPECT_EQ(Exists(source), !move);
}

// The number goes before the last extension only, so archive.tar.gz becomes archive.tar (2).gz. A
// leading-dot name and a name without a dot get it at the end, and a folder's dot counts as part
// of its name.
const CollisionCase kCollisions[] = {
    {"report.txt", false, "report (2).txt", "report (3).txt"},
    {"archive.tar.gz", false, "archive.tar (2).gz", "archive.tar (3).gz"},
    {".profile", false, ".profile (2)", ".profile (3)"},
    {"no extension", false, "no extension (2)", "no extension (3)"},
    {"folder.d", true, "folder.d (2)", "folder.d (3)"},
};

INSTANTIATE_TEST_SUITE_P(CopyAndMove, CollisionTest,
                         testing::Combine(testing::ValuesIn(kCollisions), testing::Bool()));

TEST(FileTransfer, CopiesEqualTheirSourcesByteForByte) {
    FileOpsFolder dir;
    ASSERT_TRUE(MakeFolder(dir / "src") && MakeFolder(dir / "src/sub") && MakeFolder(dir / "dst"));
    // Each byte is i*7 plus the index of its 4096-byte page, truncated to char. Byte 4096 is 28673
    // truncated, which is 1, while byte 0 is 0, so a block copied to the wrong place would differ.
    QByteArray big(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7 + i / 4096);
    // A name with the byte 0xFF, a blank and a newline, placed inside a subfolder.
    const QByteArray odd = "na\xffme with blank\nand newline";
    ASSERT_TRUE(WriteBytes(dir / "src/big", big) && WriteBytes(dir / "src/sub/" + odd, "odd") &&
                WriteBytes(dir / "src/empty", ""));
    // Copying a folder into dst creates dst/src holding the whole tree.
    const FileOpReport report = CopyPaths({dir / "src"}, dir / "dst", {});
    ASSERT_TRUE(report.AllDone()) << report.entries[0].message.toStdString();
    EXPECT_EQ(ReadBytes(dir / "dst/src/big"), big);
    EXPECT_EQ(ReadBytes(dir / "dst/src/sub/" + odd), "odd");
    EXPECT_EQ(ReadBytes(dir / "dst/src/empty"), "");
}

TEST(FileTransfer, CopyIntoTheSameFolderMakesANumberedCopy) {
    FileOpsFolder dir;
    ASSERT_TRUE(WriteBytes(dir / "a.txt", "a"));
    // Copying into the source's own folder collides with the source itself, so the copy gets the
    // (2) name.
    const FileOpReport report = CopyPaths({dir / "a.txt"}, dir.Path(), {});
    ASSERT_TRUE(report.AllDone());
    EXPECT_EQ(report.entries[0].destination, dir / "a (2).txt");
    EXPECT_EQ(ReadBytes(dir / "a (2).txt"), "a");
}

TEST(FileTransfer, MoveIntoItsOwnFolderChangesNothing) {
    FileOpsFolder dir;
    ASSERT_TRUE(WriteBytes(dir / "a.txt", "a"));
    // The trailing slash must not hide that the target is the source's own folder: nothing moves
    // and no numbered copy appears.
    const FileOpReport report = MovePaths({dir / "a.txt"}, dir.Path() + "/", {});
    EXPECT_EQ(report.entries[0].status, FileOpStatus::Unchanged);
    EXPECT_EQ(ReadBytes(dir / "a.txt"), "a");
    EXPECT_FALSE(Exists(dir / "a (2).txt"));
}

TEST(FileTransfer, SymlinksAreCopiedAsLinksNeverFollowed) {
    FileOpsFolder dir;
    ASSERT_TRUE(MakeFolder(dir / "outside") && WriteBytes(dir / "outside/secret", "s"));
    ASSERT_TRUE(MakeFolder(dir / "src") && MakeFolder(dir / "dst") && MakeFolder(dir / "dst2"));
    // The sources are an absolute link to a folder, a relative link to a file and a dangling link.
    // The copies must keep the exact target text, so the relative one resolves from its new place.
    ASSERT_EQ(symlink((dir / "outside").constData(), (dir / "src/to-folder").constData()), 0);
    ASSERT_EQ(symlink("../outside/secret", (dir / "src/to-file").constData()), 0);
    ASSERT_EQ(symlink("nowhere", (dir / "src/dangling").constData()), 0);

    // The link itself as a source, and a folder holding links.
    ASSERT_TRUE(CopyPaths({dir / "src/to-folder"}, dir / "dst", {}).AllDone());
    EXPECT_TRUE(IsSymlink(dir / "dst/to-folder"));
    EXPECT_EQ(LinkTarget(dir / "dst/to-folder"), dir / "outside");
    ASSERT_TRUE(CopyPaths({dir / "src"}, dir / "dst2", {}).AllDone());
    for (const char* name : {"to-folder", "to-file", "dangling"}) {
        EXPECT_TRUE(IsSymlink(dir / "dst2/src/" + name)) << name;
        EXPECT_EQ(LinkTarget(dir / "dst2/src/" + name), LinkTarget(dir / "src/" + name)) << name;
    }
}

TEST(FileTransfer, AFolderNeverGoesIntoItselfOrBelowItself) {
    for (const bool move : {false, true}) {
        FileOpsFolder dir;
        ASSERT_TRUE(MakeFolder(dir / "tree") && MakeFolder(dir / "tree/a") && MakeFolder(dir / "tree/a/b"));
        ASSERT_EQ(symlink((dir / "tree/a").constData(), (dir / "link-into").constData()), 0);
        for (const QByteArray& target :
             {dir / "tree", dir / "tree/a", dir / "tree/a/b", dir / "tree/a/b/", dir / "link-into"}) {
            const FileOpReport report = Transfer(move, {dir / "tree"}, target);
            EXPECT_EQ(report.entries[0].status, FileOpStatus::Refused)
                << target.toStdString() << " move " << move;
        }
        EXPECT_TRUE(Exists(dir / "tree/a/b"));
        // A refused transfer leaves nothing behind in the tree.
        EXPECT_FALSE(Exists(dir / "tree/tree") || Exists(dir / "tree/a/tree") ||
                     Exists(dir / "tree/a/b/tree"));
    }
}

// A bind mount of a folder inside the tree hides the tree above it from a walk up through
// "..": the copy finds out when it meets its own new folder in what it copies.
TEST(FileTransfer, AFolderNeverGoesIntoABindMountOfAFolderInsideIt) {
    for (const bool move : {false, true}) {
        FileOpsFolder dir;
        ASSERT_TRUE(MakeFolder(dir / "tree") && MakeFolder(dir / "tree/sub") &&
                    WriteBytes(dir / "tree/sub/f", "f"));
        ASSERT_TRUE(MakeFolder(dir / "view"));
        // The view folder shows tree/sub, so copying tree into view would write into tree/sub.
        // Without mount rights the test is skipped with the reason.
        ScopedMount view((dir / "view").toStdString(), (dir / "tree/sub").toStdString());
        if (!view.Mounted()) GTEST_SKIP() << view.Why();
        const FileOpReport report = Transfer(move, {dir / "tree"}, dir / "view");
        EXPECT_EQ(report.entries[0].status, FileOpStatus::Refused) << "move " << move;
        EXPECT_FALSE(Exists(dir / "tree/sub/tree")) << "move " << move;
        EXPECT_EQ(ReadBytes(dir / "tree/sub/f"), "f");
    }
}

TEST(FileTransfer, CancelStopsAndLeavesNoHalfCopy) {
    FileOpsFolder dir;
    ASSERT_TRUE(MakeFolder(dir / "dst") && WriteBytes(dir / "first", "done before the cancel"));
    ASSERT_TRUE(MakeFolder(dir / "tree") && WriteBytes(dir / "tree/big", QByteArray(4 * 1024 * 1024, 'x')));
    ASSERT_TRUE(WriteBytes(dir / "last", "never reached"));
    bool inBig = false;
    // The callback receives the path being copied and returns false to cancel. It lets every other
    // path through, along with the first call for big, then refuses the second.
    const FileOpProgress cancelInBig = [&](const QByteArray& path, uint64_t) {
        if (!path.endsWith("/big")) return true;
        if (inBig) return false; // the second block of the big file
        inBig = true;
        return true;
    };
    const FileOpReport report =
        CopyPaths({dir / "first", dir / "tree", dir / "last"}, dir / "dst", cancelInBig);
    EXPECT_TRUE(report.cancelled);
    ASSERT_EQ(report.entries.size(), 3u);
    EXPECT_EQ(report.entries[0].status, FileOpStatus::Done);
    // The folder in progress and the never-started last source are both reported Cancelled, and
    // the partial dst/tree is removed.
    EXPECT_EQ(report.entries[1].status, FileOpStatus::Cancelled);
    EXPECT_EQ(report.entries[2].status, FileOpStatus::Cancelled);
    EXPECT_EQ(ReadBytes(dir / "dst/first"), "done before the cancel");
    EXPECT_FALSE(Exists(dir / "dst/tree"));
    EXPECT_FALSE(Exists(dir / "dst/last"));
    EXPECT_TRUE(Exists(dir / "tree/big") && Exists(dir / "last"));
}

TEST(FileTransfer, ModesAndTimesAreKept) {
    FileOpsFolder dir;
    ASSERT_TRUE(MakeFolder(dir / "dst"));
    ASSERT_TRUE(MakeFolder(dir / "tree") && WriteBytes(dir / "tree/script", "#!/bin/sh\n", 0751));
    ASSERT_TRUE(MakeFolder(dir / "tree/locked") && WriteBytes(dir / "tree/locked/inside", "i", 0400));
    ASSERT_EQ(symlink("script", (dir / "tree/link").constData()), 0);
    const timespec when[2] = {{1000000000, 123456789}, {946684800, 500000000}}; // 2001 and 2000
    for (const char* name : {"tree/script", "tree/locked/inside", "tree/link", "tree/locked", "tree"})
        ASSERT_EQ(utimensat(AT_FDCWD, (dir / name).constData(), when, AT_SYMLINK_NOFOLLOW), 0);
    // The locked folder becomes read-only only after its file exists. To copy it, inside must be
    // created before the copy's own mode is set to 0555.
    ASSERT_EQ(chmod((dir / "tree/locked").constData(), 0555), 0);
    ASSERT_EQ(chmod((dir / "tree").constData(), 0750), 0);
    const FileOpReport report = CopyPaths({dir / "tree"}, dir / "dst", {});
    ASSERT_TRUE(report.AllDone()) << report.entries[0].message.toStdString();
    const struct {
        const char* name;
        mode_t mode;
    } expected[] = {
        {"tree", 0750}, {"tree/script", 0751}, {"tree/locked", 0555}, {"tree/locked/inside", 0400}};
    for (const auto& e : expected) {
        struct stat info {};
        ASSERT_EQ(lstat((dir / "dst/" + e.name).constData(), &info), 0) << e.name;
        EXPECT_EQ(info.st_mode & 07777, e.mode) << e.name;
        // Folder modification times must match too, even though creating their children changes
        // them, so the copy has to set folder times after filling the folders.
        EXPECT_EQ(info.st_mtim.tv_sec, when[1].tv_sec) << e.name;
        EXPECT_EQ(info.st_mtim.tv_nsec, when[1].tv_nsec) << e.name;
        // Only the whole seconds of the access time are compared.
        EXPECT_EQ(info.st_atim.tv_sec, when[0].tv_sec) << e.name;
    }
    struct stat link {};
    ASSERT_EQ(lstat((dir / "dst/tree/link").constData(), &link), 0);
    EXPECT_EQ(link.st_mtim.tv_sec, when[1].tv_sec);
    // Restoring write permission lets the scratch folder be removed together with its contents.
    chmod((dir / "dst/tree/locked").constData(), 0755);
    chmod((dir / "tree/locked").constData(), 0755);
}

TEST(FileTransfer, SparseFilesStaySparse) {
    FileOpsFolder dir;
    ASSERT_TRUE(MakeFolder(dir / "dst"));
    const int fd = open((dir / "sparse").constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, "end", 3, 1LL << 34), 3); // 16 GiB of hole, then three bytes
    close(fd);
    ASSERT_TRUE(CopyPaths({dir / "sparse"}, dir / "dst", {}).AllDone());
    struct stat info {};
    ASSERT_EQ(stat((dir / "dst/sparse").constData(), &info), 0);
    EXPECT_EQ(info.st_size, (1LL << 34) + 3);
    // st_blocks counts 512-byte units, so fewer than 16 MiB allocated shows the hole was not
    // written out.
    EXPECT_LT(info.st_blocks * 512, 1LL << 24);
}

TEST(FileTransfer, MoveAcrossFileSystemsCopiesThenDeletes) {
    FileOpsFolder dir;
    // The tmpfs is a different file system, so rename cannot move the tree there; the move has to
    // copy and then delete.
    TmpfsMount other(dir / "other");
    if (!other.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_TRUE(MakeFolder(dir / "tree") && MakeFolder(dir / "tree/sub") &&
                WriteBytes(dir / "tree/sub/f", "f", 0640));
    ASSERT_EQ(symlink("sub/f", (dir / "tree/link").constData()), 0);
    // A regular file named tree already exists there, so the folder takes tree (2).
    ASSERT_TRUE(WriteBytes(dir / "other/tree", "already there"));
    const FileOpReport report = MovePaths({dir / "tree"}, dir / "other", {});
    ASSERT_TRUE(report.AllDone()) << report.entries[0].message.toStdString();
    EXPECT_EQ(report.entries[0].destination, dir / "other/tree (2)");
    EXPECT_FALSE(Exists(dir / "tree"));
    EXPECT_EQ(ReadBytes(dir / "other/tree"), "already there");
    EXPECT_EQ(ReadBytes(dir / "other/tree (2)/sub/f"), "f");
    EXPECT_EQ(LinkTarget(dir / "other/tree (2)/link"), "sub/f");
    struct stat info {};
    ASSERT_EQ(stat((dir / "other/tree (2)/sub/f").constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(FileTransfer, ACancelledMoveAcrossFileSystemsLeavesTheSourceWhole) {
    FileOpsFolder dir;
    TmpfsMount other(dir / "other");
    if (!other.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_TRUE(MakeFolder(dir / "tree") && WriteBytes(dir / "tree/a", "a") &&
                WriteBytes(dir / "tree/big", QByteArray(3 * 1024 * 1024, 'b')));
    int calls = 0;
    const FileOpReport report =
        MovePaths({dir / "tree"}, dir / "other", [&](const QByteArray&, uint64_t) { return ++calls < 4; });
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.entries[0].status, FileOpStatus::Cancelled);
    EXPECT_FALSE(Exists(dir / "other/tree"));
    EXPECT_EQ(ReadBytes(dir / "tree/a"), "a");
    EXPECT_EQ(ReadBytes(dir / "tree/big").size(), 3 * 1024 * 1024);
}

// A folder whose reading fails half way was not copied whole: the copy says so, and a move
// keeps its source and leaves nothing half copied behind.
TEST(FileTransfer, AFolderThatFailsToReadHalfWayIsNotTakenAsCopied) {
    FileOpsFolder dir;
    TmpfsMount other(dir / "other");
    if (!other.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_TRUE(MakeFolder(dir / "tree") && MakeFolder(dir / "other/copy") && MakeFolder(dir / "other/move"));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(WriteBytes(dir / "tree/f" + QByteArray::number(i), "x"));
    for (const bool move : {false, true}) {
        SCOPED_TRACE(move ? "move" : "copy");
        const QByteArray target = dir / (move ? "other/move" : "other/copy");
        int reads = 0;
        // The hook is called with the folder stream being read and returns an errno to inject; the
        // sixth call fails with EIO. It is cleared right after the transfer so that later
        // transfers read normally.
        FolderReadFault = [&](DIR*) { return ++reads == 6 ? EIO : 0; };
        const FileOpReport report = Transfer(move, {dir / "tree"}, target);
        FolderReadFault = nullptr;
        EXPECT_EQ(report.entries[0].status, FileOpStatus::Failed);
        EXPECT_EQ(report.entries[0].error, EIO);
        // After a failed copy, its partial folder stays; after a failed move, it is removed. The
        // source files stay unchanged either way.
        EXPECT_EQ(Exists(target + "/tree"), !move);
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(ReadBytes(dir / "tree/f" + QByteArray::number(i)), "x") << i;
    }
}

TEST(FileTransfer, AMoveWhoseOriginalCannotBeRemovedSaysSo) {
    FileOpsFolder dir;
    TmpfsMount other(dir / "other");
    if (!other.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_TRUE(MakeFolder(dir / "rw") && MakeFolder(dir / "rw/tree") && WriteBytes(dir / "rw/tree/f", "f"));
    ASSERT_TRUE(MakeFolder(dir / "ro"));
    // ro is a read-only bind of rw, so the move copies to the tmpfs and then cannot delete the
    // source, failing with EROFS.
    ScopedMount readOnly((dir / "ro").toStdString(), (dir / "rw").toStdString(), true);
    if (!readOnly.Mounted()) GTEST_SKIP() << readOnly.Why();
    const FileOpEntry entry = MovePaths({dir / "ro/tree"}, dir / "other", {}).entries[0];
    EXPECT_EQ(entry.status, FileOpStatus::Failed);
    EXPECT_EQ(entry.error, EROFS);
    EXPECT_EQ(entry.destination, dir / "other/tree");
    EXPECT_TRUE(entry.message.startsWith("Copied, but the original could not be removed"))
        << entry.message.toStdString();
    // The copy stays in place and the original is untouched.
    EXPECT_EQ(ReadBytes(dir / "other/tree/f"), "f");
    EXPECT_EQ(ReadBytes(dir / "rw/tree/f"), "f");
}

// A copy made by another owner than the source's must not carry set-user or set-group bits:
// they would grant the copier's rights to whoever runs it.
TEST(FileTransfer, SetUserAndSetGroupBitsStayOnlyWithTheSameOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    const struct {
        uid_t uid;
        gid_t gid;
        mode_t copied;
    } cases[] = {{0, 0, 06755}, {12345, 0, 0755}, {0, 12345, 0755}, {12345, 12345, 0755}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner " << c.uid << ":" << c.gid);
        FileOpsFolder dir;
        ASSERT_TRUE(MakeFolder(dir / "dst") && WriteBytes(dir / "program", "#!/bin/sh\n"));
        ASSERT_EQ(chown((dir / "program").constData(), c.uid, c.gid), 0);
        ASSERT_EQ(chmod((dir / "program").constData(), 06755), 0);
        ASSERT_TRUE(CopyPaths({dir / "program"}, dir / "dst", {}).AllDone());
        struct stat info {};
        ASSERT_EQ(lstat((dir / "dst/program").constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.copied);
    }
}

TEST(CollisionNames, LongNamesAreCutIn255BytesNeverInsideACharacter) {
    const QByteArray euro = "\xe2\x82\xac"; // three bytes
    const struct {
        QByteArray name;
        bool folder;
        QByteArray expected;
    } cases[] = {
        // 250 bytes of stem + " (2)" + ".txt" = 258: the stem loses 3 bytes.
        {QByteArray(250, 'a') + ".txt", false, QByteArray(247, 'a') + " (2).txt"},
        // A stem of euro signs: 84 of them are 252 bytes; 247 bytes hold 82 whole ones (246).
        {euro.repeated(84) + ".txt", false, euro.repeated(82) + " (2).txt"},
        // A folder's dot is part of its name: 251 bytes of room, 83 whole euro signs (249).
        {euro.repeated(85), true, euro.repeated(83) + " (2)"},
        {"short.txt", false, "short (2).txt"},
    };
    for (const auto& c : cases) {
        // Number 2 is asked for. The expected names show the result is cut to fit 255 bytes at the
        // end of a whole UTF-8 character.
        const QByteArray name = CollisionName(c.name, 2, c.folder);
        EXPECT_EQ(name, c.expected) << c.name.size();
        EXPECT_LE(name.size(), 255);
    }
}

TEST(FileTransfer, BadSourcesAndFoldersAreRefused) {
    FileOpsFolder dir;
    ASSERT_TRUE(WriteBytes(dir / "a", "a"));
    // An empty path, a relative one, one containing "..", and the root are refused before any
    // work; a missing absolute path is attempted and fails.
    const FileOpReport report =
        CopyPaths({"", "relative", dir / "../x", "/", dir / "missing"}, dir.Path(), {});
    ASSERT_EQ(report.entries.size(), 5u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(report.entries[i].status, FileOpStatus::Refused) << i;
    EXPECT_EQ(report.entries[4].status, FileOpStatus::Failed);
    // A relative target folder and a target that is a regular file both fail.
    EXPECT_EQ(CopyPaths({dir / "a"}, "relative", {}).entries[0].status, FileOpStatus::Failed);
    EXPECT_EQ(CopyPaths({dir / "a"}, dir / "a", {}).entries[0].status, FileOpStatus::Failed);
}

} // namespace
} // namespace qm
