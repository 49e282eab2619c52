/*
 * Checks how TCompareRootItem loads two saved scans, side 0 then side 1, and what statuses, counts
 * and names its merged tree gives. Scans come either from real folders saved with SaveScanOf or
 * from crafted Records built through CompareRecords. Nodes are then read by relative path through
 * NodesByPath. One test takes rsync's dry-run listing as the reference for a real before-and-after
 * folder. The others cover load result codes, kind and case clashes, repeated names and roots,
 * drive records, and the value rules. SetMode changes how every later compare in the same test is
 * made.
 */
#include "CompareTestSupport.h"
#include "Patience.h"

#include <sys/stat.h>

#include <QProcess>

#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

namespace qm {
namespace {

namespace fs = std::filesystem;

// Parent folders are created first, so nested names like "deep/a/b/same.txt" can be written in one
// call; an existing file is overwritten.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

using Statuses = std::map<std::string, int>;

// What rsync would do to make `before` like `after`: new files Added, deleted ones Removed,
// others it lists Changed (folders only when created or deleted).
Statuses RsyncDifferences(const std::string& after, const std::string& before) {
    // Flags: -r recurse, -t times, -p permissions, -n dry run, -i itemize each change; --delete
    // also lists what exists only in `before`. The trailing slashes make rsync compare the two
    // folders' contents instead of copying `after` into `before`.
    QProcess rsync;
    rsync.start(QStringLiteral("rsync"),
                {QStringLiteral("-rtpni"), QStringLiteral("--delete"), QString::fromStdString(after + "/"),
                 QString::fromStdString(before + "/")});
    // A timeout is recorded as a failure, but whatever output arrived is still parsed.
    EXPECT_TRUE(rsync.waitForFinished(test::WaitLimitMs()));
    Statuses result;
    for (const QByteArray& line : rsync.readAllStandardOutput().split('\n')) {
        if (line.isEmpty()) continue;
        const std::string text = line.toStdString();
        // Deletions are itemized as "*deleting" followed by spaces and the path; the prefix is 10
        // characters, and the padding after it is stripped in the loop below.
        if (text.rfind("*deleting ", 0) == 0) {
            std::string path = text.substr(10);
            while (!path.empty() && path.front() == ' ')
                path.erase(0, 1);
            // rsync marks a folder with a trailing slash, which is dropped so paths match
            // NodesByPath keys.
            if (path.back() == '/') path.pop_back();
            result[path] = kStatusRemoved;
            continue;
        }
        // Other lines are an 11-character flag field, a space, then the path. flags[1] is the item
        // type, 'd' for a folder. For example "cd+++++++++ fresh/" becomes "fresh" Added.
        const std::string flags = text.substr(0, 11);
        std::string path = text.substr(12);
        const bool isFolder = flags[1] == 'd';
        if (isFolder && path.back() == '/') path.pop_back();
        // A created item shows "+++++++++" for all its attributes. Any other file line counts as
        // Changed, e.g. ".f..t......" for a new time only. Folder lines with only time or
        // permission flags are skipped.
        if (flags.find("+++++++++") != std::string::npos)
            result[path] = kStatusAdded;
        else if (!isFolder)
            result[path] = kStatusChanged;
    }
    return result;
}

TEST_F(CompareTest, AgreesWithRsyncOnAFolderBeforeAndAfterChanges) {
    // The test is skipped when rsync is not at this path.
    if (!fs::exists("/usr/bin/rsync")) GTEST_SKIP() << "rsync is not installed";
    const fs::path tree = PathOf("tree");
    // Makefile and makefile are two files on a case-sensitive file system; the last lines check
    // that they stay apart.
    for (const char* name : {"sub/appended.txt", "sub/deleted.txt", "readonly.txt", "touched.txt", "Makefile",
                             "makefile", "deep/a/b/same.txt", "keep.txt", "gone/inside.txt"})
        WriteFile(tree / name, std::string("content of ") + name);
    ASSERT_TRUE(SaveScanOf(tree.string(), QPathOf("before.qmf")));
    // cp -a keeps times and permissions, so the copy stays equal to the state saved in before.qmf
    // while the tree is then changed.
    ASSERT_EQ(
        QProcess::execute(QStringLiteral("cp"),
                          {QStringLiteral("-a"), QString::fromStdString(tree.string()), QPathOf("copy")}),
        0);

    // Appending changes the size.
    std::ofstream(tree / "sub/appended.txt", std::ios::app) << " and more";
    fs::remove(tree / "sub/deleted.txt");
    fs::remove_all(tree / "gone");
    WriteFile(tree / "deep/a/added.txt", "new");
    WriteFile(tree / "fresh/one.txt", "new folder");
    // Read-only for everyone: the content stays the same and only permissions change, which rsync
    // -p reports.
    fs::permissions(tree / "readonly.txt",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::file_time_type touched = fs::last_write_time(tree / "touched.txt");
    // Moving the write time 100 seconds ahead leaves size and content as they were.
    fs::last_write_time(tree / "touched.txt", touched + std::chrono::seconds(100));
    ASSERT_TRUE(SaveScanOf(tree.string(), QPathOf("after.qmf")));

    // The tree is the source and the copy the target, so rsync lists what turns the old state into
    // the new one, the same direction as side 0 to side 1.
    const Statuses expected = RsyncDifferences(tree.string(), PathOf("copy"));
    // This proves rsync ran and itemized something, so a mismatch below points at the compare, not
    // at an empty rsync listing.
    ASSERT_EQ(expected.count("sub/appended.txt"), 1u); // rsync itself saw the changes
    TCompareRootItem root(QStringLiteral("My Compare"));
    ASSERT_EQ(root.LoadFromFile(QPathOf("before.qmf"), 0), kLoadOK);
    ASSERT_EQ(root.LoadFromFile(QPathOf("after.qmf"), 1), kLoadOK);
    EXPECT_EQ(root.GetFileName(1), QPathOf("after.qmf"));

    Statuses differences;
    std::set<std::string> changedFolders;
    // Removed and Added nodes pass the first test and are kept as they are. For other files
    // GetStatus must read Changed exactly when rsync listed the path. Folders are only collected
    // when their status is Changed.
    for (const auto& [path, node] : NodesByPath(root)) {
        if (node->GetNodeStatus() <= kStatusAdded) {
            differences[path] = node->GetNodeStatus();
        } else if (!node->IsFolder()) {
            if (node->GetStatus() == kStatusChanged) differences[path] = kStatusChanged;
            EXPECT_EQ(node->GetStatus() == kStatusChanged, expected.count(path) == 1) << path;
        } else if (node->GetStatus() == kStatusChanged) {
            changedFolders.insert(path);
        }
    }
    // Parts of removed and added folders are reported by rsync as the folder alone.
    for (auto it = differences.begin(); it != differences.end();) {
        const size_t slash = it->first.rfind('/');
        const bool inside = slash != std::string::npos && differences.count(it->first.substr(0, slash)) &&
                            differences.at(it->first.substr(0, slash)) == it->second &&
                            !expected.count(it->first);
        it = inside ? differences.erase(it) : std::next(it);
    }
    EXPECT_EQ(differences, expected);
    // Ancestors of a change read Changed, the other folders Not Changed.
    std::set<std::string> ancestors;
    // Every proper prefix of a listed path is an ancestor. For example "deep/a/added.txt" gives
    // "deep" and "deep/a".
    for (const auto& [path, status] : expected)
        for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
            ancestors.insert(path.substr(0, slash));
    // Folders rsync lists as added or removed are differences in their own right, not ancestors
    // that read Changed.
    for (const auto& [path, status] : expected)
        ancestors.erase(path);
    EXPECT_EQ(changedFolders, ancestors);
    // The single top node reads Changed, while the root stays Not Changed whatever is under it.
    EXPECT_EQ(root.GetChild(0)->GetStatus(), kStatusChanged);
    EXPECT_EQ(root.GetStatus(), kStatusNotChanged);
    // Two names that differ only in case stay two files.
    const auto nodes = NodesByPath(root);
    EXPECT_EQ(nodes.at("Makefile")->GetStatus(), kStatusNotChanged);
    EXPECT_EQ(nodes.at("makefile")->GetStatus(), kStatusNotChanged);
}

TEST_F(CompareTest, AScanComparedWithItselfIsAllNotChanged) {
    const fs::path tree = PathOf("tree");
    for (const char* name : {"a.txt", "b/c.txt", "b/d/e.bin", "Makefile", "makefile"})
        WriteFile(tree / name, name);
    ASSERT_TRUE(SaveScanOf(tree.string(), QPathOf("scan.qmf")));
    // The mode matches the drive tests'. A scan compared with itself must still read Not Changed
    // throughout.
    SetMode(31);
    TCompareRootItem root(QStringLiteral("My Compare"));
    ASSERT_EQ(root.LoadFromFile(QPathOf("scan.qmf"), 0), kLoadOK);
    ASSERT_EQ(root.LoadFromFile(QPathOf("scan.qmf"), 1), kLoadOK);
    const auto nodes = NodesByPath(root);
    // Seven nodes: five files plus the folders b and b/d.
    EXPECT_EQ(nodes.size(), 7u);
    for (const auto& [path, node] : nodes)
        EXPECT_EQ(node->GetStatus(), kStatusNotChanged) << path;
    ASSERT_EQ(root.GetChildCount(), 1);
    EXPECT_EQ(root.GetChild(0)->GetStatus(), kStatusNotChanged);
    EXPECT_EQ(root.GetChild(0)->GetFileCount(0), 5);
    EXPECT_EQ(root.GetChild(0)->GetFileCount(1), 5);
    EXPECT_EQ(root.GetChild(0)->GetFolderCount(1), 2);
}

TEST_F(CompareTest, EachTamperedFileGivesItsResultCode) {
    Records good;
    good.Root().FolderRoot("/data").File("f", 10).End().End();
    const QByteArray file = good.Saved();
    // Writes `value` little-endian over four bytes at `offset` without resealing. For example 3130
    // becomes 3A 0C 00 00.
    auto patched = [&](int offset, uint32_t value) {
        QByteArray copy = file;
        for (int i = 0; i < 4; ++i)
            copy[offset + i] = static_cast<char>(value >> (8 * i));
        return copy;
    };
    QByteArray flipped = file;
    // Flipping one bit inside the body without resealing breaks the checksum.
    flipped[qmf::kHeaderSize + 3] = static_cast<char>(flipped[qmf::kHeaderSize + 3] ^ 0x40);
    // Sealed with a good checksum, but a size no file system has.
    Records impossible;
    // The sizes -5 is sealed normally, so only a range check on the size can reject it.
    impossible.Root().FolderRoot("/data").File("f", -5).End().End();
    // Nesting deeper than any saved tree.
    Records deep;
    deep.Root();
    // Opens kMaxRecordDepth + 2 nested folders and never closes them.
    for (int i = 0; i < qmf::kMaxRecordDepth + 2; ++i)
        deep.Folder("d");
    // A tree stream that does not inflate, sealed with a good checksum.
    QByteArray brokenFile = file;
    // Four bytes inside the body are overwritten and the file is then resealed. The checksum
    // passes, so the failure must come from inflating the stream; that is reported as
    // kLoadCannotOpen, not kLoadCorrupted.
    for (int i = 2; i < 6; ++i)
        brokenFile[qmf::kHeaderSize + i] = static_cast<char>(0xff);
    QmfFile::Seal(brokenFile, qmf::kFormatVersion);

    const struct {
        const char* what;
        QByteArray bytes;
        int result;
    } cases[] = {
        {"good", file, kLoadOK},
        {"magic", patched(qmf::kOffMagic2, qmf::kMagic2 + 1), kLoadBadMagic},
        {"header kind", patched(qmf::kOffHeaderKind, 4), kLoadBadFormat},
        {"format 9", patched(qmf::kOffFormat, 9), kLoadBadFormat},
        {"version code", patched(qmf::kOffVersionCode, 3130), kLoadBadVersionCode},
        {"body byte", flipped, kLoadCorrupted},
        {"cut short", file.left(file.size() - 3), kLoadCorrupted},
        {"impossible size", impossible.Saved(), kLoadCorrupted},
        {"too deep", deep.Saved(), kLoadCorrupted},
        {"broken stream", brokenFile, kLoadCannotOpen},
    };
    // Each case gets a fresh root, so no earlier load leaves a side filled.
    for (const auto& c : cases) {
        TCompareRootItem root(QStringLiteral("My Compare"));
        EXPECT_EQ(LoadBytes(root, c.bytes, 0), c.result) << c.what;
        // A side's file name is set only by a successful load.
        EXPECT_EQ(root.GetFileName(0).isEmpty(), c.result != kLoadOK) << c.what;
    }
    TCompareRootItem root(QStringLiteral("My Compare"));
    // A file that does not exist gives the same code as a stream that will not inflate.
    EXPECT_EQ(root.LoadFromFile(QPathOf("missing.qmf"), 0), kLoadCannotOpen);
    {
        // While this scope is alive, loading side 1 must report kLoadCancelled even for the good
        // bytes.
        ProgressScope cancelling(0);
        EXPECT_EQ(LoadBytes(root, file, 1), kLoadCancelled);
    }
}

TEST_F(CompareTest, ARootRecordOfAnotherKindLeavesTheSideEmpty) {
    Records notRoot;
    notRoot.Folder("x").End();
    Records other;
    other.Root().FolderRoot("/data").File("f", 1).End().End();
    // Side 0 starts with a folder record, not a root, so it adds nothing; the only top node is
    // side 1's, and it reads Added.
    auto root = CompareRecords(notRoot, other);
    ASSERT_EQ(root->GetChildCount(), 1);
    EXPECT_EQ(root->GetChild(0)->GetStatus(), kStatusAdded);
}

TEST_F(CompareTest, KindClashGetsItsOwnNodeWithATilde) {
    Records first, second;
    first.Root().FolderRoot("/data").Folder("Data").File("inside", 5).End().Folder("Other").End().End().End();
    second.Root().FolderRoot("/data").File("Data", 7).File("other", 3).End().End();
    // A folder and a file of one name never match. The folder keeps "Data" as Removed, and the
    // side 1 file becomes "Data~", Added, with its size of 7.
    auto root = CompareRecords(first, second);
    const auto nodes = NodesByPath(*root);
    ASSERT_EQ(nodes.count("Data"), 1u);
    EXPECT_TRUE(nodes.at("Data")->IsFolder());
    EXPECT_EQ(nodes.at("Data")->GetStatus(), kStatusRemoved);
    EXPECT_EQ(nodes.at("Data/inside")->GetStatus(), kStatusRemoved);
    ASSERT_EQ(nodes.count("Data~"), 1u);
    EXPECT_TRUE(nodes.at("Data~")->IsFile());
    EXPECT_EQ(nodes.at("Data~")->GetStatus(), kStatusAdded);
    EXPECT_EQ(nodes.at("Data~")->GetSize(1), 7);
    // Names that differ in case and in kind: the side 1 node is told apart the same way.
    EXPECT_EQ(nodes.at("Other")->GetStatus(), kStatusRemoved);
    EXPECT_EQ(nodes.at("other~")->GetStatus(), kStatusAdded);
    // Side 1 has the files Data~ and other; side 0 has only Data/inside.
    EXPECT_EQ(root->GetChild(0)->GetFileCount(1), 2);
    EXPECT_EQ(root->GetChild(0)->GetFileCount(0), 1);
}

// Records of one name repeated in a folder: the first matches, each later one takes the next
// free name, also when a taken name lies between them.
TEST_F(CompareTest, RepeatedNamesTakeTheNextFreeName) {
    Records first, second;
    first.Root().FolderRoot("/data").File("same", 1).File("same~~", 2).End().End();
    second.Root().FolderRoot("/data").File("same", 1).File("same~~", 2);
    second.File("same", 3).File("same", 4).File("same", 5).Folder("same").End().End().End();
    // Side 1 lists same, same~~, same three more times, then a folder same. "same~~" matches
    // exactly. The later repeats take same~ (size 3), skip the taken same~~, then same~~~ (4) and
    // same~~~~ (5), and the folder takes same~~~~~ with size 0.
    auto root = CompareRecords(first, second);
    const auto nodes = NodesByPath(*root);
    std::vector<std::pair<std::string, int64_t>> seen;
    for (const auto& [path, node] : nodes)
        seen.emplace_back(path, node->GetSize(1));
    EXPECT_EQ(
        seen,
        (std::vector<std::pair<std::string, int64_t>>{
            {"same", 1}, {"same~", 3}, {"same~~", 2}, {"same~~~", 4}, {"same~~~~", 5}, {"same~~~~~", 0}}));
}

// One folder root listed three times in a scan: the first matches, each repeat gets a top
// node of its own under the next free path.
TEST_F(CompareTest, RepeatedFolderRootsTakeTheNextFreePath) {
    Records first, second;
    first.Root().FolderRoot("/p").File("f", 1).End().End();
    second.Root().FolderRoot("/p").File("f", 1).End();
    second.FolderRoot("/p").File("g", 2).End().FolderRoot("/p").File("h", 3).End().End();
    // The first "/p/" matches side 0 and reads Not Changed. The repeats become "/p/~" and "/p/~~",
    // Added, each sized by its one file.
    auto root = CompareRecords(first, second);
    std::vector<std::tuple<std::string, int, int64_t>> tops;
    for (TCompareItem* top : root->Children().Items())
        tops.emplace_back(top->GetNameUTF8(), top->GetStatus(), top->GetSize(1));
    EXPECT_EQ(tops,
              (std::vector<std::tuple<std::string, int, int64_t>>{
                  {"/p/", kStatusNotChanged, 1}, {"/p/~", kStatusAdded, 2}, {"/p/~~", kStatusAdded, 3}}));
}

TEST_F(CompareTest, ExactNamesMatchFirstThenCaseOnlyUnmatchedNodes) {
    Records first, second;
    first.Root().FolderRoot("/src").File("Makefile", 10).File("README", 4).Folder("Docs").File("a", 1).End();
    first.Folder("lib").File("x", 1).End().End().End();
    // Side 1 lists makefile before Makefile; README became readme, Docs became docs.
    second.Root().FolderRoot("/src").File("makefile", 20).File("Makefile", 10).File("readme", 4);
    second.Folder("docs").File("a", 1).File("b", 2).End().Folder("lib").File("x", 1).End().End().End();
    // Exact names are matched first, so Makefile pairs with Makefile and side 1's makefile is left
    // to be Added. README and readme, and Docs and docs, have no exact partner and match ignoring
    // case under side 0's name.
    auto root = CompareRecords(first, second);
    const auto nodes = NodesByPath(*root);
    EXPECT_EQ(nodes.at("Makefile")->GetStatus(), kStatusNotChanged);
    EXPECT_EQ(nodes.at("makefile")->GetStatus(), kStatusAdded);
    EXPECT_EQ(nodes.at("README")->GetStatus(), kStatusNotChanged);
    EXPECT_EQ(nodes.count("readme"), 0u);
    EXPECT_EQ(nodes.at("Docs")->GetNodeStatus(), kStatusNotChanged);
    // Docs itself matches, but its new file b makes its subtree read Changed.
    EXPECT_EQ(nodes.at("Docs")->GetStatus(), kStatusChanged);
    EXPECT_EQ(nodes.at("Docs/a")->GetStatus(), kStatusNotChanged);
    EXPECT_EQ(nodes.at("Docs/b")->GetStatus(), kStatusAdded);
    EXPECT_EQ(nodes.at("lib")->GetStatus(), kStatusNotChanged);
    // The children stay in name order ignoring case.
    std::vector<std::string> order;
    for (TCompareItem* child : static_cast<TCompareFolderItem*>(root->GetChild(0))->Children().Items())
        order.emplace_back(child->GetNameUTF8());
    // Makefile and makefile tie ignoring case; here Makefile comes first.
    EXPECT_EQ(order, (std::vector<std::string>{"Docs", "lib", "Makefile", "makefile", "README"}));
}

TEST_F(CompareTest, DriveAndFolderRootRecordsEachReadTheirOwnFields) {
    SetMode(31); // base paths may differ: every top is "X:\"
    Records first, second;
    first.Root().FolderRoot("/mnt/x", 512).File("f", 10).End().End();
    second.Root()
        .Drive("/mnt/y", ' ', 11, 99, 2048)
        .File("f", 10)
        .End()
        .FolderRoot("/z")
        .File("g", 1)
        .End()
        .End();
    auto root = CompareRecords(first, second);
    // Two top nodes: the matched one, and /z's own top node from side 1.
    ASSERT_EQ(root->GetChildCount(), 2);
    auto* matched = static_cast<TCompareFolderItem*>(root->GetChild(0));
    EXPECT_EQ(matched->GetFullPath(), QStringLiteral("X:\\"));
    // Each side keeps its own cluster size: 512 from the folder root record, 2048 from the drive
    // record.
    EXPECT_EQ(matched->GetClusterSize(0), 512);
    EXPECT_EQ(matched->GetClusterSize(1), 2048);
    EXPECT_EQ(matched->GetChild(0)->GetStatus(), kStatusNotChanged);
    // The next top record was read in step: a second "X:\" of its own, added.
    EXPECT_EQ(root->GetChild(1)->GetStatus(), kStatusAdded);
    EXPECT_EQ(root->GetChild(1)->GetFileCount(1), 1);
}

TEST_F(CompareTest, DrivesMatchByLetterOrOnlyWhenBasePathsMayDiffer) {
    Records first, second;
    first.Root().Drive("C:", 'C').File("f", 1).End().End();
    second.Root().Drive("D:", 'D').File("f", 1).End().End();
    {
        // In the default mode drives match only by letter, so C: stays as Removed and D: is added
        // as a separate node.
        auto root = CompareRecords(first, second);
        ASSERT_EQ(root->GetChildCount(), 2);
        EXPECT_EQ(root->GetChild(0)->GetStatus(), kStatusRemoved);
        EXPECT_EQ(root->GetChild(1)->GetStatus(), kStatusAdded);
    }
    // Once base paths may differ, both tops become "X:\" and match each other.
    SetMode(31);
    auto root = CompareRecords(first, second);
    ASSERT_EQ(root->GetChildCount(), 1);
    EXPECT_EQ(root->GetChild(0)->GetFullPath(), QStringLiteral("X:\\"));
    EXPECT_EQ(root->GetChild(0)->GetStatus(), kStatusNotChanged);
    EXPECT_EQ(static_cast<TCompareDriveItem*>(root->GetChild(0))->UsedSpace(1), 900);
}

TEST_F(CompareTest, ValuesAndComparisonRules) {
    // Dates are counted in days, so one second is 1/86400; base is day 45000 at exactly 01:00:00.
    const double second = 1.0 / 86400;
    const double base = 45000 + 3600 * second; // 01:00:00.000
    Records first, next;
    first.Root().FolderRoot("/v");
    first.File("grows", 100).File("compressed-later", 1000).File("same-second", 1, base);
    first.File("next-second", 1, base + 0.999 * second).File("archive", 1, base, kAttrArchive);
    first.File("indexed", 1, base, kAttrNormal).End().End();
    next.Root().FolderRoot("/v");
    // 5 << 30 is 5368709120, which needs the 64-bit size.
    next.File("grows", int64_t{5} << 30).Compressed("compressed-later", 300, 1000);
    next.File("same-second", 1, base + 0.999 * second).File("next-second", 1, base + 1.001 * second);
    next.File("archive", 1, base, kAttrNormal).File("indexed", 1, base, kAttrNormal | 0x2000).End().End();
    auto root = CompareRecords(first, next);
    auto nodes = NodesByPath(*root);
    EXPECT_EQ(nodes.at("grows")->GetSize(0), 100);
    EXPECT_EQ(nodes.at("grows")->GetSize(1), int64_t{5} << 30);
    EXPECT_EQ(nodes.at("grows")->GetStatus(), kStatusChanged);
    EXPECT_EQ(nodes.at("compressed-later")->GetCompressedSize(0), 1000);
    EXPECT_EQ(nodes.at("compressed-later")->GetCompressedSize(1), 300);
    // Only the compressed size changes (1000 to 300), and that alone does not make the node
    // Changed.
    EXPECT_EQ(nodes.at("compressed-later")->GetStatus(), kStatusNotChanged);
    // 0.999 s after base is still the same whole second, so the node is Not Changed. 1.001 s falls
    // in the next second, so next-second reads Changed.
    EXPECT_EQ(nodes.at("same-second")->GetStatus(), kStatusNotChanged);
    EXPECT_EQ(nodes.at("next-second")->GetStatus(), kStatusChanged);
    EXPECT_EQ(nodes.at("archive")->GetStatus(), kStatusChanged);
    // An archive bit change makes the node Changed; a change in the 0x2000 bit does not.
    EXPECT_EQ(nodes.at("indexed")->GetStatus(), kStatusNotChanged);
    // This mode leaves attributes out of the comparison, so the archive change no longer counts.
    SetMode(7); // attributes not compared
    root = CompareRecords(first, next);
    nodes = NodesByPath(*root);
    EXPECT_EQ(nodes.at("archive")->GetStatus(), kStatusNotChanged);
}

} // namespace
} // namespace qm
