/*
 * Tests that file operations given a ListedEntry refuse to act once its path no longer leads to
 * what was listed. SwappedEntryTest builds the swapped tree in a test folder and points
 * XDG_DATA_HOME inside it, so trashing stays under that folder; it restores the variable
 * afterwards. Each entry carries the length of the explored folder's path, and the second test
 * shows that links within that part are followed. Every refused operation must fail with ESTALE
 * and a message asking for a refresh, and must leave the decoy, the link, the new folder and the
 * source untouched.
 */
#include "FileOpsTestSupport.h"

#include "core/shell/EntryRename.h"
#include "core/shell/FileTransfer.h"
#include "core/shell/ListedEntry.h"
#include "core/shell/TrashCan.h"
#include "core/shell/TreeRemoval.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace qm {
namespace {

using namespace test;

// An exploration of `root` listed `root/listed` as a folder holding `file`, and `root/plain`
// as a file; then `listed` was swapped for a symlink to a decoy folder, and `plain` for a
// folder. Whatever is asked on the listed entries must not reach the decoy or the new folder.
class SwappedEntryTest : public testing::Test {
  protected:
    void SetUp() override {
        FOldData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", FDir / "data");
        ASSERT_TRUE(MakeFolder(FDir / "root") && MakeFolder(FDir / "root/listed") &&
                    WriteBytes(FDir / "root/listed/file", "listed"));
        ASSERT_TRUE(MakeFolder(FDir / "decoy") && WriteBytes(FDir / "decoy/file", "decoy"));
        // The listed folder is moved aside, not deleted, so its file still exists but can no
        // longer be reached through the listed path.
        ASSERT_EQ(rename((FDir / "root/listed").constData(), (FDir / "listed-away").constData()), 0);
        ASSERT_EQ(symlink((FDir / "decoy").constData(), (FDir / "root/listed").constData()), 0);
        ASSERT_TRUE(MakeFolder(FDir / "root/plain") && WriteBytes(FDir / "root/plain/inside", "inside"));
        ASSERT_TRUE(WriteBytes(FDir / "source", "source"));
    }
    void TearDown() override {
        if (FOldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", FOldData);
    }

    ListedEntry Listed(const QByteArray& below, EntryKind kind) const {
        const QByteArray root = FDir / "root";
        // Passes the length of the root path, so the entry knows which part of its path lies at or
        // above the explored folder.
        return ListedEntry(root + '/' + below, root.size(), kind);
    }

    FileOpsFolder FDir;
    QByteArray FOldData;
};

TEST_F(SwappedEntryTest, NothingIsDoneThroughTheSwappedEntry) {
    const ListedEntry inside = Listed("listed/file", EntryKind::File);
    const ListedEntry folder = Listed("listed", EntryKind::Folder);
    const ListedEntry plain = Listed("plain", EntryKind::File);
    const struct {
        const char* what;
        // Each case runs one operation on one entry and returns the outcome for that entry.
        std::function<FileOpEntry()> run;
    } cases[] = {
        {"delete inside", [&] { return DeletePaths({inside}, {}).entries[0]; }},
        {"delete folder", [&] { return DeletePaths({folder}, {}).entries[0]; }},
        {"delete file now a folder", [&] { return DeletePaths({plain}, {}).entries[0]; }},
        {"trash inside", [&] { return TrashPaths({inside}).entries[0]; }},
        {"trash folder", [&] { return TrashPaths({folder}).entries[0]; }},
        {"trash file now a folder", [&] { return TrashPaths({plain}).entries[0]; }},
        {"rename inside", [&] { return RenameEntry(inside, "renamed"); }},
        {"rename folder", [&] { return RenameEntry(folder, "renamed"); }},
        {"copy into", [&] { return CopyPaths({FDir / "source"}, folder, {}).entries[0]; }},
        {"move into", [&] { return MovePaths({FDir / "source"}, folder, {}).entries[0]; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The checks below run after every case, so each operation must leave all four files as
        // set up, not only the one it targets.
        const FileOpEntry entry = c.run();
        EXPECT_EQ(entry.status, FileOpStatus::Failed);
        EXPECT_EQ(entry.error, ESTALE);
        EXPECT_TRUE(entry.message.contains("refresh")) << entry.message.toStdString();
        EXPECT_EQ(ReadBytes(FDir / "decoy/file"), "decoy");
        EXPECT_EQ(LinkTarget(FDir / "root/listed"), FDir / "decoy");
        EXPECT_EQ(ReadBytes(FDir / "root/plain/inside"), "inside");
        EXPECT_EQ(ReadBytes(FDir / "source"), "source");
        // For copy and move, the destination is the swapped folder, so nothing may appear in the
        // decoy it now leads to.
        EXPECT_FALSE(Exists(FDir / "decoy/source"));
    }
}

// Symlinks at or above the chosen folder were the user's choice: they are followed.
TEST_F(SwappedEntryTest, LinksUpToTheChosenFolderAreFollowed) {
    ASSERT_TRUE(MakeFolder(FDir / "root/real") && WriteBytes(FDir / "root/real/a", "a"));
    // chosen is a link to root itself; its length passed below marks where the listed part of each
    // path begins.
    ASSERT_EQ(symlink((FDir / "root").constData(), (FDir / "chosen").constData()), 0);
    const QByteArray chosen = FDir / "chosen";
    const auto below = [&](const QByteArray& rest, EntryKind kind) {
        return ListedEntry(chosen + '/' + rest, chosen.size(), kind);
    };
    // The rename goes through the chosen link and succeeds, because nothing below it was swapped.
    EXPECT_EQ(RenameEntry(below("real/a", EntryKind::File), "b").status, FileOpStatus::Done);
    EXPECT_EQ(ReadBytes(FDir / "root/real/b"), "a");
    EXPECT_TRUE(CopyPaths({FDir / "source"}, below("real", EntryKind::Folder), {}).AllDone());
    EXPECT_EQ(ReadBytes(FDir / "root/real/source"), "source");
    // A listed link is the link itself.
    EXPECT_TRUE(DeletePaths({below("listed", EntryKind::Link)}, {}).AllDone());
    EXPECT_FALSE(Exists(FDir / "root/listed"));
    // Deleting the listed link removes only the link, and the decoy's file stays.
    EXPECT_EQ(ReadBytes(FDir / "decoy/file"), "decoy");
    // A real folder below the chosen link is deleted with everything in it.
    EXPECT_TRUE(DeletePaths({below("real", EntryKind::Folder)}, {}).AllDone());
    EXPECT_FALSE(Exists(FDir / "root/real"));
}

} // namespace
} // namespace qm
