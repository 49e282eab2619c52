/*
 * Checks the shell helpers against real folders and files in a temporary directory: the
 * cluster-size fallback, flag tests, trailing separators, folder validity, renames that never
 * replace a file, MIME type names, icon hooks, the computer name and privilege toggling. Each test
 * makes its own QTemporaryDir, so whatever it creates goes away with it. The icon hooks are
 * installed process-wide, so that test clears them with an empty set before it ends, and later
 * tests see the default index -1 again.
 */
#include "core/shell/ShellUtil.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/statvfs.h>

namespace qm {
namespace {

// True only when the open succeeds and every byte is written; a short write counts as a failure,
// so the ASSERTs using it stop before a half-made fixture is checked.
bool WriteContent(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A file that cannot be opened reads as an empty array, so a missing file and an empty one look
// alike; the rename tests therefore give each file distinct, non-empty content.
QByteArray ReadContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fallback of 1 covers three inputs: a path that does not exist, an empty QString, and a path
// that exists but is a regular file rather than a folder.
TEST(ShellUtil, ClusterSizeOfMissingFolderIsOne) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(TShellUtil::GetClusterSize(dir.filePath("missing")), 1);
    EXPECT_EQ(TShellUtil::GetClusterSize(QString()), 1);
    ASSERT_TRUE(WriteContent(dir.filePath("file"), "x"));
    EXPECT_EQ(TShellUtil::GetClusterSize(dir.filePath("file")), 1);
}

TEST(ShellUtil, ClusterSizeOfFolderIsFundamentalBlockSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // statvfs on the same folder gives the expected value; GetClusterSize must match f_frsize, the
    // fundamental block size.
    struct statvfs volume {};
    ASSERT_EQ(statvfs(QFile::encodeName(dir.path()).constData(), &volume), 0);
    EXPECT_EQ(TShellUtil::GetClusterSize(dir.path()), static_cast<int64_t>(volume.f_frsize));
}

// Each case is mask, value, expected. HasFlag is true only when every bit of mask is set in value:
// mask 3 with value 1 is false because bit 1 is missing, mask 3 with value 7 is true, and a zero
// mask is false even against all ones.
TEST(ShellUtil, HasFlag) {
    struct Case {
        uint32_t mask, value;
        bool expected;
    };
    const Case cases[] = {
        {0, 0, false}, {0, 0xFFFFFFFF, false}, {1, 1, true},        {1, 3, true},
        {3, 1, false}, {3, 7, true},           {0x10, 0x0F, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TShellUtil::HasFlag(c.mask, c.value), c.expected) << c.mask << " " << c.value;
}

TEST(ShellUtil, AddTrailingBackslashUsesThePathsOwnSeparator) {
    // The added separator follows the path: drive-letter and backslash paths get a backslash,
    // others a slash, and a colon inside a POSIX path such as "/mnt/a:b" does not make it a drive
    // path. An empty path stays empty, and one already ending in its separator is unchanged.
    const std::pair<QString, QString> cases[] = {
        {"", ""},
        {"/", "/"},
        {"/home/user", "/home/user/"},
        {"/home/user/", "/home/user/"},
        {"C:", "C:\\"},
        {"c:\\Windows", "c:\\Windows\\"},
        {"C:\\", "C:\\"},
        {"\\\\server\\share", "\\\\server\\share\\"},
        {"/mnt/a:b", "/mnt/a:b/"},
    };
    // The QString and byte-array overloads must agree, so the byte form is checked with the UTF-8
    // of the same cases.
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(TShellUtil::AddTrailingBackslash(path), expected) << path.toStdString();
        EXPECT_EQ(TShellUtil::AddTrailingBackslash(path.toUtf8()), expected.toUtf8()) << path.toStdString();
    }
}

TEST(ShellUtil, IsValidPathOnlyForExistingFolders) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(WriteContent(dir.filePath("file"), "x"));
    // The link points at the temporary folder itself; IsValidPath follows it, so a link to a
    // folder counts as a folder.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("link")));
    EXPECT_TRUE(TShellUtil::IsValidPath(dir.path()));
    EXPECT_TRUE(TShellUtil::IsValidPath(dir.filePath("link")));
    EXPECT_FALSE(TShellUtil::IsValidPath(dir.filePath("file")));
    EXPECT_FALSE(TShellUtil::IsValidPath(dir.filePath("missing")));
    EXPECT_FALSE(TShellUtil::IsValidPath(QString()));
}

TEST(ShellUtil, ShellRenameNeverOverwrites) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(WriteContent(dir.filePath("old"), "old"));
    ASSERT_TRUE(WriteContent(dir.filePath("taken"), "taken"));
    const QByteArray base = QFile::encodeName(dir.path()) + '/';

    // Renaming onto an existing name fails and both files keep their own content, so the target is
    // never replaced.
    EXPECT_FALSE(TShellUtil::ShellRename(base + "old", base + "taken"));
    EXPECT_EQ(ReadContent(dir.filePath("old")), "old");
    EXPECT_EQ(ReadContent(dir.filePath("taken")), "taken");

    // A missing source fails; a rename to a free name then moves the content and removes the old
    // name.
    EXPECT_FALSE(TShellUtil::ShellRename(base + "missing", base + "new"));
    EXPECT_TRUE(TShellUtil::ShellRename(base + "old", base + "new"));
    EXPECT_EQ(ReadContent(dir.filePath("new")), "old");
    EXPECT_FALSE(QFile::exists(dir.filePath("old")));
}

TEST(ShellUtil, ShellRenameKeepsRawNameBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray base = QFile::encodeName(dir.path()) + '/';
    // The file is made with fopen on the raw bytes so no QString conversion touches the name;
    // ShellRename must pass the bytes through unchanged to find it.
    const QByteArray oddName = base + "bad\xff\xfe"; // not valid UTF-8
    FILE* file = fopen(oddName.constData(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    EXPECT_TRUE(TShellUtil::ShellRename(oddName, base + "good"));
    EXPECT_TRUE(QFile::exists(dir.filePath("good")));
}

TEST(ShellUtil, TypeNamesFromTheMimeDatabase) {
    QString name;
    // With no icon hooks set the index is -1. The lookup ignores case: "TXT" yields the same type
    // name as "txt".
    EXPECT_EQ(TShellUtil::GetExtensionIconAndType("txt", false, name), -1);
    EXPECT_FALSE(name.isEmpty());
    QString upper;
    TShellUtil::GetExtensionIconAndType("TXT", false, upper);
    EXPECT_EQ(upper, name);
    // Nothing specific known: no type name, so the caller's fallback applies.
    EXPECT_EQ(TShellUtil::GetExtensionIconAndType("qqzzyx", false, name), -1);
    EXPECT_TRUE(name.isEmpty());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder gets a type name, but the missing "missing.txt" gets none, so the type comes from
    // the file on disk and not from its extension alone.
    EXPECT_EQ(TShellUtil::GetFileIconAndType(dir.path(), true, name), -1);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(TShellUtil::GetFileIconAndType(dir.filePath("missing.txt"), false, name), -1);
    EXPECT_TRUE(name.isEmpty());
}

TEST(ShellUtil, IconHooksGiveIconIndices) {
    TShellIconHooks hooks;
    // The hook receives the MIME type and the open flag; the folder must be reported as
    // inode/directory to get 2 when open and 1 when closed.
    hooks.ForType = [](const QString& mime, bool open) {
        return mime == "inode/directory" ? (open ? 2 : 1) : 0;
    };
    hooks.Computer = [] { return 7; };
    TShellUtil::SetIconHooks(hooks);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString name;
    EXPECT_EQ(TShellUtil::GetFileIconAndType(dir.path(), true, name), 2);
    EXPECT_EQ(TShellUtil::GetFileIconAndType(dir.path(), false, name), 1);
    EXPECT_EQ(TShellUtil::GetComputerIcon(), 7);
    // A hook left unset, here the program icon, still gives -1 while the others are installed.
    EXPECT_EQ(TShellUtil::GetProgramIcon(), -1);
    // An empty hook set restores the -1 default, so these process-wide hooks do not reach later
    // tests.
    TShellUtil::SetIconHooks({});
    EXPECT_EQ(TShellUtil::GetComputerIcon(), -1);
}

TEST(ShellUtil, ComputerNameIsNeverEmpty) {
    EXPECT_FALSE(TShellUtil::GetComputerName().isEmpty());
}

TEST(ShellUtil, SetPrivilegeOfUnknownNameFails) {
    // A name SetPrivilege does not know yields 0 as the previous state.
    EXPECT_EQ(TShellUtil::SetPrivilege("SeNoSuchPrivilege", TShellUtil::PrivilegeEnabled), 0u);
}

TEST(ShellUtil, SetPrivilegeReturnsThePreviousState) {
    // Dropping always works; raising works only where the capability is permitted (root).
    const uint32_t before = TShellUtil::SetPrivilege("SeBackupPrivilege", TShellUtil::PrivilegeDisabled);
    EXPECT_EQ(TShellUtil::SetPrivilege("SeBackupPrivilege", TShellUtil::PrivilegeDisabled), 0u);
    // The branch runs only when raising works: the first enable reports 0 and the second reports
    // PrivilegeEnabled. Inside, the lower-case name still matches, so privilege names are compared
    // without regard to case.
    if (TShellUtil::SetPrivilege("SeBackupPrivilege", TShellUtil::PrivilegeEnabled) == 0 &&
        TShellUtil::SetPrivilege("SeBackupPrivilege", TShellUtil::PrivilegeEnabled) ==
            TShellUtil::PrivilegeEnabled) {
        EXPECT_EQ(TShellUtil::SetPrivilege("sebackupprivilege", TShellUtil::PrivilegeDisabled),
                  TShellUtil::PrivilegeEnabled);
    }
    // Puts back the state found at the start, so the test leaves the process as it was.
    TShellUtil::SetPrivilege("SeBackupPrivilege", before);
}

} // namespace
} // namespace qm
