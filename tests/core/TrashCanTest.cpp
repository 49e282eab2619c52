/*
 * Tests TrashPaths, which moves entries into the user's trash under the data folder named by
 * XDG_DATA_HOME and reports one entry per path. The fixture points that variable at a folder that
 * does not exist yet and makes an empty scratch folder the working folder, restoring both
 * afterwards. The tests check where entries land and that a name not in UTF-8 fails without
 * touching a file whose name decodes alike. They also check that a refusal carries the system's
 * error text, that cancelling stops before an entry, and that a missing entry fails.
 */
#include "FileOpsTestSupport.h"
#include "ScopedMount.h"

#include "core/shell/TrashCan.h"

#include <QDir>

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace qm {
namespace {

using namespace test;

// Lists a folder with readdir so names stay raw bytes, leaving out "." and "..". The result is
// sorted so comparisons ignore directory order, and it is empty when the folder cannot be opened.
QByteArrayList Names(const QByteArray& folder) {
    QByteArrayList names;
    if (DIR* dir = opendir(folder.constData())) {
        while (const dirent* entry = readdir(dir))
            if (QByteArray(entry->d_name) != "." && QByteArray(entry->d_name) != "..")
                names.append(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A private data folder (not made yet) holds the trash, and the working folder is a scratch
// folder too, so whatever lands where it should not shows.
class TrashCanTest : public testing::Test {
  protected:
    void SetUp() override {
        FOldData = qgetenv("XDG_DATA_HOME");
        FOldCwd = QDir::currentPath();
        qputenv("XDG_DATA_HOME", FDir / "data");
        ASSERT_TRUE(MakeFolder(FDir / "cwd") && MakeFolder(FDir / "work"));
        ASSERT_TRUE(QDir::setCurrent(QString::fromUtf8(FDir / "cwd")));
    }
    void TearDown() override {
        QDir::setCurrent(FOldCwd);
        // A null value means the variable was unset beforehand, which differs from being set to an
        // empty value, so it is unset again rather than set empty.
        if (FOldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", FOldData);
    }

    FileOpsFolder FDir;
    QByteArray FOldData;
    QString FOldCwd;
};

TEST_F(TrashCanTest, TrashedEntriesLandInTheTrashEvenBeforeTheDataFolderExists) {
    ASSERT_TRUE(WriteBytes(FDir / "work/file.txt", "f") && MakeFolder(FDir / "work/folder"));
    const FileOpReport report = TrashPaths({FDir / "work/file.txt", FDir / "work/folder"});
    ASSERT_TRUE(report.AllDone()) << report.entries[0].message.toStdString();
    EXPECT_FALSE(Exists(FDir / "work/file.txt") || Exists(FDir / "work/folder"));
    EXPECT_EQ(Names(FDir / "data/Trash/files"), QByteArrayList({"file.txt", "folder"}));
    EXPECT_EQ(Names(FDir / "data/Trash/info"), QByteArrayList({"file.txt.trashinfo", "folder.trashinfo"}));
    EXPECT_EQ(ReadBytes(FDir / "data/Trash/files/file.txt"), "f");
    // The working folder stays empty, so no part of the trash was made relative to it.
    EXPECT_TRUE(Names(FDir / "cwd").isEmpty());
}

TEST_F(TrashCanTest, ANameThatIsNotUtf8FailsAndNeverTrashesItsLookAlike) {
    const QByteArray odd = FDir / "work/a\xff"
                                  "b";
    const QByteArray lookAlike = FDir / "work/a\xef\xbf\xbd"
                                        "b"; // U+FFFD, what the odd byte decodes to
    ASSERT_TRUE(WriteBytes(odd, "odd") && WriteBytes(lookAlike, "look-alike"));
    const FileOpReport report = TrashPaths({odd});
    EXPECT_EQ(report.entries[0].status, FileOpStatus::Failed);
    EXPECT_FALSE(report.entries[0].message.isEmpty());
    EXPECT_EQ(ReadBytes(odd), "odd");
    EXPECT_EQ(ReadBytes(lookAlike), "look-alike");
}

// The window shows the message per entry: it must be the system's reason, not a guess.
TEST_F(TrashCanTest, ARefusalNamesTheSystemsReason) {
    ASSERT_TRUE(MakeFolder(FDir / "rw") && WriteBytes(FDir / "rw/file", "f") && MakeFolder(FDir / "ro"));
    ScopedMount readOnly((FDir / "ro").toStdString(), (FDir / "rw").toStdString(), true);
    // Skipped, with the mount's own reason, when the read-only mount cannot be made.
    if (!readOnly.Mounted()) GTEST_SKIP() << readOnly.Why();
    const FileOpEntry entry = TrashPaths({FDir / "ro/file"}).entries[0];
    EXPECT_EQ(entry.status, FileOpStatus::Failed);
    ASSERT_NE(entry.error, 0);
    // The message must be exactly the strerror text of the reported error code, decoded in the
    // local encoding.
    EXPECT_EQ(entry.message, QString::fromLocal8Bit(std::strerror(entry.error)));
    EXPECT_EQ(ReadBytes(FDir / "rw/file"), "f");
}

// The progress is asked before each entry; answering false leaves that entry and the rest
// where they were, reported as cancelled.
TEST_F(TrashCanTest, CancelStopsBetweenEntries) {
    ASSERT_TRUE(WriteBytes(FDir / "work/a", "a") && WriteBytes(FDir / "work/b", "b") &&
                WriteBytes(FDir / "work/c", "c"));
    QByteArrayList asked;
    const FileOpReport report = TrashPaths({FDir / "work/a", FDir / "work/b", FDir / "work/c"},
                                           [&](const QByteArray& path, uint64_t) {
                                               asked.push_back(path);
                                               // The first question gets true and the second false,
                                               // so only a is trashed, b is left, and c is never
                                               // asked about.
                                               return asked.size() < 2;
                                           });
    EXPECT_TRUE(report.cancelled);
    ASSERT_EQ(report.entries.size(), 3u);
    EXPECT_EQ(report.entries[0].status, FileOpStatus::Done);
    EXPECT_EQ(report.entries[1].status, FileOpStatus::Cancelled);
    EXPECT_EQ(report.entries[2].status, FileOpStatus::Cancelled);
    EXPECT_EQ(asked, QByteArrayList({FDir / "work/a", FDir / "work/b"}));
    EXPECT_FALSE(Exists(FDir / "work/a"));
    EXPECT_TRUE(Exists(FDir / "work/b") && Exists(FDir / "work/c"));
}

TEST_F(TrashCanTest, AMissingEntryFails) {
    EXPECT_EQ(TrashPaths({FDir / "work/missing"}).entries[0].status, FileOpStatus::Failed);
}

} // namespace
} // namespace qm
