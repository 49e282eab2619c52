/*
 * Exercises TKZRZip end to end on real files in a temporary folder. Each test adds sources with
 * AddFile and runs WriteArchive, then checks the result with outside readers through the ziptest
 * helpers and with the per-entry table that ZipInfoList returns. Failure tests often snapshot the
 * folder with Listing before the run and compare it afterwards. That comparison catches a leftover
 * temporary file, and reading the earlier archive back shows whether it was touched. Tests that
 * need unzip, python3, 7z or bsdtar skip when those tools are absent.
 */
#include "output/zip/KZRZip.h"
#include "core/streams/CRC32.h"
#include "output/ZipTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QDir>

#include <csignal>
#include <cstring>
#include <iterator>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {
namespace {

using namespace ziptest;

// Each test gets a fresh temporary folder, which QTemporaryDir removes when the fixture is
// destroyed.
class KZRZipTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return Folder.path().toStdString() + "/" + name; }
    // Every name in the folder, to prove that nothing (not even a temporary file) was left.
    QStringList Listing() const {
        // Hidden and System are included so dot-files and special files count too; NoDotAndDotDot
        // keeps the two folder links out of the comparison.
        return QDir(Folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QTemporaryDir Folder;
};

// Highly compressible text, because the row number repeats every 113 lines. Line length varies
// with that number, so the byte count is not a fixed multiple of the line count.
std::string Text(size_t lines) {
    std::string text;
    for (size_t i = 0; i < lines; ++i)
        text += "row " + std::to_string(i % 113) + ";size;date;owner\n";
    return text;
}

// Incompressible bytes from a Mersenne Twister with a fixed seed, so every run writes the same
// content; the char cast keeps the low byte of each 32-bit draw.
std::string Noise(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    std::mt19937 random(seed);
    for (auto& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// What zlib writes for an empty input at a level, without its 2+4 wrapper bytes.
uint64_t EmptyDeflateSize(int zlibLevel) {
    // Sixty-four bytes is ample for an empty input; the result is compared with the compressed
    // size recorded for empty.bin.
    Bytef out[64];
    uLongf size = sizeof out;
    compress2(out, &size, reinterpret_cast<const Bytef*>(""), 0, zlibLevel);
    return size - 6;
}

// One source: its name in the folder, its name inside the archive, its contents, the local
// modification time to set (year, month, day, hour, minute, second), and the Windows attribute
// word expected in the low half of the external attributes.
struct TExpected {
    std::string Source;
    std::string Name;
    std::string Bytes;
    int DosDate[6];
    uint32_t Windows;
};

TEST_F(KZRZipTest, EveryLevelWritesWhatAllReadersAccept) {
    if (!AllReadersPresent()) GTEST_SKIP() << "unzip, python3, 7z or bsdtar missing";
    // All times use even seconds, since the DOS time field counts seconds in steps of two; 1975
    // falls before the DOS range and 2000-02-29 checks a leap day.
    const std::vector<TExpected> files = {
        {"report.txt", "report.txt", Text(9000), {2021, 6, 15, 13, 45, 30}, 0x80},
        {"greeting.txt", "Folder/sub/Grüße 😀 日本.txt", "hello\n", {1975, 3, 1, 12, 0, 0}, 0x80},
        {"empty.bin", "empty.bin", "", {2000, 2, 29, 23, 59, 58}, 0x80},
        {".secret", "Folder/.secret", "read-only and hidden", {2010, 1, 2, 3, 4, 6}, 0x03},
        {"noise.bin", "noise.bin", Noise(200000, 1), {2024, 12, 31, 0, 0, 0}, 0x80},
    };
    for (const auto& file : files) {
        WriteFile(Path(file.Source), file.Bytes);
        const int* d = file.DosDate;
        SetLocalMTime(Path(file.Source), d[0], d[1], d[2], d[3], d[4], d[5]);
    }
    ::chmod(Path(".secret").c_str(), 0444);
    // Per level: the value passed to WriteArchive, the general-purpose flags expected on every
    // entry (0x0800 is the UTF-8 name bit, the low bits change with the level), and the zlib level
    // whose empty output the empty file must match.
    const struct {
        int Level;
        uint16_t Flags;
        int ZlibLevel;
    } levels[] = {{0, 0x0806, 0}, {1, 0x0804, 1}, {2, 0x0800, Z_DEFAULT_COMPRESSION}, {3, 0x0802, 9}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.Level);
        TKZRZip zip;
        for (const auto& file : files)
            ASSERT_EQ(zip.AddFile(Path(file.Source), file.Name), 0);
        const std::string archive = Path("level" + std::to_string(level.Level) + ".zip");
        ASSERT_EQ(zip.WriteArchive(archive, level.Level), 0) << zip.ErrorMessage().toStdString();

        for (const auto& command : IntegrityCommands(archive)) {
            std::string output;
            EXPECT_EQ(RunTool(command, output), 0) << command[0] << "\n" << output;
            EXPECT_EQ(output.find("corrupted"), std::string::npos) << output;
        }
        const QJsonArray info = ZipInfoList(archive);
        ASSERT_EQ(info.size(), static_cast<int>(files.size()));
        for (size_t i = 0; i < files.size(); ++i) {
            const auto& file = files[i];
            const QJsonArray row = info[static_cast<int>(i)].toArray();
            SCOPED_TRACE(file.Name);
            EXPECT_EQ(row[0].toString().toStdString(), file.Name);
            // Row 1 is the uncompressed size. Row 2, the compressed size, is checked only for the
            // empty file, whose deflate output depends on nothing but the zlib level.
            EXPECT_EQ(row[1].toInteger(), static_cast<qint64>(file.Bytes.size()));
            if (file.Bytes.empty()) {
                EXPECT_EQ(row[2].toInteger(), static_cast<qint64>(EmptyDeflateSize(level.ZlibLevel)));
            }
            const QJsonArray date = row[3].toArray();
            // Times before 1980 are expected clamped to 1980-01-01 00:00:00, so the 1975 greeting
            // comes back with that date at every level.
            const bool early = file.DosDate[0] < 1980;
            const int expected[6] = {early ? 1980 : file.DosDate[0], early ? 1 : file.DosDate[1],
                                     early ? 1 : file.DosDate[2],    early ? 0 : file.DosDate[3],
                                     early ? 0 : file.DosDate[4],    early ? 0 : file.DosDate[5]};
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(date[k].toInt(), expected[k]) << k;
            EXPECT_EQ(row[4].toInteger(), static_cast<qint64>(CRC32Of(file.Bytes.data(), file.Bytes.size())));
            // The mode is read after the chmod, so for .secret the high half must equal the
            // regular-file type bits plus 0444.
            struct stat st {};
            ::stat(Path(file.Source).c_str(), &st);
            const qint64 attributes = row[5].toInteger();
            // The low 16 bits of the external attributes carry the Windows word, the high 16 bits
            // the Unix st_mode.
            EXPECT_EQ(attributes & 0xFFFF, file.Windows);
            EXPECT_EQ(attributes >> 16, st.st_mode & 0xFFFF);
            EXPECT_EQ(row[6].toInt(), level.Flags);
            EXPECT_EQ(row[7].toInt(), 3); // Unix host: readers take the names as UTF-8 and the mode bits
            // Method 8, deflate, is expected at every level, level 0 included.
            EXPECT_EQ(row[8].toInt(), 8);
        }
        // Unpacked by two other readers, names and bytes come back as written.
        for (const std::string tool : {"unzip", "bsdtar"}) {
            // A separate folder per tool and level, so no earlier extraction can satisfy the
            // comparison.
            const std::string out = Path("out-" + tool + std::to_string(level.Level));
            ::mkdir(out.c_str(), 0755);
            std::string output;
            const std::vector<std::string> command =
                tool == "unzip" ? std::vector<std::string>{ToolPath("unzip"), "-q", archive, "-d", out}
                                : std::vector<std::string>{ToolPath("bsdtar"), "-xf", archive, "-C", out};
            ASSERT_EQ(RunTool(command, output), 0) << output;
            for (const auto& file : files)
                EXPECT_EQ(ReadFile(out + "/" + file.Name), file.Bytes) << tool << " " << file.Name;
        }
    }
}

TEST_F(KZRZipTest, ProgressReportsEachFileAndCancelLeavesNoArchive) {
    WriteFile(Path("one.txt"), Text(20000));
    WriteFile(Path("two.txt"), Text(20000));
    // Runs once with no earlier archive and once with one that the cancelled run must leave
    // unchanged.
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier);
        const std::string archive = Path("archive.zip");
        if (earlier) WriteFile(archive, "the earlier archive");
        const QStringList before = Listing();
        TKZRZip zip;
        ASSERT_EQ(zip.AddFile(Path("one.txt"), "one.txt"), 0);
        ASSERT_EQ(zip.AddFile(Path("two.txt"), "two.txt"), 0);
        std::vector<std::pair<int, uint64_t>> calls;
        // BytesDone is cumulative across files, so the second file starts at the first file's full
        // size, as checked below.
        zip.SetOnProgress([&](TKZRZip& z) {
            calls.emplace_back(z.CurrentFileNumber(), z.BytesDone());
            EXPECT_EQ(z.FileCount(), 2);
            // Text(20000) runs to several hundred thousand bytes, so this cancels part way through
            // the second file.
            if (z.CurrentFileNumber() == 2 && z.CurrentPosition() > 100000) z.Cancel();
        });
        // -5 with "Operation Cancelled." is the cancel result; the unchanged listing proves the
        // partial output was removed.
        EXPECT_EQ(zip.WriteArchive(archive, TKZRZip::LevelDefault), -5);
        EXPECT_EQ(zip.ErrorMessage(), "Operation Cancelled.");
        EXPECT_EQ(Listing(), before);
        if (earlier) {
            EXPECT_EQ(ReadFile(archive), "the earlier archive");
        }
        ASSERT_GE(calls.size(), 4u);
        // The first call comes before any byte is read. Sorting the pairs as a whole means the
        // file number never goes back, and bytes done never drop within a file.
        EXPECT_EQ(calls.front(), std::make_pair(1, uint64_t{0}));
        const uint64_t firstSize = Text(20000).size();
        EXPECT_TRUE(std::find(calls.begin(), calls.end(), std::make_pair(2, firstSize)) != calls.end());
        EXPECT_TRUE(std::is_sorted(calls.begin(), calls.end()));
    }
}

TEST_F(KZRZipTest, CompletedRunReplacesTheEarlierArchive) {
    WriteFile(Path("one.txt"), "content");
    const std::string archive = Path("archive.zip");
    WriteFile(archive, "the earlier archive");
    TKZRZip zip;
    ASSERT_EQ(zip.AddFile(Path("one.txt"), "one.txt"), 0);
    uint64_t lastDone = 0;
    // The last call must report TotalSize, so progress reaches the full amount on a finished run.
    zip.SetOnProgress([&](TKZRZip& z) { lastDone = z.BytesDone(); });
    ASSERT_EQ(zip.WriteArchive(archive, TKZRZip::LevelMaximum), 0);
    EXPECT_EQ(lastDone, zip.TotalSize());
    // "PK\3\4" is the local file header signature, so the new archive replaced the old text.
    EXPECT_EQ(ReadFile(archive).substr(0, 4), std::string("PK\3\4"));
    // Only the source and the archive remain, with no temporary file beside them.
    EXPECT_EQ(Listing(), QStringList({"archive.zip", "one.txt"}));
}

TEST_F(KZRZipTest, ReplacedArchiveKeepsItsModeAndOwner) {
    WriteFile(Path("one.txt"), "content");
    const std::string archive = Path("archive.zip");
    WriteFile(archive, "the earlier archive");
    ASSERT_EQ(::chmod(archive.c_str(), 0600), 0);
    // Root may give the earlier archive away; the new one must follow it.
    const bool root = ::geteuid() == 0;
    if (root) {
        // Only root can chown, so the owner check below runs only in that case.
        ASSERT_EQ(::chown(archive.c_str(), 65534, 65534), 0);
    }
    TKZRZip zip;
    ASSERT_EQ(zip.AddFile(Path("one.txt"), "one.txt"), 0);
    ASSERT_EQ(zip.WriteArchive(archive, TKZRZip::LevelMaximum), 0);
    struct stat info {};
    ASSERT_EQ(::stat(archive.c_str(), &info), 0);
    // Masking with 07777 keeps the permission and special bits and drops the file type.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    if (root) {
        EXPECT_EQ(info.st_uid, 65534u);
    }
}

// A missing path, a FIFO and a folder are each rejected with -1 and the same not-found message.
// The zero count and size show that no rejected add leaves an entry.
TEST_F(KZRZipTest, OnlyRegularFilesAndLinksAreAdded) {
    ::mkfifo(Path("fifo").c_str(), 0644);
    ::mkdir(Path("folder").c_str(), 0755);
    TKZRZip zip;
    for (const std::string name : {"missing", "fifo", "folder"}) {
        EXPECT_EQ(zip.AddFile(Path(name), name), -1) << name;
        EXPECT_EQ(zip.ErrorMessage().toStdString(), "Error: File not found.\r\nFile: " + Path(name));
    }
    EXPECT_EQ(zip.FileCount(), 0);
    EXPECT_EQ(zip.TotalSize(), 0u);
}

// A source replaced after it was added (by a symlink, a FIFO, or nothing) fails the run
// without blocking and without leaving an archive or harming the earlier one.
TEST_F(KZRZipTest, SourceThatIsNoLongerARegularFileFailsTheRun) {
    const std::string archive = Path("archive.zip");
    for (const std::string replacement : {"symlink", "fifo", "deleted"}) {
        SCOPED_TRACE(replacement);
        // The link or FIFO from the previous round was unlinked at its end, so WriteFile here
        // creates regular files instead of writing through a link or into a FIFO.
        WriteFile(archive, "the earlier archive");
        WriteFile(Path("first.txt"), "first");
        WriteFile(Path("second.txt"), "second");
        TKZRZip zip;
        ASSERT_EQ(zip.AddFile(Path("first.txt"), "first.txt"), 0);
        ASSERT_EQ(zip.AddFile(Path("second.txt"), "second.txt"), 0);
        ::unlink(Path("second.txt").c_str());
        if (replacement == "symlink") ::symlink(Path("first.txt").c_str(), Path("second.txt").c_str());
        if (replacement == "fifo") ::mkfifo(Path("second.txt").c_str(), 0644);
        // The listing is taken after the swap, so the later comparison catches only files the run
        // itself left.
        const QStringList before = Listing();
        // -2 and an open error naming second.txt. The earlier archive must still hold its old
        // text.
        EXPECT_EQ(zip.WriteArchive(archive, TKZRZip::LevelDefault), -2);
        EXPECT_EQ(zip.ErrorMessage().toStdString(),
                  "Error: Unable to open file.\r\nFile: " + Path("second.txt"));
        EXPECT_EQ(Listing(), before);
        EXPECT_EQ(ReadFile(archive), "the earlier archive");
        ::unlink(Path("second.txt").c_str());
    }
}

// Symlinks are stored as links, as unzip and bsdtar restore them: the target's bytes stored,
// the link type in the Unix mode; links to files, to folders and dangling links alike, their
// names with the UTF-8 flag as files have it (a non-ASCII name comes back as written).
TEST_F(KZRZipTest, SymlinksAreStoredAsLinks) {
    if (!AllReadersPresent()) GTEST_SKIP() << "unzip, python3, 7z or bsdtar missing";
    ::mkdir(Path("folder").c_str(), 0755);
    WriteFile(Path("folder/file.txt"), "content");
    const struct {
        const char* Name;
        const char* Target;
    } links[] = {{"to-file", "folder/file.txt"},
                 {"to-folder", "folder"},
                 {"dangling", "no/such/thing"},
                 {"absolute", "/usr"},
                 {"caf\xc3\xa9", "folder/file.txt"}};
    // Counted from the table so the row loop below stays in step with it.
    const int linkCount = static_cast<int>(std::size(links));
    TKZRZip zip;
    ASSERT_EQ(zip.AddFile(Path("folder/file.txt"), "folder/file.txt"), 0);
    for (const auto& link : links) {
        ASSERT_EQ(::symlink(link.Target, Path(link.Name).c_str()), 0);
        ASSERT_EQ(zip.AddFile(Path(link.Name), link.Name), 0);
    }
    const std::string archive = Path("links.zip");
    ASSERT_EQ(zip.WriteArchive(archive, TKZRZip::LevelMaximum), 0) << zip.ErrorMessage().toStdString();
    auto commands = IntegrityCommands(archive);
    // bsdtar's verbose listing must also accept the archive.
    commands.push_back({ToolPath("bsdtar"), "-tvf", archive});
    for (const auto& command : commands) {
        std::string output;
        EXPECT_EQ(RunTool(command, output), 0) << command[0] << "\n" << output;
    }
    const QJsonArray info = ZipInfoList(archive);
    // Entry 0 is folder/file.txt, so link i sits at row i + 1.
    ASSERT_EQ(info.size(), linkCount + 1);
    for (int i = 0; i < linkCount; ++i) {
        const QJsonArray row = info[i + 1].toArray();
        SCOPED_TRACE(links[i].Name);
        EXPECT_EQ(row[0].toString().toStdString(), links[i].Name);
        // A link's stored content is its target path, so its size is the target's length: "folder"
        // gives 6.
        EXPECT_EQ(row[1].toInteger(), static_cast<qint64>(std::strlen(links[i].Target)));
        EXPECT_TRUE(S_ISLNK(row[5].toInteger() >> 16));
        EXPECT_EQ(row[6].toInt() & 0x0800, 0x0800); // UTF-8 names
        EXPECT_EQ(row[8].toInt(), 0);               // stored
    }
    const std::string out = Path("out");
    std::string output;
    // -Z1 prints one name per line in archive order, so the names must come back byte for byte.
    ASSERT_EQ(RunTool({ToolPath("unzip"), "-Z1", archive}, output), 0) << output;
    std::string names = "folder/file.txt\n";
    for (const auto& link : links)
        names += std::string(link.Name) + "\n";
    EXPECT_EQ(output, names);
    ASSERT_EQ(RunTool({ToolPath("unzip"), "-q", archive, "-d", out}, output), 0) << output;
    for (const auto& link : links) {
        // The zeroed buffer, with one byte held back, leaves the terminator that readlink itself
        // does not write.
        char target[256] = {};
        EXPECT_GT(::readlink((out + "/" + link.Name).c_str(), target, sizeof target - 1), 0) << link.Name;
        EXPECT_STREQ(target, link.Target);
    }
    // Reading through the restored to-file link must reach the extracted file's content.
    EXPECT_EQ(ReadFile(out + "/to-file"), "content");
}

// Names are stored as their bytes: UTF-8 ones with the UTF-8 flag, others without it, so that
// two names never collide and readers list the original bytes.
TEST_F(KZRZipTest, NamesKeepTheirBytes) {
    if (ToolPath("unzip").empty() || ToolPath("python3").empty()) GTEST_SKIP() << "unzip or python3 missing";
    // Each name with the UTF-8 flag expected on it; plain.txt, pure ASCII, still carries the flag.
    const struct {
        std::string Name;
        int Flags;
    } names[] = {
        {"caf\xe9.txt", 0}, {"caf\xc3\xa9.txt", 0x0800}, {"d\xff\xfe/x.txt", 0}, {"plain.txt", 0x0800}};
    TKZRZip zip;
    WriteFile(Path("source.txt"), "x");
    // One source is stored four times under different names.
    for (const auto& name : names)
        ASSERT_EQ(zip.AddFile(Path("source.txt"), name.Name), 0);
    const std::string archive = Path("names.zip");
    ASSERT_EQ(zip.WriteArchive(archive, TKZRZip::LevelDefault), 0);
    std::string output;
    ASSERT_EQ(RunTool({ToolPath("unzip"), "-Z1", archive}, output), 0) << output;
    std::string expected;
    for (const auto& name : names)
        expected += name.Name + "\n";
    EXPECT_EQ(output, expected);
    const QJsonArray info = ZipInfoList(archive);
    ASSERT_EQ(info.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(info[i].toArray()[6].toInt() & 0x0800, names[i].Flags) << i;
    EXPECT_EQ(RunTool({ToolPath("unzip"), "-t", archive}, output), 0) << output;
}

// The target archive's own path is added as a source, yet only data.txt is stored; the earlier
// archive is left out rather than read into its replacement.
TEST_F(KZRZipTest, ArchiveIsNeverItsOwnInput) {
    WriteFile(Path("data.txt"), "data");
    WriteFile(Path("archive.zip"), "the earlier archive");
    TKZRZip zip;
    ASSERT_EQ(zip.AddFile(Path("data.txt"), "data.txt"), 0);
    ASSERT_EQ(zip.AddFile(Path("archive.zip"), "archive.zip"), 0);
    ASSERT_EQ(zip.WriteArchive(Path("archive.zip"), TKZRZip::LevelDefault), 0);
    // The skip comes after the write, so the run itself is checked even without python3.
    if (ToolPath("python3").empty()) GTEST_SKIP() << "python3 missing";
    const QJsonArray info = ZipInfoList(Path("archive.zip"));
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info[0].toArray()[0].toString(), "data.txt");
}

// Sizes and CRC are those of the bytes read, whatever the file held when it was added.
TEST_F(KZRZipTest, FileChangedAfterAddingIsStoredAsRead) {
    if (ToolPath("python3").empty() || ToolPath("unzip").empty()) GTEST_SKIP() << "python3 or unzip missing";
    WriteFile(Path("grows.txt"), "small");
    WriteFile(Path("shrinks.txt"), Text(5000));
    TKZRZip zip;
    ASSERT_EQ(zip.AddFile(Path("grows.txt"), "grows.txt"), 0);
    ASSERT_EQ(zip.AddFile(Path("shrinks.txt"), "shrinks.txt"), 0);
    // Both files change after AddFile: one grows well past its size when added, the other shrinks
    // to four bytes.
    const std::string grown = Text(7000), shrunk = "tiny";
    WriteFile(Path("grows.txt"), grown);
    WriteFile(Path("shrinks.txt"), shrunk);
    ASSERT_EQ(zip.WriteArchive(Path("a.zip"), TKZRZip::LevelFastest), 0);
    const QJsonArray info = ZipInfoList(Path("a.zip"));
    ASSERT_EQ(info.size(), 2);
    EXPECT_EQ(info[0].toArray()[1].toInteger(), static_cast<qint64>(grown.size()));
    EXPECT_EQ(info[0].toArray()[4].toInteger(), static_cast<qint64>(CRC32Of(grown.data(), grown.size())));
    EXPECT_EQ(info[1].toArray()[1].toInteger(), static_cast<qint64>(shrunk.size()));
    EXPECT_EQ(info[1].toArray()[4].toInteger(), static_cast<qint64>(CRC32Of(shrunk.data(), shrunk.size())));
    std::string output;
    EXPECT_EQ(RunTool({ToolPath("unzip"), "-t", Path("a.zip")}, output), 0) << output;
}

TEST_F(KZRZipTest, UncreatableArchiveReportsTheArchiveName) {
    WriteFile(Path("data.txt"), "data");
    TKZRZip zip;
    ASSERT_EQ(zip.AddFile(Path("data.txt"), "data.txt"), 0);
    const std::string archive = Path("no-such-folder/a.zip");
    // -3, with the message ending in the archive path rather than the source.
    EXPECT_EQ(zip.WriteArchive(archive, TKZRZip::LevelDefault), -3);
    EXPECT_TRUE(zip.ErrorMessage().endsWith(QString::fromStdString("\r\nFile: " + archive)))
        << zip.ErrorMessage().toStdString();
}

// A write refused half-way (the file size limit stands in for a full disk) fails the run
// and leaves the earlier archive as it was.
TEST_F(KZRZipTest, FailedWriteLeavesNoArchive) {
    // Noise written at LevelNone is stored byte for byte, so the archive crosses the 100000-byte
    // limit long before its 400000 bytes are written.
    WriteFile(Path("noise.bin"), Noise(400000, 3));
    WriteFile(Path("archive.zip"), "the earlier archive");
    const QStringList before = Listing();
    TKZRZip zip;
    ASSERT_EQ(zip.AddFile(Path("noise.bin"), "noise.bin"), 0);
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 100000;
    ::setrlimit(RLIMIT_FSIZE, &small);
    // The limit and handler are restored before any assertion, so a failed check cannot leave them
    // in force for later tests.
    const int result = zip.WriteArchive(Path("archive.zip"), TKZRZip::LevelNone);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, -3);
    // The archive is what could not be written, whatever source was being added.
    EXPECT_EQ(zip.ErrorMessage().toStdString(),
              std::strerror(EFBIG) + std::string(" (the old file is kept)\r\nFile: ") + Path("archive.zip"));
    // The unchanged listing and content show the partial archive was removed and the earlier one
    // kept.
    EXPECT_EQ(Listing(), before);
    EXPECT_EQ(ReadFile(Path("archive.zip")), "the earlier archive");
}

} // namespace
} // namespace qm
