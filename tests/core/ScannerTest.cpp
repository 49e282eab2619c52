/*
 * Builds a scratch tree full of awkward entries and checks that exploring, refreshing and listing
 * it through TFolderItem produce the right totals, item classes, attributes and names.
 * CountWithFind and ExpectTotalsMatchSubtrees give independent totals to compare against.
 * FakeProgress is installed in the global ScanProgressForm to watch what the scanner reports and
 * to cancel it. Cases that need another user fork a child that drops to id 65534, so the test
 * process keeps its own identity. Other tests bound the depth and the descriptor count, and mount
 * file systems inside the tree to check they are never entered.
 */
#include "ItemTestSupport.h"
#include "ScannerTestSupport.h"
#include "ScopedMount.h"

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/IconManager.h"
#include "core/items/MimeTypeName.h"
#include "core/items/NameCollation.h"
#include "core/scanning/ProgressWindow.h"
#include "core/scanning/Scanner.h"
#include "core/scanning/UnreadableFolders.h"
#include "platform/DirectoryListing.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMimeDatabase>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>

namespace qm {
namespace {

namespace fs = std::filesystem;

// Makes a file of `size` bytes by extending it with ftruncate instead of writing, so on file
// systems that keep holes it takes almost no blocks; the tests rely on this for the sparse
// attribute.
void MakeSparse(const fs::path& path, off_t size) {
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
}

// The explicit byte count keeps every byte of the literal, including those that are not valid
// UTF-8, so the name holds exactly what is written to disk.
const std::string kBadFile("bad\xff\xfename", 9);
const std::string kBadDir("dir\xff", 4);

// The odd cases a real disk holds, in a fresh folder.
void BuildFixture(const fs::path& root) {
    // Each entry covers a case the scanner must handle: an empty file, hidden names, sparse sizes
    // on both sides of 2^32 (3000000000 below, 5000000000 above), names in and out of UTF-8,
    // symlinks to a file, to a folder and to nothing, a fifo, and a folder closed to other users.
    WriteFile(root / "empty.txt", 0);
    WriteFile(root / "small.bin", 1234);
    WriteFile(root / ".hidden", 10);
    MakeSparse(root / "sparse", 1 << 20);
    MakeSparse(root / "three-gb", 3000000000LL);
    MakeSparse(root / "five-gb", 5000000000LL);
    WriteFile(root / "na\xc3\xafve-\xc3\xbc.txt", 33);
    WriteFile(root / kBadFile, 7);
    fs::create_directories(root / kBadDir);
    WriteFile(root / kBadDir / "inside", 5);
    fs::create_directories(root / "sub" / "deeper");
    fs::create_directories(root / "sub" / "empty-dir");
    WriteFile(root / "sub" / "deeper" / "x", 100);
    fs::create_directories(root / ".hiddendir");
    WriteFile(root / ".hiddendir" / "h", 3);
    fs::create_symlink("small.bin", root / "link-file");
    fs::create_symlink("sub", root / "link-dir");
    fs::create_symlink("nowhere", root / "dangling");
    ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0644), 0);
    fs::create_directories(root / "locked" / "inner");
    WriteFile(root / "locked" / "inner" / "secret", 50);
    // Mode 0700 still lets the owner in, so the fixture's own user can scan "locked"; only the
    // tests that switch to another user find it unreadable.
    fs::permissions(root / "locked", fs::perms(0700));
}

// What find reports for the tree: files (anything not a folder), folders and bytes.
struct FindCounts {
    // Number of non-folder entries below the root, symlinks and the fifo included.
    int64_t files = 0;
    int64_t folders = 0;
    int64_t bytes = 0;
};

FindCounts CountWithFind(const std::string& root) {
    FindCounts counts;
    // -xdev keeps find on one file system and -mindepth 1 leaves the root out; find does not
    // follow links by default, so %s gives a link's own size and a sparse file's full length, one
    // number per line.
    const std::string files = "find '" + root + "' -xdev -mindepth 1 ! -type d -printf '%s\\n' 2>/dev/null";
    FILE* pipe = popen(files.c_str(), "r");
    long long size = 0;
    // The loop ends at end of output or at the first line that is not a number; with stderr
    // discarded, an unreadable folder simply adds nothing.
    while (fscanf(pipe, "%lld", &size) == 1) {
        ++counts.files;
        counts.bytes += size;
    }
    pclose(pipe);
    const std::string folders = "find '" + root + "' -xdev -mindepth 1 -type d -printf 'd\\n' 2>/dev/null";
    pipe = popen(folders.c_str(), "r");
    // Each line is "d\n", so eight bytes hold a whole line and each fgets call counts exactly one
    // folder.
    char line[8];
    while (fgets(line, sizeof line, pipe))
        ++counts.folders;
    pclose(pipe);
    return counts;
}

// Checks every folder's totals against a fresh sum over its subtree.
void ExpectTotalsMatchSubtrees(const TFolderItem* folder, FindCounts& sum) {
    // Sums from the children only, then compares with what the folder stored, so an error in any
    // folder's totals is reported at that folder's own path.
    FindCounts own;
    for (const TItem* child : folder->GetChildren()) {
        if (child->IsFolder()) {
            FindCounts inner;
            ExpectTotalsMatchSubtrees(static_cast<const TFolderItem*>(child), inner);
            own.files += inner.files;
            // The +1 counts the subfolder itself on top of the folders inside it: a folder holding
            // one empty subfolder gets a folder count of 1.
            own.folders += inner.folders + 1;
            own.bytes += inner.bytes;
        } else {
            ++own.files;
            own.bytes += child->GetSize();
        }
    }
    EXPECT_EQ(folder->GetFileCount(), own.files) << folder->GetFullPathUTF8();
    EXPECT_EQ(folder->GetFolderCount(), own.folders) << folder->GetFullPathUTF8();
    EXPECT_EQ(folder->GetSize(), own.bytes) << folder->GetFullPathUTF8();
    // Hands the subtree totals to the caller, which adds them into its own sums.
    sum = own;
}

class ScannerTest : public ::testing::Test {
  protected:
    void SetUp() override { BuildFixture(FScratch.Path()); }

    // Declared before FScratch so it outlives the scratch folder's teardown.
    ItemTables FTables;
    ScratchFolder FScratch;
};

TEST_F(ScannerTest, ExploredTreeMatchesFindAndEveryFolderMatchesItsSubtree) {
    RootPtr root = MakeRoot(FScratch.Path());
    ASSERT_TRUE(root->Explore());
    // find runs after the exploration on the same tree, so both see the same entries.
    const FindCounts expected = CountWithFind(FScratch.Path());
    EXPECT_EQ(root->GetFileCount(), expected.files);
    EXPECT_EQ(root->GetFolderCount(), expected.folders);
    EXPECT_EQ(root->GetSize(), expected.bytes);
    FindCounts sum;
    ExpectTotalsMatchSubtrees(root.get(), sum);
    EXPECT_TRUE(root->IsComplete());
    EXPECT_TRUE(root->IsListed());
    EXPECT_TRUE(root->IsSubLevelListed());
}

TEST_F(ScannerTest, EntriesGetTheirClassesAndAttributes) {
    RootPtr root = MakeRoot(FScratch.Path());
    ASSERT_TRUE(root->Explore());
    auto find = [&](std::string_view name) {
        TItem* item = root->FindChild(name);
        EXPECT_NE(item, nullptr) << name;
        return item;
    };
    TItem* five = find("five-gb");
    // 5000000000 does not fit in 32 bits, so the item must be of the ...8 class, while the
    // 3000000000-byte file fits the ...4 one.
    EXPECT_NE(dynamic_cast<TCompressedFileItem8*>(five), nullptr);
    EXPECT_EQ(five->GetSize(), 5000000000LL);
    EXPECT_TRUE(five->GetAttributes() & kAttrSparse);
    // The sparse file has no written data, so its allocated size stays below its length.
    EXPECT_LT(five->GetCompressedSize(), five->GetSize());
    EXPECT_NE(dynamic_cast<TCompressedFileItem4*>(find("three-gb")), nullptr);
    EXPECT_NE(dynamic_cast<TFileItem4*>(find("small.bin")), nullptr);
    EXPECT_EQ(find("small.bin")->GetAttributes() & kAttrSparse, 0u);
    EXPECT_TRUE(find(".hidden")->GetAttributes() & kAttrHidden);
    EXPECT_TRUE(find(".hiddendir")->GetAttributes() & kAttrHidden);
    // A fifo gets only the system attribute, with no directory or normal bit.
    EXPECT_EQ(find("fifo")->GetAttributes(), kAttrSystem);
    for (const char* link : {"link-file", "link-dir", "dangling"}) {
        TItem* item = find(link);
        EXPECT_TRUE(item->GetAttributes() & kAttrReparsePoint) << link;
        EXPECT_FALSE(item->IsFolder()) << link; // never followed
    }
    auto* sub = static_cast<TFolderItem*>(find("sub"));
    EXPECT_EQ(sub->GetAttributes(), kAttrDirectory);
    EXPECT_TRUE(sub->IsComplete());
    EXPECT_GT(sub->GetModified(), 40000);           // a date after 2009
    EXPECT_EQ(root->GetChild(0)->IsFolder(), true); // folders sorted first
    EXPECT_EQ(find("small.bin")->GetTypeExtension(), QStringLiteral(".bin"));
    EXPECT_EQ(find("empty.txt")->GetOwnerIndex(), 0); // owner reading is off
}

// Icons from the disk, with the type name the MIME database gives for what a path leads to,
// following links as a real icon lookup does.
class DiskIcons : public IIconProvider {
  public:
    // Returns fixed icon indices; only the type name comes from the MIME database, which follows
    // links, so a link would be named after its target if the scanner took the name from here.
    int PathIcon(const QString& path, bool, QString* typeName) override {
        if (typeName) *typeName = QMimeDatabase().mimeTypeForFile(QFileInfo(path)).comment();
        return 7;
    }
    int ExtensionIcon(const QString&, QString*) override { return -1; }
    int DefaultFolderIcon(bool open) override { return open ? 2 : 1; }
    int DefaultDriveIcon() override { return 3; }
};

// A link is a link whatever it points at, and a folder is "Folder", whether or not icons
// come from the disk.
TEST_F(ScannerTest, LinksAndFoldersAreNamedAlikeWithAndWithoutIconsFromTheDisk) {
    const QString link = LinkTypeName();
    ASSERT_FALSE(link.isEmpty());
    DiskIcons icons;
    // TypeList is a global; each round uses a fresh list so names cached in the first round cannot
    // answer for the second, and the saved list is put back at the end.
    TTypeList* const savedTypes = TypeList;
    for (IIconProvider* provider :
         {static_cast<IIconProvider*>(nullptr), static_cast<IIconProvider*>(&icons)}) {
        TTypeList types;
        TypeList = &types;
        IconManager->SetProvider(provider);
        // Asking for real icons for every kind of drive makes the provider's PathIcon the source
        // of type names in the round that has a provider.
        IconManager->UseLocalRealIcon = IconManager->UseRemovableRealIcon = IconManager->UseNetworkRealIcon =
            true;
        RootPtr root = MakeRoot(FScratch.Path());
        ASSERT_TRUE(root->Explore());
        const struct {
            const char* name;
            QString type;
        } rows[] = {{"link-file", link}, {"link-dir", link}, {"dangling", link}, {"sub", "Folder"}};
        for (const auto& row : rows) {
            TItem* item = root->FindChild(std::string_view(row.name));
            ASSERT_NE(item, nullptr) << row.name;
            item->UpdateIcon();
            // Only the three links must say they are links; "sub" must not.
            EXPECT_TRUE(item->IsLink() == (row.type == link)) << row.name;
            EXPECT_EQ(item->GetTypeName(), row.type)
                << row.name << (provider ? " with" : " without") << " icons";
        }
        TItem* file = root->FindChild(std::string_view("small.bin"));
        file->UpdateIcon();
        // A plain file must not be given the link name in either round.
        EXPECT_NE(file->GetTypeName(), link);
        IconManager->SetProvider(nullptr);
    }
    TypeList = savedTypes;
    // Undoes the provider and real-icon changes so later tests see the default icons.
    IconManager->LoadDefaultIcons();
}

TEST_F(ScannerTest, NamesThatAreNotUtf8ReachTheDiskUnchanged) {
    RootPtr root = MakeRoot(FScratch.Path());
    ASSERT_TRUE(root->Explore());
    TItem* file = root->FindChild(std::string_view(kBadFile));
    ASSERT_NE(file, nullptr);
    struct stat info {};
    // lstat on the item's full path must reach the file, so the path keeps the raw bytes rather
    // than a converted name.
    EXPECT_EQ(lstat(file->GetFullPathUTF8().c_str(), &info), 0);
    EXPECT_EQ(info.st_size, 7);
    auto* folder = static_cast<TFolderItem*>(root->FindChild(std::string_view(kBadDir)));
    ASSERT_NE(folder, nullptr);
    ASSERT_EQ(folder->GetChildCount(), 1);
    EXPECT_EQ(lstat(folder->GetChild(0)->GetFullPathUTF8().c_str(), &info), 0);
    // The displayed name replaces the bytes it cannot decode with U+FFFD, while the path used on
    // disk stays exact.
    EXPECT_TRUE(folder->GetName().contains(QChar(0xFFFD)));
    // A valid UTF-8 name is found through a QString as well as through raw bytes.
    EXPECT_NE(root->FindChild(QString::fromUtf8("na\xc3\xafve-\xc3\xbc.txt")), nullptr);
}

// Counts what the scanner reports and cancels after a number of files.
class FakeProgress : public IScanProgress {
  public:
    // A negative cancelAfter never cancels; otherwise IsCancelled turns true once that many files
    // have been reported.
    explicit FakeProgress(int cancelAfter) : FCancelAfter(cancelAfter) {}
    void AddFile(int64_t size) override {
        ++Files;
        Bytes += size;
    }
    // A kept folder is reported in one call: its files, its subfolders plus itself, and its bytes.
    void AddKept(int64_t files, int64_t folders, int64_t size) override {
        Files += files;
        Folders += folders + 1;
        Bytes += size;
    }
    void AddUnreadableFolder() override { ++Unreadable; }
    // Each folder the scanner enters is counted here, the scanned folder included.
    void SetCurrentFolder(const QString&) override { ++Folders; }
    void SetCaptionPath(const QString& path) override { Caption = path; }
    void ProcessEvents() override { ++Pumps; }
    bool IsCancelled() const override { return FCancelAfter >= 0 && Files >= FCancelAfter; }

    int64_t Files = 0;
    int64_t Folders = 0;
    int64_t Bytes = 0;
    int Unreadable = 0;
    int Pumps = 0;
    QString Caption;

  private:
    int FCancelAfter;
};

TEST_F(ScannerTest, ProgressHearsEveryFileAndFolder) {
    RootPtr root = MakeRoot(FScratch.Path());
    FakeProgress progress(-1);
    ScanProgressForm = &progress;
    const bool finished = root->Explore();
    ScanProgressForm = nullptr;
    EXPECT_TRUE(finished);
    EXPECT_EQ(progress.Files, root->GetFileCount());
    // The fixture holds eight folders below the root that are entered without links.
    EXPECT_GE(progress.Folders, 8); // root and each folder entered
    EXPECT_GE(progress.Pumps, progress.Folders);
    EXPECT_EQ(progress.Caption, root->GetFullPath());
}

// A refresh keeps the subfolders it knew without reading them again, yet the window it runs
// in shows the totals of the whole refreshed folder, not only of what was new.
TEST_F(ScannerTest, RefreshReportsTheWholeFolderToTheWindow) {
    RootPtr root = MakeRoot(FScratch.Path());
    ASSERT_TRUE(root->Explore());
    WriteFile(fs::path(FScratch.Path()) / "sub" / "new.txt", 9);
    WriteFile(fs::path(FScratch.Path()) / "new-at-top.txt", 4);
    auto* sub = static_cast<TFolderItem*>(root->FindChild(std::string_view("sub")));
    ASSERT_NE(sub, nullptr);
    // "sub" is refreshed first, then the root, whose refresh keeps "sub" as already read; the
    // window must still hear the whole root.
    for (TFolderItem* folder : {sub, static_cast<TFolderItem*>(root.get())}) {
        FakeProgress progress(-1);
        ScanProgressForm = &progress;
        const bool finished = folder->Refresh();
        ScanProgressForm = nullptr;
        ASSERT_TRUE(finished);
        const QString name = folder->GetFullPath();
        // Files and bytes reported must equal the folder's totals, kept subfolders included.
        EXPECT_EQ(progress.Files, folder->GetFileCount()) << name.toStdString();
        EXPECT_EQ(progress.Folders - 1, folder->GetFolderCount()) << name.toStdString(); // not itself
        EXPECT_EQ(progress.Bytes, folder->GetSize()) << name.toStdString();
    }
}

// Sorting a folder of many files takes long enough that the window must answer meanwhile:
// events are let run between the steps of the sort, and each time the folder holds every one
// of its children. A subfolder and names of mixed case check the final order.
TEST(ScannerLargeFolder, SortingAFolderOfManyFilesLetsEventsRun) {
    ItemTables tables;
    ScratchFolder scratch;
    // Twenty thousand entries make the sort long enough for several event pumps while it runs.
    constexpr int kFiles = 20000;
    const fs::path dir = scratch.Path();
    fs::create_directories(dir / "zsub");
    for (int i = 0; i < kFiles; ++i) {
        // 7919 shares no factor with 20000, so i*7919 mod 20000 visits every number once in a
        // scrambled order; i=1 gives "file-7919" and i=3 gives "File-3757". Each number appears
        // once, so no two names differ only in case.
        const std::string name = (i % 3 ? "file-" : "File-") + std::to_string((i * 7919) % kFiles);
        WriteFile(dir / name, 0);
    }

    struct WholeListProgress : FakeProgress {
        WholeListProgress() : FakeProgress(-1) {}
        void ProcessEvents() override {
            FakeProgress::ProcessEvents();
            // Pumps before every file has been reported belong to the listing, not the sort, and
            // are not checked.
            if (Files < kFiles || !Folder) return;
            ++PumpsWithAllFiles;
            const auto& children = Folder->GetChildren();
            const std::set<const TItem*> distinct(children.begin(), children.end());
            // Every pump during the sort must see all kFiles files plus "zsub", each once and none
            // null; otherwise the list is counted as broken.
            if (Folder->GetChildCount() != kFiles + 1 || distinct.size() != static_cast<size_t>(kFiles + 1) ||
                distinct.count(nullptr) > 0)
                ++BrokenLists;
        }
        const TFolderItem* Folder = nullptr;
        int PumpsWithAllFiles = 0;
        int BrokenLists = 0;
    } progress;

    RootPtr root = MakeRoot(scratch.Path());
    progress.Folder = root.get();
    ScanProgressForm = &progress;
    const bool finished = root->Explore();
    ScanProgressForm = nullptr;
    ASSERT_TRUE(finished);
    // At least five pumps must fall in the sort phase.
    EXPECT_GE(progress.PumpsWithAllFiles, 5);
    EXPECT_EQ(progress.BrokenLists, 0);
    ASSERT_EQ(root->GetChildCount(), kFiles + 1);
    // "zsub" would sort last by name; it comes first because folders precede files.
    EXPECT_EQ(root->GetChild(0)->GetNameUTF8(), "zsub");
    const auto& children = root->GetChildren();
    // The files after the folder are in case-insensitive name order.
    EXPECT_TRUE(std::is_sorted(children.begin() + 1, children.end(), [](const TItem* a, const TItem* b) {
        return CompareNamesNoCase(a->GetNameUTF8(), b->GetNameUTF8()) < 0;
    }));
}

TEST_F(ScannerTest, CancelLeavesTheFolderEmptyAndNotComplete) {
    RootPtr root = MakeRoot(FScratch.Path());
    // Cancels once three files have been reported, well before the fixture is done.
    FakeProgress progress(3);
    ScanProgressForm = &progress;
    const bool finished = root->Explore();
    ScanProgressForm = nullptr;
    EXPECT_FALSE(finished);
    // A cancelled exploration drops what it had read: no children, not listed, not complete, and
    // zero totals.
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_FALSE(root->IsComplete());
    EXPECT_FALSE(root->IsListed());
    EXPECT_EQ(root->GetFileCount(), 0);
    EXPECT_EQ(root->GetSize(), 0);
}

TEST_F(ScannerTest, RefreshKeepsSubfoldersAddsRemovesAndReplaces) {
    const fs::path dir = FScratch.Path();
    // Starts as a file so the refresh must replace it with a folder of the same name.
    WriteFile(dir / "becomes-folder", 9);
    RootPtr root = MakeRoot(FScratch.Path());
    ASSERT_TRUE(root->Explore());
    TItem* sub = root->FindChild(std::string_view("sub"));
    const int64_t subFiles = sub->GetFileCount();

    // Written inside a kept subfolder; the refresh must not reread "sub", so its file count stays
    // as before.
    WriteFile(dir / "sub" / "not-rescanned", 1);
    WriteFile(dir / "new.txt", 11);
    // The two names differ only in case and are distinct files on a case-sensitive disk; the size
    // check at A.txt shows the refresh did not merge them.
    WriteFile(dir / "a.txt", 1);
    WriteFile(dir / "A.txt", 2);
    fs::remove(dir / "small.bin");
    fs::remove(dir / "becomes-folder");
    fs::create_directories(dir / "becomes-folder" / "inner");
    WriteFile(dir / "becomes-folder" / "inner" / "f", 40);

    ASSERT_TRUE(root->Refresh());
    // The same pointer shows the subfolder item was kept, not rebuilt.
    EXPECT_EQ(root->FindChild(std::string_view("sub")), sub);
    EXPECT_EQ(sub->GetFileCount(), subFiles);
    EXPECT_NE(root->FindChild(std::string_view("new.txt")), nullptr);
    EXPECT_EQ(root->FindChild(std::string_view("small.bin")), nullptr);
    ASSERT_NE(root->FindChild(std::string_view("a.txt")), nullptr);
    ASSERT_NE(root->FindChild(std::string_view("A.txt")), nullptr);
    EXPECT_EQ(root->FindChild(std::string_view("A.txt"))->GetSize(), 2);
    auto* replaced = root->FindChild(std::string_view("becomes-folder"));
    ASSERT_TRUE(replaced && replaced->IsFolder());
    EXPECT_EQ(replaced->GetFileCount(), 1);
    EXPECT_EQ(replaced->GetSize(), 40);
    // A folder that appears in a refresh is read in full, so its one file of 40 bytes is counted
    // and it is complete.
    EXPECT_TRUE(static_cast<TFolderItem*>(replaced)->IsComplete());
    FindCounts sum;
    ExpectTotalsMatchSubtrees(root.get(), sum);
    // A second refresh changes nothing.
    const int64_t files = root->GetFileCount();
    ASSERT_TRUE(root->Refresh());
    EXPECT_EQ(root->GetFileCount(), files);
    ASSERT_NE(root->FindChild(std::string_view("a.txt")), nullptr);
    ASSERT_NE(root->FindChild(std::string_view("A.txt")), nullptr);
}

TEST_F(ScannerTest, ListingALevelShowsFoldersOnly) {
    RootPtr root = MakeRoot(FScratch.Path());
    // With these arguments the root and its subfolders are listed but no files are read, so the
    // root is listed and sub-level listed yet not complete.
    root->ListLevel(false, true);
    EXPECT_TRUE(root->IsListed());
    EXPECT_TRUE(root->IsSubLevelListed());
    EXPECT_FALSE(root->IsComplete());
    for (const TItem* child : root->GetChildren())
        EXPECT_TRUE(child->IsFolder());
    auto* sub = static_cast<TFolderItem*>(root->FindChild(std::string_view("sub")));
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->IsListed());
    EXPECT_EQ(sub->GetChildCount(), 2); // deeper, empty-dir
    EXPECT_EQ(root->GetFileCount(), 0);
    // Listing alone adds nothing to the totals: files and folders stay at zero.
    EXPECT_EQ(root->GetFolderCount(), 0); // merely listed, empty folders do not count
}

TEST_F(ScannerTest, UnreadableFolderIsEmptyCompleteAndCounted) {
    // Changing to another user needs root; without it the test is skipped.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    // The identity change happens in a forked child so the test process stays root; each failed
    // check exits with its own code, and _exit skips the parent's exit handlers.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Groups are cleared and the group set before the user, since after setuid the child could
        // no longer change them.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        RootPtr root = MakeRoot(FScratch.Path());
        if (!root->Explore()) _exit(3);
        auto* locked = dynamic_cast<TFolderItem*>(root->FindChild(std::string_view("locked")));
        if (!locked) _exit(4);
        // An unreadable folder is shown complete and empty rather than left unfinished.
        if (locked->GetChildCount() != 0 || !locked->IsComplete()) _exit(5);
        // find, run as the same user, cannot enter "locked" either, so the counts must agree.
        const FindCounts expected = CountWithFind(FScratch.Path()); // find cannot enter it either
        if (root->GetFolderCount() != expected.folders || root->GetFileCount() != expected.files) _exit(6);
        _exit(0);
    }
    const int status = qm::test::WaitForChildOrKill(pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Runs `body` as nobody in a forked child and returns what it reports (empty: all went well).
std::string RunAsNobody(const std::function<std::string()>& body) {
    // The pipe carries the child's report back; the child writes only when something failed, so an
    // empty report means success.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const bool dropped = setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
        const std::string report = dropped ? body() : "could not become nobody";
        // A failed write exits with 3, which the parent reports as an unfinished child.
        if (!report.empty() && write(fds[1], report.data(), report.size()) < 0) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    std::string report = qm::test::ReadFromChild(fds[0], pid);
    close(fds[0]);
    const int status = qm::test::WaitForChildOrKill(pid);
    // A crash or a nonzero exit is appended so the caller sees it even if the report was empty.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " [the child did not finish]";
    return report;
}

// A folder the scan cannot list keeps the system's reason, is counted in the window, and loses
// the mark once an exploration or a refresh of it reads it again.
TEST_F(ScannerTest, UnreadableFolderIsMarkedUntilItIsReadAgain) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to drop to another user";
    const fs::path own = fs::path(FScratch.Path()) / "own";
    fs::create_directories(own);
    WriteFile(own / "mine", 10);
    // Owned by nobody, so the child can read it at first and can chmod it later.
    ASSERT_EQ(chown(own.c_str(), 65534, 65534), 0);
    const std::string report = RunAsNobody([&]() -> std::string {
        std::string failures;
        const auto expect = [&](bool ok, const std::string& what) {
            if (!ok) failures += what + "; ";
        };
        RootPtr root = MakeRoot(FScratch.Path());
        FakeProgress progress(-1);
        ScanProgressForm = &progress;
        expect(root->Explore(), "explore finished");
        ScanProgressForm = nullptr;
        const struct {
            const char* name;
            int error;
        } rows[] = {{"locked", EACCES}, {"sub", 0}, {"own", 0}};
        for (const auto& row : rows) {
            auto* folder = dynamic_cast<TFolderItem*>(root->FindChild(std::string_view(row.name)));
            expect(folder && folder->GetReadError() == row.error, std::string(row.name) + " read error");
        }
        expect(root->GetReadError() == 0, "root read");
        // Only "locked" is unreadable, so the window and the tree each count one.
        expect(progress.Unreadable == 1, "the window counted " + std::to_string(progress.Unreadable));
        expect(CountUnreadableFolders(*root) == 1, "one unreadable folder in the tree");

        auto* mine = static_cast<TFolderItem*>(root->FindChild(std::string_view("own")));
        const struct {
            mode_t mode;
            bool refresh;
            int error;
            int children;
        } steps[] = {{0, true, EACCES, 0}, {0700, true, 0, 1}, {0, false, EACCES, 0}, {0700, false, 0, 1}};
        for (const auto& step : steps) {
            const std::string what = std::string(step.refresh ? "refresh" : "explore") + " at mode " +
                                     std::to_string(step.mode) + ": ";
            // As owner, nobody may change the folder's mode without root.
            chmod(own.c_str(), step.mode);
            expect(step.refresh ? mine->Refresh() : mine->Explore(), what + "finished");
            expect(mine->GetReadError() == step.error,
                   what + "error " + std::to_string(mine->GetReadError()));
            expect(mine->GetChildCount() == step.children, what + "children");
        }
        return failures;
    });
    EXPECT_EQ(report, "");
}

TEST(ScannerAttributes, FolderOnAnotherDeviceIsAReparsePoint) {
    struct statx parent {};
    // Only the device number tells the two apart; equal numbers mean the same file system.
    parent.stx_dev_major = 8;
    struct statx child = parent;
    child.stx_mode = S_IFDIR | 0755;
    EXPECT_EQ(AttributesFromStatx(child, "same", parent), kAttrDirectory);
    // A different minor number puts the folder on another device, which must add the reparse-point
    // attribute.
    child.stx_dev_minor = 1;
    EXPECT_EQ(AttributesFromStatx(child, "other", parent), kAttrDirectory | kAttrReparsePoint);
    struct statx file = parent;
    file.stx_mode = S_IFREG | 0444;
    file.stx_mask = STATX_BLOCKS;
    file.stx_size = 10;
    // stx_blocks counts 512-byte units, so 8 blocks hold 4096 bytes, more than the 10-byte size,
    // and no sparse attribute is expected.
    file.stx_blocks = 8;
    // With no write permission bits the file is read-only; 0644 gives the plain attribute.
    EXPECT_EQ(AttributesFromStatx(file, "ro", parent), kAttrReadOnly);
    file.stx_mode = S_IFREG | 0644;
    EXPECT_EQ(AttributesFromStatx(file, "plain", parent), kAttrNormal);
}

// Explores with the process allowed only 128 descriptors.
bool ExploreWithFewDescriptors(TFolderItem* root) {
    struct rlimit saved {};
    // The old limit is saved and restored after the exploration so other tests keep the full
    // count.
    getrlimit(RLIMIT_NOFILE, &saved);
    struct rlimit low = saved;
    low.rlim_cur = 128;
    setrlimit(RLIMIT_NOFILE, &low);
    const bool finished = root->Explore();
    setrlimit(RLIMIT_NOFILE, &saved);
    return finished;
}

TEST(ScannerDepth, DeepTreeIsCutAtTheDepthBoundWithFewDescriptors) {
    ItemTables tables;
    ScratchFolder scratch;
    // 500 levels beyond the bound make sure the cut happens at kMaxItemDepth and not at the bottom
    // of the tree.
    const int levels = kMaxItemDepth + 500;
    // The chain is built one level at a time through descriptors, so no long full path is ever
    // formed; only one descriptor is open at a time.
    int fd = open(scratch.Path().c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < levels; ++i) {
        ASSERT_EQ(mkdirat(fd, "d", 0755), 0);
        const int next = openat(fd, "d", O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
    }
    close(fd);
    RootPtr root = MakeRoot(scratch.Path());
    ASSERT_TRUE(ExploreWithFewDescriptors(root.get()));
    int depth = 0;
    const TFolderItem* folder = root.get();
    // Each level holds exactly one folder, so following the first child measures the depth
    // reached.
    while (folder->GetChildCount() > 0) {
        folder = static_cast<const TFolderItem*>(folder->GetChild(0));
        ++depth;
    }
    EXPECT_EQ(depth, kMaxItemDepth);
    // The folder at the bound is shown complete even though more levels lie below it on disk.
    EXPECT_TRUE(folder->IsComplete());
    // Every level down to the bound counts as one folder; nothing beyond it is counted.
    EXPECT_EQ(root->GetFolderCount(), kMaxItemDepth);
}

} // namespace
} // namespace qm

namespace qm {
namespace {

// A mount point inside the scanned tree (like /proc under /) is shown complete and empty:
// neither an exploration, nor a refresh that finds it new, nor exploring the folder itself
// enters it.
TEST(ScannerAttributes, MountPointsInTheTreeAreNeverEntered) {
    ItemTables tables;
    ScratchFolder scratch;
    const fs::path dir = scratch.Path();
    fs::create_directories(dir / "source");
    WriteFile(dir / "source" / "seen-through-bind", 1000);
    WriteFile(dir / "plain", 10);
    for (const char* name : {"tmpfs", "bind", "tmpfs-later"})
        fs::create_directories(dir / name);
    // Mounting needs privileges; if the tmpfs cannot be mounted the test is skipped, but once it
    // works the bind mount must work too.
    test::ScopedMount tmpfs((dir / "tmpfs").string());
    if (!tmpfs.Mounted()) GTEST_SKIP() << tmpfs.Why();
    test::ScopedMount bind((dir / "bind").string(), (dir / "source").string());
    ASSERT_TRUE(bind.Mounted()) << bind.Why();
    // Written after mounting, so the file lives on the tmpfs, which the scan must not enter.
    WriteFile(dir / "tmpfs" / "inside", 2000);

    RootPtr root = MakeRoot(scratch.Path());
    ASSERT_TRUE(root->Explore());
    // Mounted only after the exploration, so the refresh finds this folder new.
    test::ScopedMount later((dir / "tmpfs-later").string());
    ASSERT_TRUE(later.Mounted()) << later.Why();
    WriteFile(dir / "tmpfs-later" / "inside", 3000);
    ASSERT_TRUE(root->Refresh());
    const auto expectNotEntered = [&](const char* when) {
        for (const char* name : {"tmpfs", "bind", "tmpfs-later"}) {
            auto* mountPoint = dynamic_cast<TFolderItem*>(root->FindChild(std::string_view(name)));
            ASSERT_NE(mountPoint, nullptr) << name;
            // A mount point keeps the directory attribute and gains the reparse-point one.
            EXPECT_EQ(mountPoint->GetAttributes() & (kAttrDirectory | kAttrReparsePoint),
                      kAttrDirectory | kAttrReparsePoint)
                << name;
            EXPECT_EQ(mountPoint->GetChildCount(), 0) << when << name;
            EXPECT_TRUE(mountPoint->IsComplete()) << when << name;
        }
        // Only the plain file and the bind mount's source are counted.
        EXPECT_EQ(root->GetFileCount(), 2) << when;
        // 10 for "plain" plus 1000 for the file in "source"; the bind mount's copy of it and the
        // 2000 and 3000 bytes on the tmpfs mounts are not added.
        EXPECT_EQ(root->GetSize(), 1010) << when;
    };
    expectNotEntered("explored and refreshed: ");
    // Exploring a mount point on its own must also leave it empty.
    for (const char* name : {"tmpfs", "bind", "tmpfs-later"})
        ASSERT_TRUE(static_cast<TFolderItem*>(root->FindChild(std::string_view(name)))->Explore());
    expectNotEntered("each explored on its own: ");
}

} // namespace
} // namespace qm

namespace qm {
namespace {

// The first folder a listing yields of these names (the file system's own order).
std::string FirstListed(int fd, const std::vector<std::string>& names) {
    // fdopendir takes ownership of the descriptor it is given and closedir closes it, so a
    // duplicate is passed to keep the caller's one open.
    DIR* dir = fdopendir(dup(fd));
    std::string first;
    while (struct dirent* entry = readdir(dir)) {
        if (std::find(names.begin(), names.end(), entry->d_name) != names.end()) {
            first = entry->d_name;
            break;
        }
    }
    closedir(dir);
    return first;
}

// Each level holds the next level and leaves that the walk enters only after coming back
// up from below, when the descriptors of the levels in between were closed long ago.
TEST(ScannerDepth, ClimbingBackReopensClosedFoldersWithinTheDescriptorLimit) {
    ItemTables tables;
    ScratchFolder scratch;
    // 300 levels, far more than the 128 descriptors ExploreWithFewDescriptors allows, so the walk
    // cannot keep one open per level.
    const int levels = 300;
    const std::vector<std::string> names = {"n0", "n1", "n2", "n3", "n4"};
    std::string chain;
    int fd = open(scratch.Path().c_str(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < levels; ++i) {
        for (const std::string& name : names) {
            ASSERT_EQ(mkdirat(fd, name.c_str(), 0755), 0);
            // The folder that continues the chain gets no file, so every file marks a leaf.
            if (name == chain) continue;
            const int leaf = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
            ASSERT_GE(leaf, 0);
            // Creates an empty "f" and closes it at once.
            ASSERT_EQ(close(openat(leaf, "f", O_CREAT | O_WRONLY, 0644)), 0);
            close(leaf);
        }
        if (chain.empty()) {
            // Names hash the same in every folder: the first listed one leads the way down.
            chain = FirstListed(fd, names);
            ASSERT_FALSE(chain.empty());
            // At the first level every folder got a file before the chain name was known, so the
            // one in the chosen folder is removed.
            ASSERT_EQ(unlinkat(fd, (chain + "/f").c_str(), 0), 0);
        }
        const int next = openat(fd, chain.c_str(), O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = next;
        ASSERT_GE(fd, 0);
    }
    close(fd);
    RootPtr root = MakeRoot(scratch.Path());
    ASSERT_TRUE(ExploreWithFewDescriptors(root.get()));
    // 300 levels with 4 leaves each give 1200 files; the folder count is 300 × 5 = 1500.
    const int64_t leaves = static_cast<int64_t>(levels) * (static_cast<int64_t>(names.size()) - 1);
    EXPECT_EQ(root->GetFolderCount(), levels * static_cast<int64_t>(names.size()));
    EXPECT_EQ(root->GetFileCount(), leaves); // every leaf was entered
}

} // namespace
} // namespace qm
