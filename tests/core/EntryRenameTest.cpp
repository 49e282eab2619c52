/*
 * Checks renaming inside a scratch folder, where each test makes its own folder and files through
 * the shared helpers. RenameEntry refuses any name that is not one plain path component, and
 * CheckNewName gives a message for the same names. A name already used by a file or a folder fails
 * with EEXIST and leaves both entries as they were. Any other byte string, even one that is not
 * UTF-8 or has a newline, renames the entry within its own parent folder.
 */
#include "FileOpsTestSupport.h"

#include "core/shell/EntryRename.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace test;

TEST(EntryRename, RefusesNamesThatAreNotPlainNames) {
    FileOpsFolder dir;
    ASSERT_TRUE(WriteBytes(dir / "file", "f"));
    // The explicit length 3 keeps the embedded NUL inside the QByteArray; a plain literal would
    // stop at it.
    const QByteArray bad[] = {"", ".", "..", "a/b", "/", QByteArray("a\0b", 3)};
    for (const QByteArray& name : bad) {
        const FileOpEntry entry = RenameEntry(dir / "file", name);
        EXPECT_EQ(entry.status, FileOpStatus::Refused) << name.toStdString();
        EXPECT_FALSE(entry.message.isEmpty()) << name.toStdString();
        EXPECT_FALSE(CheckNewName(name).isEmpty());
    }
    EXPECT_EQ(ReadBytes(dir / "file"), "f");
}

TEST(EntryRename, NeverReplacesAnExistingEntry) {
    FileOpsFolder dir;
    ASSERT_TRUE(WriteBytes(dir / "file", "f") && WriteBytes(dir / "taken", "t") && MakeFolder(dir / "folder"));
    for (const QByteArray& name : {QByteArray("taken"), QByteArray("folder")}) {
        const FileOpEntry entry = RenameEntry(dir / "file", name);
        EXPECT_EQ(entry.status, FileOpStatus::Failed);
        EXPECT_EQ(entry.error, EEXIST);
        // On failure the destination is still the source path, so a caller can keep pointing at
        // the old entry.
        EXPECT_EQ(entry.destination, dir / "file");
        EXPECT_FALSE(entry.message.isEmpty());
    }
    EXPECT_EQ(ReadBytes(dir / "file"), "f");
    EXPECT_EQ(ReadBytes(dir / "taken"), "t");
}

TEST(EntryRename, RenamesToAnyPlainName) {
    FileOpsFolder dir;
    ASSERT_TRUE(MakeFolder(dir / "folder") && WriteBytes(dir / "folder/inside", "i"));
    const QByteArray odd = "n\xe9w name\nwith 100%";
    // The trailing slash still renames the folder itself, and the result is a sibling in the
    // parent folder.
    const FileOpEntry entry = RenameEntry(dir / "folder/", odd);
    EXPECT_EQ(entry.status, FileOpStatus::Done) << entry.message.toStdString();
    EXPECT_EQ(entry.destination, dir / odd);
    EXPECT_EQ(ReadBytes(dir / odd + "/inside"), "i");
    // Renaming to the current name reports Unchanged rather than Failed; a missing source is
    // Failed.
    EXPECT_EQ(RenameEntry(dir / odd, odd).status, FileOpStatus::Unchanged);
    EXPECT_EQ(RenameEntry(dir / "missing", "x").status, FileOpStatus::Failed);
}

} // namespace
} // namespace qm
