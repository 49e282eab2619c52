// Runs the built qmreport on a tree made here and checks its reports against what `find`
// says about the same tree, grouped and bucketed independently in the test.
#include "ChildWait.h"
#include "Patience.h"
#include "core/SavedScanTestSupport.h"
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/OwnerList.h"
#include "core/items/TypeList.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/scanning/Scanner.h"
#include "core/topitems/ComputerRootItem.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/TopItem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// What one run printed on standard output and how it ended; exitCode is -1 for any run that did
// not exit normally.
struct ProgramRun {
    QByteArray output;
    int exitCode = -1;
};

// fileSizeLimit caps every file the child writes; RLIM_INFINITY, the default, leaves the child
// unchanged.
ProgramRun Qmreport(const QStringList& arguments, rlim_t fileSizeLimit = RLIM_INFINITY) {
    QProcess process;
    // A file-size limit makes writes past it fail as on a full disk.
    if (fileSizeLimit != RLIM_INFINITY)
        process.setChildProcessModifier([fileSizeLimit] {
            // By default crossing the limit kills the process with SIGXFSZ; ignored, the write
            // fails with EFBIG instead, and an ignored signal stays ignored through exec.
            std::signal(SIGXFSZ, SIG_IGN);
            // Soft and hard limits are the same, so the child cannot raise its own limit.
            const struct rlimit limit = {fileSizeLimit, fileSizeLimit};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    process.setProgram(QStringLiteral(QMREPORT_PATH));
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    EXPECT_TRUE(process.waitForFinished(qm::test::WaitLimitMs()));
    return {process.readAllStandardOutput(),
            process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1};
}

// Runs qmreport with arguments given as bytes: QProcess would pass them through UTF-8 and
// lose every byte that is not. The output goes through a file in the folder given.
ProgramRun QmreportBytes(const std::vector<std::string>& arguments, const QString& folder) {
    // Standard output goes to this file, replaced on each run, not through a pipe.
    const std::string outputPath =
        QFile::encodeName(folder + QStringLiteral("/qmreport-output")).toStdString();
    // argv[0] is the program's own path, followed by the arguments as bytes.
    std::vector<std::string> argv = {QMREPORT_PATH};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The pointers point into the strings of argv, which must stay alive until posix_spawn has
    // returned.
    std::vector<char*> pointers;
    for (std::string& argument : argv)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard input reads from /dev/null, so a pause ends at once; standard error is inherited
    // from the test.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    // environ hands the child the test's whole environment.
    const int error = posix_spawn(&pid, QMREPORT_PATH, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(error, 0);
    // A failed spawn returns an empty run with exitCode -1.
    if (error != 0) return {};
    const int status = qm::test::WaitForChildOrKill(pid);
    // A negative status returns an empty run, so nothing is read from the output file.
    if (status < 0) return {};
    QFile output(QFile::decodeName(QByteArray::fromStdString(outputPath)));
    output.open(QIODevice::ReadOnly);
    return {output.readAll(), WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// Returns the lines of a report as text: an empty list when the file does not open, and one empty
// last item when the text ends with a newline.
QStringList Lines(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    // A leading byte order mark is dropped, so the first header cell compares as plain text.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // Removing every CR makes CRLF and LF files split alike.
    text.remove(QLatin1Char('\r'));
    // The Unicode text layouts end with a terminating NUL.
    while (text.endsWith(QChar(0)))
        text.chop(1);
    return text.split(QLatin1Char('\n'));
}

// A tab-separated report: its header cells and data rows (up to the first empty line).
struct Table {
    QStringList header;
    std::vector<QStringList> rows;
    QString footer;
    // -1 for a caption not in the header; QStringList::value(-1) returns an empty string, so a
    // missing column reads as empty text or 0.
    int Column(const QString& caption) const { return static_cast<int>(header.indexOf(caption)); }
};

Table ReadTable(const QString& fileName) {
    Table table;
    const QStringList lines = Lines(fileName);
    int i = 0;
    // Lines without a tab before the header, such as a title block, are skipped.
    while (i < lines.size() && !lines[i].contains(QLatin1Char('\t')))
        ++i;
    if (i < lines.size()) table.header = lines[i++].split(QLatin1Char('\t'));
    for (; i < lines.size() && !lines[i].isEmpty(); ++i)
        table.rows.push_back(lines[i].split(QLatin1Char('\t')));
    // Every non-blank line overwrites the footer, so it ends as the last such line, below the
    // rows.
    for (const QString& line : lines)
        if (!line.trimmed().isEmpty()) table.footer = line;
    return table;
}

// One regular file as find reports it.
struct FoundFile {
    QString folder; // with the final '/'
    QString name;
    int64_t size;
};

// Lists every regular file below root through find, each as folder with a trailing '/', name and
// size in bytes, independent of the program under test.
std::vector<FoundFile> Find(const QString& root) {
    QProcess find;
    find.start(QStringLiteral("find"), {root, QStringLiteral("-type"), QStringLiteral("f"),
                                        QStringLiteral("-printf"), QStringLiteral("%h/\\t%f\\t%s\\n")});
    EXPECT_TRUE(find.waitForFinished(qm::test::WaitLimitMs()));
    std::vector<FoundFile> files;
    for (const QString& line : QString::fromUtf8(find.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        // Lines that do not split into exactly three cells, such as the empty one after the last
        // newline, are dropped.
        if (cells.size() == 3) files.push_back({cells[0], cells[1], cells[2].toLongLong()});
    }
    return files;
}

// Creates or truncates a file of exactly size bytes with mode 0644.
void WriteFile(const QString& path, int64_t size) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.toStdString();
    // Small files get real bytes; large ones are made by length alone.
    if (size <= 70000) {
        const std::string bytes(static_cast<size_t>(size), 'x');
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(size));
    } else {
        // ftruncate makes a sparse file whose length is the size, so a file of 50000000 bytes
        // costs almost no disk.
        ASSERT_EQ(::ftruncate(fd, size), 0);
    }
    ::close(fd);
}

// Each test gets a fresh tree of six folders under one temporary folder and an output folder
// beside it.
class ReportRun : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        // FTree ends with '/', so folder and file names are appended directly.
        FTree = FDir.filePath(QStringLiteral("tree")) + QLatin1Char('/');
        // "empty" gets no files, and the non-ASCII name checks that names are carried as UTF-8.
        const QStringList folders = {"a", "b", "b/c", "b/c/d", QStringLiteral("\u00e9t\u00e9"), "empty"};
        QDir().mkpath(FTree);
        for (const QString& folder : folders)
            ASSERT_TRUE(QDir().mkpath(FTree + folder));
        // Sizes at and beside the report's bucket bounds.
        const int64_t edges[] = {0,     1,      1023,    1024,     16383,    16384,
                                 32768, 524288, 1048575, 16777215, 16777216, 50000000};
        const char* extensions[] = {".txt", ".bin", ".TXT", "", ".log"};
        int n = 0;
        // The six folders that get files: 40 numbered ones and same.dat each, 246 files in all.
        const QStringList filled = {"", "a/", "b/", "b/c/", "b/c/d/", QStringLiteral("\u00e9t\u00e9/")};
        for (const QString& folder : filled) {
            for (int i = 0; i < 40; ++i, ++n) {
                // The first 12 files of a folder take edge sizes, others a spread-out size below
                // 300000. For the root, n=0 gives edges[0] = 0 and n=1 gives edges[2] = 1023; n=12
                // gives 12 × 7919 = 95028.
                const int64_t size = i < 12 ? edges[(i + n) % 12] : (n * 7919LL) % 300000;
                // n runs on across folders, so names such as f0.txt, f1.bin, f2.TXT, f3 and f4.log
                // are unique in the whole tree; the extension cycles with n % 5.
                WriteFile(FTree + folder +
                              QStringLiteral("f%1%2").arg(n).arg(QLatin1String(extensions[n % 5])),
                          size);
            }
            // Same name and size in every folder: one duplicate group.
            WriteFile(FTree + folder + QStringLiteral("same.dat"), 4242);
        }
        // Reports are written beside the tree, not inside it, so they never become part of what is
        // scanned.
        FOut = FDir.filePath(QStringLiteral("out")) + QLatin1Char('/');
        QDir().mkpath(FOut);
    }

    QString Out(const QString& name) const { return FOut + name; }

    QTemporaryDir FDir;
    QString FTree;
    QString FOut;
};

// Full path and size of each found file; a multiset keeps repeats, so a file listed twice is not
// hidden.
std::multiset<std::pair<QString, int64_t>> PathsAndSizes(const std::vector<FoundFile>& files) {
    std::multiset<std::pair<QString, int64_t>> set;
    for (const FoundFile& f : files)
        set.insert({f.folder + f.name, f.size});
    return set;
}

// The same pairs from a file listing; "In Folder" ends with '/', so it joins the name like
// FoundFile's folder does.
std::multiset<std::pair<QString, int64_t>> PathsAndSizes(const Table& table) {
    const int name = table.Column(QStringLiteral("Name"));
    const int folder = table.Column(QStringLiteral("In Folder"));
    const int size = table.Column(QStringLiteral("Size (B)"));
    std::multiset<std::pair<QString, int64_t>> set;
    for (const QStringList& row : table.rows)
        set.insert({row.value(folder) + row.value(name), row.value(size).toLongLong()});
    return set;
}

// Report 1 as folder -> (files, bytes).
std::map<QString, std::pair<int64_t, int64_t>> FolderRows(const Table& table) {
    std::map<QString, std::pair<int64_t, int64_t>> rows;
    for (const QStringList& row : table.rows)
        rows[row.value(0)] = {row.value(1).toLongLong(), row.value(3).toLongLong()};
    return rows;
}

// Builds report 1's expected rows from find's list: one row per first-level folder, "Current
// Folder" and "TOTAL".
std::map<QString, std::pair<int64_t, int64_t>> ExpectedFolderRows(const QString& tree,
                                                                  const std::vector<FoundFile>& files) {
    std::map<QString, std::pair<int64_t, int64_t>> rows;
    // Every first-level folder starts at zero, so a folder with no files, like "empty", still has
    // a row.
    for (const QString& first : QDir(tree).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        rows[first] = {0, 0};
    rows[QStringLiteral("Current Folder")] = {0, 0};
    rows[QStringLiteral("TOTAL")] = {0, 0};
    for (const FoundFile& f : files) {
        const QString relative = f.folder.mid(tree.size());
        // A file in tree/b/c/ has the relative folder "b/c/" and counts under "b"; a file directly
        // in the tree has an empty relative folder and counts under "Current Folder".
        const QString key =
            relative.isEmpty() ? QStringLiteral("Current Folder") : relative.section(QLatin1Char('/'), 0, 0);
        rows[key].first += 1;
        rows[key].second += f.size;
        rows[QStringLiteral("TOTAL")].first += 1;
        rows[QStringLiteral("TOTAL")].second += f.size;
    }
    return rows;
}

// The bucket is the number of bounds at or below the size, 0 to 12: 1023 gives 0, 1024 gives 1,
// and both 16777216 and 50000000 give 12.
int SizeBucket(int64_t size) {
    const int64_t bounds[] = {1024,   16384,   32768,   65536,   131072,  262144,
                              524288, 1048576, 2097152, 4194304, 8388608, 16777216};
    int row = 0;
    while (row < 12 && size >= bounds[row])
        ++row;
    return row;
}

// The line every report must end with.
const QString kFooter = QStringLiteral("Generated by Quarrymapper Report Generator 4.12");

TEST_F(ReportRun, FolderAllFilesTopAndDuplicateReportsMatchFind) {
    // All five reports come from one scan, in tab-separated text.
    const ProgramRun run =
        Qmreport({"/s",   FTree, "/r1",  Out("r1.txt"),  "/o1",  "T8", "/r17", Out("r17.txt"),
                  "/o17", "T8",  "/r2",  Out("r2.txt"),  "/o2",  "T8", "/r18", Out("r18.txt"),
                  "/o18", "T8",  "/r19", Out("r19.txt"), "/o19", "T83"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const std::vector<FoundFile> files = Find(FTree);

    const Table r1 = ReadTable(Out("r1.txt"));
    EXPECT_EQ(FolderRows(r1), ExpectedFolderRows(FTree, files));
    EXPECT_EQ(r1.footer, kFooter);

    const Table r17 = ReadTable(Out("r17.txt"));
    EXPECT_EQ(PathsAndSizes(r17), PathsAndSizes(files));

    // The expected top list is the 100 largest sizes in descending order; the tree holds 246
    // files, so it is cut to 100.
    std::vector<int64_t> sizes;
    for (const FoundFile& f : files)
        sizes.push_back(f.size);
    std::sort(sizes.rbegin(), sizes.rend());
    sizes.resize(std::min<size_t>(sizes.size(), 100));
    const Table r2 = ReadTable(Out("r2.txt"));
    std::vector<int64_t> top;
    for (const QStringList& row : r2.rows)
        top.push_back(row.value(r2.Column(QStringLiteral("Size (B)"))).toLongLong());
    // Only sizes are compared, so files of equal size may be listed in either order.
    EXPECT_EQ(top, sizes);

    // The listing: first-level folders with their subtree totals, and first-level files.
    const Table r18 = ReadTable(Out("r18.txt"));
    const int name = r18.Column(QStringLiteral("Name"));
    const int size = r18.Column(QStringLiteral("Size (B)"));
    const auto expected = ExpectedFolderRows(FTree, files);
    int folderRows = 0;
    int fileRows = 0;
    for (const QStringList& row : r18.rows) {
        // A row is a folder row when its name is a first-level key and a folder on disk; any other
        // row must name a file directly in the tree.
        const auto it = expected.find(row.value(name));
        if (it != expected.end() && QFileInfo(FTree + row.value(name)).isDir()) {
            ++folderRows;
            EXPECT_EQ(row.value(size).toLongLong(), it->second.second) << row.value(name).toStdString();
        } else {
            ++fileRows;
            EXPECT_TRUE(QFileInfo(FTree + row.value(name)).isFile()) << row.value(name).toStdString();
        }
    }
    // These are the four folders directly in the tree; b/c and b/c/d are inside b.
    EXPECT_EQ(folderRows, 4); // a, b, the non-ASCII one and the empty one
    // The file rows must be exactly the files directly in the tree, 41 of them.
    EXPECT_EQ(fileRows, expected.at(QStringLiteral("Current Folder")).first);

    // Duplicates by name and size, grouped independently.
    std::map<std::pair<QString, int64_t>, std::set<QString>> groups;
    for (const FoundFile& f : files)
        groups[{f.name, f.size}].insert(f.folder + f.name);
    std::set<QString> duplicated;
    for (const auto& [key, paths] : groups)
        if (paths.size() > 1) duplicated.insert(paths.begin(), paths.end());
    const Table r19 = ReadTable(Out("r19.txt"));
    std::set<QString> reported;
    for (const QStringList& row : r19.rows)
        reported.insert(row.value(r19.Column(QStringLiteral("In Folder"))) +
                        row.value(r19.Column(QStringLiteral("Name"))));
    EXPECT_EQ(reported, duplicated);
    // Guards against both sets being empty, which would also compare equal.
    EXPECT_FALSE(reported.empty());
}

TEST_F(ReportRun, SizeExtensionAndAttributeReportsMatchAnIndependentBucketing) {
    const ProgramRun run =
        Qmreport({"/s", FTree, "/r3", Out("r3.txt"), "/o3", "T8", "/r15", Out("r15.txt"), "/o15", "T8",
                  "/r12", Out("r12.txt"), "/o12", "T8", "/s3", "A1", "/w", "OFF"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const std::vector<FoundFile> files = Find(FTree);

    // One counter per size bucket, 13 in all, matching report 3's rows.
    std::vector<int64_t> buckets(13, 0);
    std::map<QString, int64_t> extensions;
    for (const FoundFile& f : files) {
        ++buckets[static_cast<size_t>(SizeBucket(f.size))];
        const int dot = static_cast<int>(f.name.lastIndexOf(QLatin1Char('.')));
        // Upper-casing counts .txt and .TXT together, and a name without a dot counts as "NONE".
        extensions[dot < 0 ? QStringLiteral("NONE") : f.name.mid(dot).toUpper()] += 1;
    }
    const Table r3 = ReadTable(Out("r3.txt"));
    // The 13 bucket rows, in bucket order, followed by TOTAL; the separator line reads as a blank
    // cell, not as an empty line.
    ASSERT_EQ(r3.rows.size(), 13u + 1u); // the rows by id, then TOTAL (the separator is blank in text)
    for (size_t row = 0; row < 13; ++row)
        EXPECT_EQ(r3.rows[row].value(1).toLongLong(), buckets[row]) << r3.rows[row].value(0).toStdString();

    std::map<QString, int64_t> reported;
    for (const QStringList& row : ReadTable(Out("r15.txt")).rows)
        if (!row.value(0).startsWith(QStringLiteral("TOTAL")))
            reported[row.value(0)] = row.value(1).toLongLong();
    EXPECT_EQ(reported, extensions);

    // Without owners every file is owner 0, in one row.
    const Table r12 = ReadTable(Out("r12.txt"));
    ASSERT_GE(r12.rows.size(), 1u);
    EXPECT_EQ(r12.rows[0].value(0), QStringLiteral("Unknown"));
    EXPECT_EQ(r12.rows[0].value(1).toLongLong(), static_cast<int64_t>(files.size()));
}

TEST_F(ReportRun, SavedScanReadsBackInBothProgramsAndRestrictsToTheExactPath) {
    const QString qmf = Out("scan.qmf");
    // The first run scans, saves the scan with /e and writes reports from the scan itself; the
    // second reads the saved file.
    ProgramRun run = Qmreport({"/s", FTree, "/e", qmf, "/r17", Out("s17.txt"), "/o17", "T8", "/r1",
                               Out("s1.txt"), "/o1", "T8", "/r14", Out("s14.txt"), "/o14", "T8"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    run = Qmreport({"/i", qmf, "/r17", Out("i17.txt"), "/o17", "T8", "/r1", Out("i1.txt"), "/o1", "T8",
                    "/r14", Out("i14.txt"), "/o14", "T8"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The saved owners come back as the scan saw them.
    EXPECT_EQ(ReadTable(Out("i14.txt")).rows, ReadTable(Out("s14.txt")).rows);
    // The first owner row must be a real owner, not the unknown one.
    EXPECT_FALSE(ReadTable(Out("i14.txt")).rows.at(0).value(0).contains(QStringLiteral("UNKNOWN")));
    const std::vector<FoundFile> files = Find(FTree);
    EXPECT_EQ(PathsAndSizes(ReadTable(Out("i17.txt"))), PathsAndSizes(files));
    // The header counts the file records; the root record's own field is the fixed 100000.
    {
        QFile saved(qmf);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray header = saved.read(qm::qmf::kHeaderSize);
        int64_t count = 0;
        // The 8-byte count is copied in host byte order from its offset in the header.
        std::memcpy(&count, header.constData() + qm::qmf::kOffFileCount, sizeof count);
        EXPECT_EQ(count, static_cast<int64_t>(files.size()));
        EXPECT_EQ(header.mid(qm::qmf::kOffVersionCode, 4), QByteArray::fromHex("580c0000")); // 3160
    }
    // One row for the folder root holding every file, and an empty "Current Folder".
    const auto i1 = FolderRows(ReadTable(Out("i1.txt")));
    // Read back, the scan has one folder root named after the last folder of its path, "tree",
    // holding all files, so nothing sits at "Current Folder".
    EXPECT_EQ(i1.at(QStringLiteral("tree")).first, static_cast<int64_t>(files.size()));
    EXPECT_EQ(i1.at(QStringLiteral("Current Folder")).first, 0);

    // Restricted to the scanned folder, the report is the scan's own; a non-ASCII folder
    // below it restricts to its own files. Linux paths match byte for byte: in another case
    // the path names no folder of the scan.
    run = Qmreport({"/i", qmf, "/p", FTree, "/r1", Out("p1.txt"), "/o1", "T8"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(FolderRows(ReadTable(Out("p1.txt"))), FolderRows(ReadTable(Out("s1.txt"))));
    run = Qmreport(
        {"/i", qmf, "/p", FTree + QStringLiteral("\u00e9t\u00e9/"), "/r17", Out("p17.txt"), "/o17", "T8"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The non-ASCII folder holds 40 numbered files and its same.dat.
    EXPECT_EQ(ReadTable(Out("p17.txt")).rows.size(), 41u);
    run = Qmreport(
        {"/i", qmf, "/p", FTree + QStringLiteral("\u00c9T\u00c9/"), "/r17", Out("u17.txt"), "/o17", "T8"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The upper-case form of that folder matches nothing; the run still ends with code 0 and an
    // empty listing.
    EXPECT_TRUE(ReadTable(Out("u17.txt")).rows.empty());

    // The main program's loader reads the file: one folder root with every file.
    auto types = std::make_unique<qm::TTypeList>();
    auto owners = std::make_unique<qm::TOwnerList>();
    qm::TypeList = types.get();
    qm::OwnerList = owners.get();
    {
        qm::TFileRootItem* root =
            qm::TItem::Create<qm::TFileRootItem>(std::string_view("scan"), nullptr, qmf);
        EXPECT_EQ(root->LoadFromFile(qmf), qm::kLoadOK);
        // Totals are computed after loading, before the file count is read.
        root->RecomputeTotals();
        ASSERT_EQ(root->GetChildCount(), 1);
        EXPECT_EQ(root->GetChild(0)->GetFileCount(), static_cast<int64_t>(files.size()));
        // Frees the whole loaded tree.
        qm::FreeItem(root);
    }
    // And the main program's writer makes a file qmreport reads.
    const QString guiFile = Out("gui.qmf");
    {
        // The layout the main program saves: a root, a computer item, and a local drive whose name
        // is the scanned folder's path.
        auto* root = qm::TItem::Create<qm::TRootItem>(std::string_view("root"));
        auto* computer = qm::TItem::Create<qm::TComputerRootItem>(std::string_view("Computer"), root);
        root->AddChild(computer);
        const std::string tree = QFile::encodeName(FTree).toStdString();
        // The drive's name is the path without its final '/'.
        const std::string bare = tree.substr(0, tree.size() - 1);
        auto* drive = qm::TItem::Create<qm::TLocalDriveItem>(std::string_view(bare), computer, uint8_t{1});
        computer->AddChild(drive);
        ASSERT_TRUE(qm::ScanFolder(tree, drive));
        // Marked for save, so SaveToFile writes this drive.
        drive->SetMarkedForSave(true);
        root->RecomputeTotals();
        ASSERT_TRUE(root->SaveToFile(guiFile));
        qm::FreeItem(root);
    }
    qm::OwnerList = nullptr;
    qm::TypeList = nullptr;
    run = Qmreport({"/i", guiFile, "/r17", Out("g17.txt"), "/o17", "T8"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // qmreport reads the main program's file back with every file at its path and size.
    EXPECT_EQ(PathsAndSizes(ReadTable(Out("g17.txt"))), PathsAndSizes(files));
}

TEST(ReportRunNames, NamesAndPathsAreTheirBytes) {
    QTemporaryDir dir;
    const std::string root = QFile::encodeName(dir.path()).toStdString() + "/tree/";
    // Two names that decode alike, a folder and one whose name differs only in case, and a
    // sibling whose name begins like it.
    const std::pair<std::string, int> folders[] = {
        {"a\xff", 10}, {"a\xfe", 20}, {"Docs", 30}, {"docs", 40}, {"docs2", 50}};
    ASSERT_EQ(::mkdir(root.c_str(), 0755), 0);
    // QTemporaryDir removes by decoded names, which miss "a\xff" and "a\xfe": remove by the bytes.
    const auto removeTree = qScopeGuard([&root] {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    });
    for (const auto& [name, size] : folders) {
        ASSERT_EQ(::mkdir((root + name).c_str(), 0755), 0);
        const int fd = ::open((root + name + "/f").c_str(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, std::string(size_t(size), 'x').data(), size_t(size)), size);
        ::close(fd);
    }
    const std::string out = QFile::encodeName(dir.path()).toStdString() + "/";
    const QString outFolder = dir.path();

    // Report 1 has one row per folder; the saved scan keeps the names.
    ProgramRun run =
        QmreportBytes({"/s", root, "/e", out + "scan.qmf", "/r1", out + "r1.txt", "/o1", "T8"}, outFolder);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    std::multiset<std::pair<QString, int64_t>> rows;
    for (const QStringList& row : ReadTable(dir.filePath("r1.txt")).rows)
        rows.insert({row.value(0), row.value(3).toLongLong()});
    // Both non-UTF-8 names decode to 'a' followed by U+FFFD, so they only differ in their sizes;
    // the total is 10 + 20 + 30 + 40 + 50 = 150.
    const std::multiset<std::pair<QString, int64_t>> expected = {{QStringLiteral("a\uFFFD"), 10},
                                                                 {QStringLiteral("a\uFFFD"), 20},
                                                                 {"Docs", 30},
                                                                 {"docs", 40},
                                                                 {"docs2", 50},
                                                                 {"Current Folder", 0},
                                                                 {"TOTAL", 150}};
    EXPECT_EQ(rows, expected);

    // A folder named with a byte that is not UTF-8 is scanned as given.
    run = QmreportBytes({"/s", root + "a\xfe", "/r17", out + "s17.txt", "/o17", "T8"}, outFolder);
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(PathsAndSizes(ReadTable(dir.filePath("s17.txt"))),
              (std::multiset<std::pair<QString, int64_t>>{
                  {QFile::decodeName(QByteArray::fromStdString(root)) + QStringLiteral("a\uFFFD/f"), 20}}));

    // The restriction is one folder, byte for byte: not its sibling that differs in case, not
    // the one whose name begins like it, not the one whose name decodes alike.
    const std::pair<std::string, int64_t> restrictions[] = {{"docs", 40}, {"Docs", 30}, {"a\xff", 10}};
    // Each restriction lists exactly one file, and its size shows which folder matched.
    for (const auto& [folder, size] : restrictions) {
        run = QmreportBytes(
            {"/i", out + "scan.qmf", "/p", root + folder, "/r17", out + "p17.txt", "/o17", "T8"}, outFolder);
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        const Table listed = ReadTable(dir.filePath("p17.txt"));
        ASSERT_EQ(listed.rows.size(), 1u) << folder;
        EXPECT_EQ(listed.rows[0].value(listed.Column(QStringLiteral("Size (B)"))).toLongLong(), size)
            << folder;
    }
}

// A report named in bytes that are not UTF-8 is written under exactly those bytes, in every
// format, as the saved scan of /e is.
TEST(ReportRunNames, ReportFilesKeepTheBytesOfTheirNames) {
    QTemporaryDir dir;
    const std::string tree = QFile::encodeName(dir.path()).toStdString() + "/tree";
    ASSERT_EQ(::mkdir(tree.c_str(), 0755), 0);
    // One empty file, so every report has something to list.
    const int fd = ::open((tree + "/f").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const struct {
        const char* format;
        const char* extension;
    } formats[] = {{"C", ".csv"}, {"T8", ".txt"}, {"D", ".xml"}, {"W", ".htm"}, {"X", ".xls"}, {"L", ".wk1"}};
    for (const auto& [format, extension] : formats) {
        SCOPED_TRACE(format);
        const std::string out = QFile::encodeName(dir.path()).toStdString() + "/out-" + format + "/";
        ASSERT_EQ(::mkdir(out.c_str(), 0755), 0);
        // QTemporaryDir removes by decoded names, which miss these: remove by the bytes.
        const auto removeOut = qScopeGuard([&out] {
            std::error_code ignored;
            std::filesystem::remove_all(out, ignored);
        });
        // The report name carries two bytes that are not UTF-8 before its extension.
        const std::string name = std::string("r\xff\xfe") + extension;
        const ProgramRun run = QmreportBytes({"/s", tree, "/r1", out + name, "/o1", format}, dir.path());
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        std::vector<std::string> written;
        // The folder is listed by raw names: exactly one entry must equal the requested bytes, so
        // the report was not re-encoded and nothing else remains beside it.
        for (const auto& entry : std::filesystem::directory_iterator(out))
            written.push_back(entry.path().filename().native());
        EXPECT_EQ(written, std::vector<std::string>{name});
    }
}

TEST(ReportRunNames, AWindowsScanRestrictsInAnyCaseWithEitherSeparator) {
    QTemporaryDir dir;
    const QString qmf = dir.filePath(QStringLiteral("windows.qmf"));
    auto types = std::make_unique<qm::TTypeList>();
    auto owners = std::make_unique<qm::TOwnerList>();
    // The writer uses the global type and owner lists; they are cleared again after saving.
    qm::TypeList = types.get();
    qm::OwnerList = owners.get();
    {
        // Drive C: holding Docs\Old with one file and Docs2 with another.
        auto* root = qm::TItem::Create<qm::TRootItem>(std::string_view("root"));
        auto* computer = qm::TItem::Create<qm::TComputerRootItem>(std::string_view("Computer"), root);
        root->AddChild(computer);
        auto* drive = qm::TItem::Create<qm::TLocalDriveItem>(std::string_view("C:"), computer, uint8_t{1});
        // The drive gets its letter, so it is saved as drive C.
        drive->SetLetter(u'C');
        computer->AddChild(drive);
        // Each folder is marked complete as it is added.
        auto addFolder = [](qm::TFolderItem* parent, std::string_view name) {
            auto* folder = qm::TItem::Create<qm::TFileFolderItem>(name, parent);
            parent->AddChild(folder);
            folder->SetComplete(true);
            return folder;
        };
        qm::TFolderItem* docs = addFolder(drive, "Docs");
        qm::TFolderItem* old = addFolder(docs, "Old");
        old->AddChild(qm::NewFileItem(old, "a.txt", 10, false, 0));
        qm::TFolderItem* docs2 = addFolder(drive, "Docs2");
        docs2->AddChild(qm::NewFileItem(docs2, "b.txt", 20, false, 0));
        drive->SetComplete(true);
        drive->SetMarkedForSave(true);
        root->RecomputeTotals();
        ASSERT_TRUE(root->SaveToFile(qmf));
        qm::FreeItem(root);
    }
    qm::OwnerList = nullptr;
    qm::TypeList = nullptr;
    // Lower case, upper case with a trailing backslash, and the deeper folder in its own case:
    // each must list only a.txt, so Docs2, whose name begins like Docs, is not matched.
    for (const char* restriction : {"c:\\docs", "C:\\DOCS\\", "c:\\Docs\\old"}) {
        const ProgramRun run =
            Qmreport({"/i", qmf, "/p", restriction, "/r17", dir.filePath("p17.txt"), "/o17", "T8"});
        ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
        const Table listed = ReadTable(dir.filePath("p17.txt"));
        ASSERT_EQ(listed.rows.size(), 1u) << restriction;
        EXPECT_EQ(listed.rows[0].value(listed.Column(QStringLiteral("Name"))), QStringLiteral("a.txt"));
    }
}

TEST_F(ReportRun, ATamperedSavedScanIsRefusedAndWritesNoReport) {
    const QString qmf = Out("scan.qmf");
    // The saved scan made here is known good before one byte of its records is changed.
    ASSERT_EQ(Qmreport({"/s", FTree, "/e", qmf, "/r1", Out("s1.txt"), "/o1", "T8"}).exitCode, 0);
    QFile file(qmf);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The byte ten past the header is XORed with 0x5a, which always changes it.
    file.seek(qm::qmf::kHeaderSize + 10);
    char byte = 0;
    file.getChar(&byte);
    file.seek(qm::qmf::kHeaderSize + 10);
    file.putChar(static_cast<char>(byte ^ 0x5a));
    file.close();
    const ProgramRun run = Qmreport({"/i", qmf, "/r1", Out("t1.txt"), "/o1", "T8"});
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.output.contains("This file is corrupted")) << run.output.toStdString();
    // A refused saved scan writes no report at all.
    EXPECT_FALSE(QFile::exists(Out("t1.txt")));
}

TEST_F(ReportRun, AnUnwritableSavedScanStillGivesTheFullReportsAndCode5) {
    // The folder "missing" does not exist, so the saved scan cannot be created.
    const QString target = FDir.filePath(QStringLiteral("missing/scan.qmf"));
    const ProgramRun run = Qmreport(
        {"/s", FTree, "/e", target, "/r17", Out("r17.txt"), "/o17", "T8", "/r2", Out("r2.txt"), "/o2", "T8"});
    // Code 5 even though both reports were written.
    EXPECT_EQ(run.exitCode, 5);
    // The line after the fatal error gives the system's reason.
    const QByteArray fatal =
        " - Fatal Error 1: Unable to create destination file \"" + target.toUtf8() + "\".\n";
    const qsizetype at = run.output.indexOf(fatal);
    ASSERT_GE(at, 0) << run.output.toStdString();
    // The line right after the fatal error must carry the system's reason, here the text for
    // ENOENT.
    const QByteArray next = run.output.mid(at + fatal.size()).split('\n').first();
    EXPECT_TRUE(next.contains(" - Error message: ") && next.contains(std::strerror(ENOENT)))
        << run.output.toStdString();
    // The report still lists every file the scan found.
    EXPECT_EQ(PathsAndSizes(ReadTable(Out("r17.txt"))), PathsAndSizes(Find(FTree)));
}

TEST_F(ReportRun, ASavedScanThatFailsWhileWritingIsRemovedAndTheReportsStillComeFromTheFullScan) {
    const QString qmf = Out("full.qmf");
    const ProgramRun run = Qmreport(
        {"/s", FTree, "/e", qmf, "/r1", Out("r1.txt"), "/o1", "T8", "/r3", Out("r3.txt"), "/o3", "T8"}, 1500);
    EXPECT_EQ(run.exitCode, 5);
    EXPECT_TRUE(run.output.contains("was not created")) << run.output.toStdString();
    // The partial saved scan is removed.
    EXPECT_FALSE(QFile::exists(qmf));
    // No leftover file with qmf in its name remains, hidden files included.
    EXPECT_TRUE(
        QDir(FOut)
            .entryList({QStringLiteral("*.qmf*"), QStringLiteral(".*qmf*")}, QDir::Files | QDir::Hidden)
            .isEmpty());
    // Report 1 still comes from the full scan.
    EXPECT_EQ(FolderRows(ReadTable(Out("r1.txt"))), ExpectedFolderRows(FTree, Find(FTree)));
}

TEST_F(ReportRun, AReportThatCannotBeCreatedIsReportedAndTheNextIsStillWritten) {
    const ProgramRun run = Qmreport({"/s", FTree, "/r1", FDir.filePath(QStringLiteral("missing/r1.txt")),
                                     "/o1", "T8", "/r3", Out("r3.txt"), "/o3", "T8"});
    EXPECT_EQ(run.exitCode, 5);
    // The report is cancelled because its folder does not exist.
    EXPECT_TRUE(run.output.contains("Report 1 cancelled: Unable to create file")) << run.output.toStdString();
    // The folder that is missing and the system's reason follow.
    EXPECT_TRUE(run.output.contains("Error: cannot create a file in the folder \"" +
                                    QFile::encodeName(FDir.filePath(QStringLiteral("missing"))) +
                                    "\": " + std::strerror(ENOENT)))
        << run.output.toStdString();
    // Report 3 is still written after report 1 failed.
    EXPECT_TRUE(run.output.contains("Report 3 successfully saved in file")) << run.output.toStdString();
    // 13 bucket rows and TOTAL.
    EXPECT_EQ(ReadTable(Out("r3.txt")).rows.size(), 14u);
}

TEST_F(ReportRun, AReportThatFailsWhileBeingWrittenExits5WithTheSystemsReason) {
    // The file-size limit stops the writes part-way, as a full disk does.
    const std::pair<const char*, const char*> formats[] = {
        {"C", "r17.csv"}, {"L", "r17.wk1"}, {"T8", "r17.txt"}};
    for (const auto& [format, name] : formats) {
        // 4096 bytes is less than a listing of 246 files needs, so the write fails part-way.
        const ProgramRun run = Qmreport({"/s", FTree, "/r17", Out(name), "/o17", format}, 4096);
        EXPECT_EQ(run.exitCode, 5) << format;
        EXPECT_TRUE(run.output.contains("Report 17 cancelled: A file error has occurred."))
            << run.output.toStdString();
        // The output gives the system's text for EFBIG, the error writes past the limit return.
        EXPECT_TRUE(run.output.contains(std::strerror(EFBIG))) << run.output.toStdString();
        // The cut report file is removed.
        EXPECT_FALSE(QFile::exists(Out(name))) << format;
    }
}

TEST(ReportRunSheets, ASheetCutAtItsLastRowSaysSoAndExits5) {
    QTemporaryDir dir;
    const QString tree = dir.filePath(QStringLiteral("many")) + QLatin1Char('/');
    ASSERT_TRUE(QDir().mkpath(tree));
    // Enough empty files to fill each format's last sheet row.
    constexpr int kFiles = 65600;
    for (int i = 0; i < kFiles; ++i) {
        const int fd =
            ::open(QFile::encodeName(tree + QString::number(i)).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    // Without titles and headers the data rows take the rows above the format's last one.
    struct Case {
        const char* format;
        const char* name;
        int leftOut;
    };
    // 65600 - 65534 = 66 rows left out of the XIE sheet, and 65600 - 32767 = 32833 of the LIE
    // sheet.
    const Case cases[] = {{"XIE", "r17.xls", kFiles - 65534}, {"LIE", "r17.wk1", kFiles - 32767}};
    for (const Case& c : cases) {
        const ProgramRun run = Qmreport({"/s", tree, "/r17", dir.filePath(c.name), "/o17", c.format});
        EXPECT_EQ(run.exitCode, 5) << c.format;
        EXPECT_TRUE(run.output.contains(
            QStringLiteral("The sheet is full: the last %1 rows were left out.").arg(c.leftOut).toUtf8()))
            << run.output.toStdString();
        // A cut sheet does not count as successfully saved.
        EXPECT_FALSE(run.output.contains("successfully saved")) << run.output.toStdString();
        // The cut sheet is kept.
        EXPECT_TRUE(QFile::exists(dir.filePath(c.name))) << c.format;
    }
}

TEST_F(ReportRun, TopListAndListingAloneFreeEveryItemOnce) {
    // Under the sanitizer build this run checks that items pushed out of the top-100 list,
    // listed items and top-only items are each freed exactly once.
    const ProgramRun run =
        Qmreport({"/s", FTree, "/r2", Out("r2.txt"), "/o2", "T8", "/r18", Out("r18.txt"), "/o18", "T8"});
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    // The top list holds 100 of the 246 files.
    EXPECT_EQ(ReadTable(Out("r2.txt")).rows.size(), 100u);
}

TEST_F(ReportRun, EveryFormatOpensInItsReaderWithTheFooter) {
    struct Format {
        const char* code;
        const char* file;
    };
    const Format formats[] = {{"X", "r.xls"}, {"XU", "ru.xls"}, {"L", "rl.wk1"}, {"D", "r.xml"},
                              {"W", "r.htm"}, {"C", "r.csv"},   {"F8", "r.txt"}};
    for (const Format& format : formats) {
        const ProgramRun run =
            Qmreport({"/s", FTree + QStringLiteral("b/"), "/r1", Out(format.file), "/o1", format.code});
        ASSERT_EQ(run.exitCode, 0) << format.code << run.output.toStdString();
    }
    QProcess xlrd;
    // For each .xls file, the script prints the first cell of the first sheet's last row.
    xlrd.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import os, sys, xlrd\nfor f in sys.argv[1:]:\n s = xlrd.open_workbook(f, "
                               "logfile=open(os.devnull, 'w')).sheet_by_index(0)\n "
                               "print(s.cell_value(s.nrows - 1, 0))"),
                Out("r.xls"), Out("ru.xls")});
    ASSERT_TRUE(xlrd.waitForFinished(qm::test::WaitLimitMs()));
    EXPECT_EQ(xlrd.exitCode(), 0) << xlrd.readAllStandardError().toStdString();
    // Both .xls files must end with the footer.
    EXPECT_EQ(QString::fromUtf8(xlrd.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')),
              QStringList({kFooter, kFooter}));
    // LibreOffice, when installed, opens the three spreadsheet files.
    if (QFileInfo::exists(QStringLiteral("/usr/bin/soffice"))) {
        QProcess office;
        // HOME points to the temporary folder, so the office converter keeps its profile there.
        office.setProcessEnvironment([this] {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("HOME"), FDir.path());
            return environment;
        }());
        office.start(QStringLiteral("/usr/bin/soffice"),
                     {QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                      QStringLiteral("--outdir"), Out(QStringLiteral("office")), Out(QStringLiteral("r.xls")),
                      Out(QStringLiteral("ru.xls")), Out(QStringLiteral("rl.wk1"))});
        ASSERT_TRUE(office.waitForFinished(qm::test::WaitLimitMs()));
        for (const char* name : {"r.csv", "ru.csv", "rl.csv"}) {
            QFile converted(Out(QStringLiteral("office/")) + QLatin1String(name));
            ASSERT_TRUE(converted.open(QIODevice::ReadOnly)) << name;
            // Each converted sheet must still hold the footer.
            EXPECT_TRUE(converted.readAll().contains("Generated by Quarrymapper Report Generator 4.12"))
                << name;
        }
    }
    QProcess xmllint;
    // xmllint with --noout only parses; exit code 0 means the XML report is well-formed.
    xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), Out("r.xml")});
    ASSERT_TRUE(xmllint.waitForFinished(qm::test::WaitLimitMs()));
    EXPECT_EQ(xmllint.exitCode(), 0);
    // The text-based reports must name the generator.
    for (const char* name : {"r.htm", "r.csv", "r.txt", "r.xml"}) {
        QFile file(Out(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("Quarrymapper Report Generator 4.12")) << name;
    }
}

// ---- values from the disk or a file that no real volume holds ----

// A saved scan whose root holds one folder root "/x" with the given file records.
QByteArray ScanOfFiles(const QByteArray& fileRecords, bool complete = true) {
    using namespace qm::qmf;
    qm::Bytes tree;
    tree.U8(kRecRoot | kOwner1).Str("Root").U64(1).U8(1).F64(0).F64(0).F64(0).U32(0).U8(0);
    tree.U8(kRecFolderRoot | kOwner1).Str("x").Str("/x").U32(1).U8(1).F64(0).F64(0).F64(0).U32(0).U8(0);
    tree.data += fileRecords;
    // With complete false the end markers are left out, so the records stop inside the folder.
    if (complete) tree.U8(kEndOfList).U8(kEndOfList);
    qm::QmfFile file;
    file.tree = tree.data;
    // The owner table is a single 32-bit zero.
    file.owners = qm::Bytes().U32(0).data;
    return file.Build();
}

// One file record in which all three date fields hold date; its other fields are fixed.
QByteArray FileRecord(const char* name, double date) {
    using namespace qm::qmf;
    return qm::Bytes()
        .U8(kRecFile | kSize1 | kOwner1)
        .Str(name)
        .U8(10)
        .F64(date)
        .F64(date)
        .F64(date)
        .U32(0x20)
        .U8(0)
        .data;
}

TEST(ReportBounds, SparseGiantsTotalAtTheLargestSizeAndTheirSavedScanReadsBack) {
    // tmpfs takes files of 2^63-1 bytes; most disk file systems refuse them.
    QTemporaryDir dir(QStringLiteral("/dev/shm/qm-sparse-XXXXXX"));
    if (!dir.isValid()) GTEST_SKIP() << "no /dev/shm";
    const QString tree = dir.filePath(QStringLiteral("tree"));
    ASSERT_TRUE(QDir().mkpath(tree));
    for (const char* name : {"/a", "/b"}) {
        const int fd =
            ::open(QFile::encodeName(tree + QLatin1String(name)).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        // ftruncate makes sparse files of 2^63-1 bytes each; a refusal skips the test.
        const bool made = ::ftruncate(fd, INT64_MAX) == 0;
        ::close(fd);
        if (!made) GTEST_SKIP() << "the file system refuses a file of 2^63-1 bytes";
    }
    // The largest value an int64 holds, as the reports print it.
    const QString largest = QString::number(INT64_MAX);
    const QString qmf = dir.filePath(QStringLiteral("giants.qmf"));
    const auto out = [&dir](const char* name) { return dir.filePath(QLatin1String(name)); };
    ProgramRun run = Qmreport({"/s", tree, "/e", qmf, "/r1", out("s1.txt"), "/o1", "T8", "/r18",
                               out("s18.txt"), "/o18", "T8", "/r3", out("s3.txt"), "/o3", "T8"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const Table scanned = ReadTable(out("s1.txt"));
    ASSERT_FALSE(scanned.rows.empty());
    EXPECT_EQ(scanned.rows.back().value(0), QStringLiteral("TOTAL"));
    // Two files of 2^63-1 bytes sum past the int64 range, and the TOTAL row shows the largest
    // value instead.
    EXPECT_EQ(scanned.rows.back().value(3), largest);
    // The last row of the size report holds the same largest value.
    EXPECT_EQ(ReadTable(out("s3.txt")).rows.back().value(3), largest);
    // The saved scan holds them at its bound, 2^62 each, and reads back.
    run = Qmreport({"/i", qmf, "/r1", out("i1.txt"), "/o1", "T8", "/r17", out("i17.txt"), "/o17", "T8"});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // 2 × 2^62 = 2^63 is also one past the largest value, so the read-back total shows the largest
    // value too.
    EXPECT_EQ(ReadTable(out("i1.txt")).rows.back().value(3), largest);
    const Table files = ReadTable(out("i17.txt"));
    ASSERT_EQ(files.rows.size(), 2u);
    for (const QStringList& row : files.rows)
        EXPECT_EQ(row.value(files.Column(QStringLiteral("Size (B)"))),
                  QString::number(qm::qmf::kMaxSavedSize));
}

TEST(ReportBounds, AbsurdDatesInASavedScanReadAsUnknown) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString qmf = dir.filePath(QStringLiteral("dates.qmf"));
    // Three dates far outside any real range and one ordinary date.
    qm::WriteBytes(QFile::encodeName(qmf).toStdString(),
                   ScanOfFiles(FileRecord("big", 1e12) + FileRecord("small", -1e12) +
                               FileRecord("huge", 1e300) + FileRecord("known", 45000.5)));
    QStringList arguments = {"/i", qmf, "/r17", dir.filePath(QStringLiteral("r17.txt")), "/o17", "T8"};
    // Every report that takes a date apart: ages, months, years, time of day.
    for (int report = 4; report <= 10; ++report)
        arguments << QStringLiteral("/r%1").arg(report) << dir.filePath(QStringLiteral("r%1.txt").arg(report))
                  << QStringLiteral("/o%1").arg(report) << QStringLiteral("T8");
    const ProgramRun run = Qmreport(arguments);
    // Code 0 shows the absurd dates did not stop any report.
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const Table files = ReadTable(dir.filePath(QStringLiteral("r17.txt")));
    const int name = files.Column(QStringLiteral("Name"));
    const int modified = files.Column(QStringLiteral("Modified"));
    ASSERT_EQ(files.rows.size(), 4u);
    // An unknown date is 0, which the modified column shows as its day.
    for (const QStringList& row : files.rows)
        EXPECT_EQ(row.value(modified) == QStringLiteral("30 Dec 1899"),
                  row.value(name) != QStringLiteral("known"))
            << row.join('|').toStdString();
}

TEST(ReportBounds, ASavedScanThatEndsEarlyIsCorruptedAndFreesWhatItRead) {
    // Sealed with a right checksum, so only the records show that it ends inside a folder.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString qmf = dir.filePath(QStringLiteral("short.qmf"));
    // complete is false, so the records end inside the folder.
    qm::WriteBytes(QFile::encodeName(qmf).toStdString(), ScanOfFiles(FileRecord("f", 45000), false));
    const ProgramRun run =
        Qmreport({"/i", qmf, "/r18", dir.filePath(QStringLiteral("r18.txt")), "/o18", "T8"});
    // The sanitizer build's leak check ends a leaking run with a crash, not with code 4.
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_TRUE(run.output.contains("This file is corrupted")) << run.output.toStdString();
    // No report is written from a file that was refused.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("r18.txt"))));
}

} // namespace
