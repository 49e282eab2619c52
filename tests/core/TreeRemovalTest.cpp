/*
 * Tests DeletePaths and RemoveTree, which remove folders and files and report on each path. The
 * cases cover symlinks, which are removed as links, and a tree nested deeper than any path may be
 * long. Others cover a cancel partway through, mounts inside the tree, and a read-only file system
 * whose error is reported with the failing file's path.
 */
#include "FileOpsTestSupport.h"
#include "ScopedMount.h"

#include "core/shell/TreeRemoval.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace test;

TEST(TreeRemoval, SymlinksAreRemovedAsLinksAndWhatTheyPointAtStays) {
    FileOpsFolder dir;
    ASSERT_TRUE(MakeFolder(dir / "outside") && WriteBytes(dir / "outside/keep", "keep"));
    ASSERT_TRUE(MakeFolder(dir / "tree") && MakeFolder(dir / "tree/sub") &&
                WriteBytes(dir / "tree/sub/f", "f"));
    // Links to a folder and to a file outside the tree, plus a link at the top level; if removal
    // followed them, outside/keep would be lost.
    ASSERT_EQ(symlink((dir / "outside").constData(), (dir / "tree/to-folder").constData()), 0);
    ASSERT_EQ(symlink((dir / "outside/keep").constData(), (dir / "tree/sub/to-file").constData()), 0);
    ASSERT_EQ(symlink((dir / "outside").constData(), (dir / "top-link").constData()), 0);

    const FileOpReport report = DeletePaths({dir / "tree", dir / "top-link"}, {});
    ASSERT_TRUE(report.AllDone()) << report.entries[0].message.toStdString();
    EXPECT_FALSE(Exists(dir / "tree"));
    EXPECT_FALSE(Exists(dir / "top-link"));
    EXPECT_EQ(ReadBytes(dir / "outside/keep"), "keep");
}

TEST(TreeRemoval, DeletesTreesDeeperThanAPathMayBeLong) {
    FileOpsFolder dir;
    // 400 levels of 200-byte names: 80,000 bytes of path, far beyond PATH_MAX.
    const QByteArray name(200, 'd');
    ASSERT_TRUE(MakeFolder(dir / "deep"));
    // The tree is built relative to an open folder descriptor with mkdirat and openat, so no call
    // ever needs the full path, which would be too long to pass.
    int fd = open((dir / "deep").constData(), O_RDONLY | O_DIRECTORY);
    // Each level adds one subfolder and a file named "file" in the current folder, then moves into
    // the subfolder; a failed open ends the loop, and the assertion below catches it.
    for (int level = 0; level < 400 && fd >= 0; ++level) {
        ASSERT_EQ(mkdirat(fd, name.constData(), 0755), 0);
        const int file = openat(fd, "file", O_WRONLY | O_CREAT, 0644);
        close(file);
        const int inner = openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = inner;
    }
    ASSERT_GE(fd, 0);
    close(fd);
    uint64_t removed = 0;
    const FileOpEntry entry = RemoveTree(dir / "deep", {}, removed);
    EXPECT_EQ(entry.status, FileOpStatus::Done) << entry.message.toStdString();
    // 400 folders, 400 files and the deep folder itself make 801.
    EXPECT_EQ(removed, 801u);
    EXPECT_FALSE(Exists(dir / "deep"));
}

TEST(TreeRemoval, CancelLeavesWhatWasNotRemovedYet) {
    FileOpsFolder dir;
    ASSERT_TRUE(MakeFolder(dir / "tree"));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(WriteBytes(dir / "tree/f" + QByteArray::number(i), "x"));
    ASSERT_TRUE(WriteBytes(dir / "later", "later"));
    int calls = 0;
    const FileOpReport report =
        DeletePaths({dir / "tree", dir / "later"}, [&](const QByteArray&, uint64_t) { return ++calls <= 4; });
    EXPECT_TRUE(report.cancelled);
    EXPECT_EQ(report.entries[0].status, FileOpStatus::Cancelled);
    EXPECT_EQ(report.entries[1].status, FileOpStatus::Cancelled);
    int left = 0;
    for (int i = 0; i < 10; ++i)
        left += Exists(dir / "tree/f" + QByteArray::number(i));
    // The test expects one question per file, so four files go and six stay, and the later entry
    // is never started.
    EXPECT_EQ(left, 6);
    EXPECT_EQ(ReadBytes(dir / "later"), "later");
}

// Another file system, or a bind mount of a folder elsewhere: a bind mount has the device of
// its source, so only the mount-root mark tells it apart from an ordinary folder. Either way
// what is mounted keeps its files.
TEST(TreeRemoval, WhatIsMountedInsideIsLeftAlone) {
    for (const bool bind : {false, true}) {
        SCOPED_TRACE(bind ? "bind mount" : "tmpfs");
        FileOpsFolder dir;
        ASSERT_TRUE(MakeFolder(dir / "source") && MakeFolder(dir / "tree") &&
                    WriteBytes(dir / "tree/f", "f") && MakeFolder(dir / "tree/mounted"));
        // With bind false the source is empty, the case the trace labels tmpfs; with bind true the
        // source folder is mounted on tree/mounted.
        ScopedMount inside((dir / "tree/mounted").toStdString(), bind ? (dir / "source").toStdString() : "");
        if (!inside.Mounted()) GTEST_SKIP() << inside.Why();
        ASSERT_TRUE(WriteBytes(dir / "tree/mounted/keep", "keep"));
        const FileOpReport report = DeletePaths({dir / "tree"}, {});
        // The entry is reported as failed, yet the plain file beside the mount is removed while
        // the mount's own file stays.
        EXPECT_EQ(report.entries[0].status, FileOpStatus::Failed);
        EXPECT_FALSE(Exists(dir / "tree/f"));
        EXPECT_EQ(ReadBytes(dir / "tree/mounted/keep"), "keep");
    }
}

TEST(TreeRemoval, AnEntryThatCannotBeRemovedIsReportedByNameWithItsReason) {
    FileOpsFolder dir;
    ASSERT_TRUE(MakeFolder(dir / "rw") && MakeFolder(dir / "rw/tree") &&
                WriteBytes(dir / "rw/tree/only", "o"));
    ASSERT_TRUE(MakeFolder(dir / "ro"));
    ScopedMount readOnly((dir / "ro").toStdString(), (dir / "rw").toStdString(), true);
    if (!readOnly.Mounted()) GTEST_SKIP() << readOnly.Why();
    const FileOpEntry entry = DeletePaths({dir / "ro/tree"}, {}).entries[0];
    EXPECT_EQ(entry.status, FileOpStatus::Failed);
    EXPECT_EQ(entry.error, EROFS);
    // The message is the error's text followed by the path of the file that could not be removed,
    // not the path given to DeletePaths.
    EXPECT_EQ(entry.message, QString::fromUtf8("Read-only file system: " + dir / "ro/tree/only"));
    EXPECT_EQ(ReadBytes(dir / "rw/tree/only"), "o");
}

} // namespace
} // namespace qm
