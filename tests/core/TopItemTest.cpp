/*
 * Tests the top of the tree: the root's nodes for the computer, favourites, manual explorations
 * and loaded scans, plus a network node when Remote mounts exist, and the drives, explorations,
 * loaded scans and network shares below them. Each test builds its own root through MakeTopRoot.
 * Where it needs control over which file systems exist, a test swaps the global
 * MountedVolumesSource for a fixed list through UseVolumes, and TearDown puts the global back.
 * Files and folders are made under a per-test scratch folder, and counts, sizes and allocated
 * sizes are checked against what the test wrote or what the file system reports. Some tests also
 * install global progress, auto-explore and icon hooks and reset them before they end.
 */
#include "ItemTestSupport.h"
#include "OwnedItems.h"
#include "ScannerTestSupport.h"

#include "core/items/FileItem.h"
#include "core/scanning/ProgressWindow.h"
#include "core/topitems/ComputerRootItem.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/LoadedItems.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/MountedVolumes.h"
#include "core/topitems/NetworkItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <memory>

namespace qm {
namespace {

namespace fs = std::filesystem;

Owned<TRootItem> MakeTopRoot() {
    return Owned<TRootItem>(TItem::Create<TRootItem>(std::string_view("Root")));
}

// Builds a mount-table entry; server and share stay empty for local volumes and are set only for
// the Remote ones the network tests use.
Volume MakeVolume(const std::string& mountPoint, VolumeKind kind, const std::string& server = {},
                  const std::string& share = {}) {
    Volume volume;
    volume.mountPoint = mountPoint;
    volume.kind = kind;
    volume.server = server;
    volume.share = share;
    return volume;
}

// Rounds size up to a whole number of clusters, as the allocated-size checks expect: with cluster
// 4096, a size of 1 or 100 gives 4096, 5000 gives 8192, 4096 stays 4096 and 0 stays 0.
int64_t Rounded(int64_t size, int64_t cluster) {
    return (size + cluster - 1) / cluster * cluster;
}

// Tables and a scratch folder; a test may replace the mount table.
class TopItemTest : public ::testing::Test {
  protected:
    // MountedVolumesSource is a global hook, so clearing it keeps a table set by one test from
    // reaching the next.
    void TearDown() override { MountedVolumesSource = nullptr; }
    void UseVolumes(std::vector<Volume> volumes) {
        // The list is captured by value, so each reading returns the same entries until another
        // call replaces the hook.
        MountedVolumesSource = [volumes] { return volumes; };
    }
    // Creates the folder and any missing parents under the scratch folder, so a nested name such
    // as "data/a/b" works in one call, and returns its path.
    fs::path Dir(const std::string& name) {
        const fs::path path = fs::path(FScratch.Path()) / name;
        fs::create_directories(path);
        return path;
    }

    ItemTables FTables;
    ScratchFolder FScratch;
};

// Counts nothing, cancels from the start.
class CancellingProgress : public IScanProgress {
  public:
    void AddFile(int64_t) override {}
    void SetCurrentFolder(const QString&) override {}
    // Records the last caption path; it starts as "unset" so the favourites test can tell that a
    // caption was set.
    void SetCaptionPath(const QString& path) override { Caption = path; }
    void ProcessEvents() override {}
    // Answering cancelled to the first question makes every scan that consults this progress stop
    // at once.
    bool IsCancelled() const override { return true; }
    QString Caption = QStringLiteral("unset");
};

TEST_F(TopItemTest, RootMakesTheTopItemsInOrder) {
    // One removable root volume and no Remote one, so the root builds no network node.
    UseVolumes({MakeVolume("/", VolumeKind::Removable)});
    auto root = MakeTopRoot();
    EXPECT_TRUE(root->Explore());
    ASSERT_EQ(root->GetChildCount(), 4); // no network file systems: no network node
    EXPECT_EQ(root->GetNetworkRoot(), nullptr);
    EXPECT_EQ(root->GetChild(0), root->GetComputerRoot());
    EXPECT_EQ(root->GetChild(1), root->GetFavoritesRoot());
    EXPECT_EQ(root->GetChild(2), root->GetManualRoot());
    EXPECT_EQ(root->GetChild(3), root->GetLoadedRoot());
    EXPECT_EQ(root->GetComputerRoot()->SortChar, 123);
    EXPECT_EQ(root->GetFavoritesRoot()->SortChar, 125);
    EXPECT_EQ(root->GetManualRoot()->SortChar, 126);
    EXPECT_EQ(root->GetLoadedRoot()->SortChar, 127);
    EXPECT_EQ(root->GetManualRoot()->GetName(), QStringLiteral("My Manual Explorations"));
    EXPECT_EQ(root->GetFavoritesRoot()->GetName(), QStringLiteral("My Favorite Explorations"));
    EXPECT_EQ(root->GetLoadedRoot()->GetName(), QStringLiteral("My Loaded Explorations"));
    EXPECT_TRUE(root->IsListed());
    EXPECT_FALSE(root->IsComplete());
    // Exploring again makes nothing twice.
    root->ListLevel(true, true);
    EXPECT_EQ(root->GetChildCount(), 4);
    // Refreshing a node that is no folder on disk explores it again instead of reading a
    // folder named after it.
    TManualItem::Add(root->GetManualRoot(), FScratch.Path());
    EXPECT_TRUE(root->GetManualRoot()->Refresh());
    EXPECT_EQ(root->GetManualRoot()->GetChildCount(), 1);
    // The computer's refresh rereads the one-volume table set above, so it again holds one drive.
    EXPECT_TRUE(root->GetComputerRoot()->Refresh());
    EXPECT_EQ(root->GetComputerRoot()->GetChildCount(), 1);
    EXPECT_TRUE(root->Refresh());
    EXPECT_EQ(root->GetChildCount(), 4);
}

// The system's table is read once and the computer built from that very reading, so a file
// system mounted or taken down meanwhile on a busy machine cannot make them differ.
TEST_F(TopItemTest, ComputerListsTheMountTableAsDrivesNamedByTheirMountPoints) {
    const std::vector<Volume> volumes = ListVolumes();
    UseVolumes(volumes);
    auto root = MakeTopRoot();
    TComputerRootItem* computer = root->GetOrCreateComputerRoot();
    ASSERT_EQ(computer->GetChildCount(), static_cast<int>(volumes.size()));
    const int rootIndex = computer->FindDrive("/");
    ASSERT_GE(rootIndex, 0);
    EXPECT_EQ(computer->FindDrive("/no/such/mount"), -1);
    // Drives appear in the table's order: child i is checked against volumes[i] for its kind. Each
    // drive has no letter, and its full path is its mount point plus a slash, except "/", which
    // stays as it is.
    for (int i = 0; i < computer->GetChildCount(); ++i) {
        auto* drive = dynamic_cast<TLocalDriveItem*>(computer->GetChild(i));
        ASSERT_NE(drive, nullptr);
        const std::string name(drive->GetNameUTF8());
        EXPECT_EQ(drive->GetLetter(), u' ');
        EXPECT_EQ(drive->GetFullPathUTF8(), name == "/" ? name : name + "/");
        EXPECT_EQ(drive->GetDriveKind(), DriveKindOf(volumes[static_cast<size_t>(i)].kind));
    }
    auto* slash = static_cast<TLocalDriveItem*>(computer->GetChild(rootIndex));
    EXPECT_EQ(slash->GetFullPath(), QStringLiteral("/"));
    if (slash->GetDriveKind() == 1) { // a fixed drive shows its top folders at once
        EXPECT_TRUE(slash->IsListed());
        EXPECT_GT(slash->GetChildCount(), 0);
        EXPECT_GT(slash->GetTotalSpace(), 0);
        EXPECT_GE(slash->GetClusterSize(), 1);
    }
    EXPECT_TRUE(computer->IsListed());
    // The computer lists its drives and their level at once, yet it is not complete, because
    // nothing below has been explored.
    EXPECT_TRUE(computer->IsSubLevelListed());
    EXPECT_FALSE(computer->IsComplete());
}

TEST_F(TopItemTest, DrivesComeAndGoWithTheirMountsAndReadTheirSpace) {
    const fs::path fixedPath = Dir("disk");
    Dir("disk/top1");
    Dir("disk/top2");
    const fs::path stickPath = Dir("stick");
    const Volume fixed = MakeVolume(fixedPath.string(), VolumeKind::Fixed);
    const Volume stick = MakeVolume(stickPath.string(), VolumeKind::Removable);
    // Two volumes in scratch folders: a fixed one holding two top folders and an empty removable
    // one.
    UseVolumes({fixed, stick});
    auto root = MakeTopRoot();
    TComputerRootItem* computer = root->GetOrCreateComputerRoot();
    ASSERT_EQ(computer->GetChildCount(), 2);

    auto* disk = static_cast<TLocalDriveItem*>(computer->GetChild(computer->FindDrive(fixed.mountPoint)));
    // The test expects a Fixed drive to be listed as soon as it is made, showing its two top
    // folders. Its cluster size and total space must match ReadVolumeSpace for the same mount
    // point.
    EXPECT_TRUE(disk->IsListed());
    EXPECT_EQ(disk->GetChildCount(), 2);
    const auto space = ReadVolumeSpace(fixed.mountPoint);
    ASSERT_TRUE(space);
    EXPECT_EQ(disk->GetClusterSize(), space->clusterSize);
    EXPECT_EQ(disk->GetTotalSpace(), space->totalBytes);
    EXPECT_EQ(disk->GetUsedSpace(), disk->GetTotalSpace() - disk->GetFreeSpace());
    EXPECT_EQ(disk->GetChild(0)->GetClusterSize(), space->clusterSize); // the folders below answer the same
    EXPECT_EQ(disk->GetChild(0)->GetDriveKind(), 1);

    auto* usb = static_cast<TLocalDriveItem*>(computer->GetChild(computer->FindDrive(stick.mountPoint)));
    EXPECT_EQ(usb->GetDriveKind(), 2);
    // A removable drive waits unlisted. Until then it reports -1 for every space figure and a
    // cluster size of 1, under which rounding leaves sizes as they are.
    EXPECT_FALSE(usb->IsListed());
    EXPECT_EQ(usb->GetFreeSpace(), -1);
    EXPECT_EQ(usb->GetTotalSpace(), -1);
    EXPECT_EQ(usb->GetUsedSpace(), -1);
    EXPECT_EQ(usb->GetClusterSize(), 1);
    usb->ListLevel(false, false); // an empty listed drive has no space figures
    EXPECT_EQ(usb->GetTotalSpace(), 0);

    // With the stick taken out of the table, exploring the computer drops its drive. Putting it
    // back and listing again adds the drive once more, while the fixed drive keeps its item and
    // its position.
    UseVolumes({fixed});
    EXPECT_TRUE(computer->Explore());
    EXPECT_EQ(computer->GetChildCount(), 1);
    EXPECT_EQ(computer->FindDrive(stick.mountPoint), -1);
    UseVolumes({fixed, stick});
    computer->ListLevel(false, false);
    EXPECT_EQ(computer->GetChildCount(), 2);
    EXPECT_EQ(computer->GetChild(0), disk); // a kept drive stays what it was

    // A drive entered as a manual exploration is stamped when explored.
    auto* manualDrive = TLocalDriveItem::Add<TManualDriveItem>(root->GetOrCreateManualRoot(), stick);
    EXPECT_EQ(manualDrive->GetCreated(), 0);
    EXPECT_TRUE(manualDrive->Explore());
    EXPECT_GT(manualDrive->GetCreated(), 0);
    EXPECT_TRUE(manualDrive->IsComplete());
    EXPECT_TRUE(manualDrive->IsInManualRoot());
}

TEST_F(TopItemTest, NetworkDriveThatDidNotAnswerIsAskedAgainOnlyOnRefresh) {
    const fs::path mount = fs::path(FScratch.Path()) / "nfs";
    const Volume remote = MakeVolume(mount.string(), VolumeKind::Remote, "server", "export");
    auto root = MakeTopRoot();
    // Added straight under the root, not through the computer, with a mount point that does not
    // exist yet.
    auto* drive = TLocalDriveItem::Add(root.get(), remote);
    EXPECT_FALSE(drive->IsListed()); // network drives wait until opened
    // Marking the drive listed and giving it a child gives RecomputeTotals a listed drive to size.
    drive->SetListed(true);
    drive->AddChild(TItem::Create<TFileFolderItem>(std::string_view("sub"), drive));
    root->RecomputeTotals(); // the server does not answer (here: the mount point is missing)
    EXPECT_EQ(drive->GetTotalSpace(), 0);
    EXPECT_EQ(drive->GetClusterSize(), 1);
    fs::create_directories(mount);
    root->RecomputeTotals();
    EXPECT_EQ(drive->GetTotalSpace(), 0); // not asked again by every recomputation
    drive->UpdateDiskSpace();             // the computer's refresh asks again
    EXPECT_GT(drive->GetTotalSpace(), 0);
    root->RecomputeTotals();
    EXPECT_GT(drive->GetTotalSpace(), 0);
}

TEST_F(TopItemTest, ManualExplorationScansItsFolderWithItsClusterSize) {
    const fs::path dir = Dir("data");
    // Three files of 1, 100 and 5000 bytes in two nested folders: 3 files, 2 folders (a and a/b)
    // and a size of 5101.
    WriteFile(dir / "one", 1);
    Dir("data/a/b");
    WriteFile(dir / "a" / "hundred", 100);
    WriteFile(dir / "a" / "b" / "big", 5000);
    auto root = MakeTopRoot();
    TManualRootItem* manual = root->GetOrCreateManualRoot();
    TManualItem* item = TManualItem::Add(manual, QString::fromStdString(dir.string()));
    ASSERT_EQ(manual->GetChildCount(), 1);
    // A manual exploration's path gets a trailing slash, and its name is that full path.
    EXPECT_EQ(item->GetFullPathUTF8(), dir.string() + "/");
    EXPECT_EQ(item->GetName(), item->GetFullPath());
    EXPECT_EQ(TManualItem::Add(manual, item->GetFullPath())->GetFullPath(), item->GetFullPath());

    const auto space = ReadVolumeSpace(dir.string());
    ASSERT_TRUE(space);
    const int64_t cluster = space->clusterSize;
    // Before any exploration, the item already reports the cluster size of the volume that holds
    // it.
    EXPECT_EQ(item->GetClusterSize(), cluster);
    EXPECT_EQ(item->GetCreated(), 0);
    EXPECT_TRUE(item->Explore());
    EXPECT_GT(item->GetCreated(), 0);
    EXPECT_TRUE(item->IsComplete());
    EXPECT_EQ(item->GetFileCount(), 3);
    EXPECT_EQ(item->GetFolderCount(), 2);
    EXPECT_EQ(item->GetSize(), 5101);
    // With a cluster of 4096 this is 4096 + 4096 + 8192 = 16384. Each file is rounded on its own;
    // rounding the 5101-byte total would give only 8192.
    EXPECT_EQ(item->GetAllocatedSize(), Rounded(1, cluster) + Rounded(100, cluster) + Rounded(5000, cluster));
    EXPECT_TRUE(item->IsInManualRoot());
    EXPECT_EQ(root->GetFileCount(), 3); // the tree's totals follow
    EXPECT_TRUE(root->HasData());

    // Every item below answers the exploration's drive kind and cluster size.
    auto* a = dynamic_cast<TFolderItem*>(item->FindChild(std::string_view("a")));
    ASSERT_NE(a, nullptr);
    TItem* hundred = a->FindChild(std::string_view("hundred"));
    ASSERT_NE(hundred, nullptr);
    EXPECT_EQ(hundred->GetClusterSize(), item->GetClusterSize());
    EXPECT_EQ(hundred->GetDriveKind(), item->GetDriveKind());
    EXPECT_EQ(hundred->GetAllocatedSize(), Rounded(100, cluster));
}

TEST_F(TopItemTest, ManualExplorationTakesTheKindOfTheVolumeHoldingIt) {
    const fs::path dir = Dir("share/inside");
    // Both "/" and the "share" mount hold the inside folder. The test expects the deeper mount's
    // kind, and expects the match to stop at whole folder names.
    UseVolumes({MakeVolume("/", VolumeKind::Fixed), MakeVolume((fs::path(FScratch.Path()) / "share").string(),
                                                               VolumeKind::Remote, "server", "docs")});
    auto root = MakeTopRoot();
    TManualItem* inside = TManualItem::Add(root->GetOrCreateManualRoot(), dir.string());
    EXPECT_EQ(inside->GetDriveKind(), 3);
    TManualItem* beside = TManualItem::Add(root->GetOrCreateManualRoot(), FScratch.Path() + "/sharepoint");
    EXPECT_EQ(beside->GetDriveKind(), 1); // "share" is a mount, "sharepoint" is not in it
}

TEST_F(TopItemTest, FavouritesExploreThoseMarkedAndACancelClearsThemAll) {
    const fs::path a = Dir("a");
    const fs::path b = Dir("b");
    WriteFile(a / "f", 10);
    WriteFile(b / "g", 20);
    auto root = MakeTopRoot();
    TPreferredRootItem* favourites = root->GetOrCreateFavoritesRoot();
    EXPECT_TRUE(favourites->Explore());
    EXPECT_FALSE(favourites->IsComplete()); // no favourites: not complete

    auto* first = TManualItem::Add<TPreferredItem>(favourites, a.string());
    auto* second = TManualItem::Add<TPreferredItem>(favourites, b.string());
    // Only the first favourite is marked for auto-exploration; the state index tells the two
    // apart, 1 for marked and 2 for unmarked.
    first->SetAutoExplore(true);
    EXPECT_EQ(first->GetStateIndex(), 1);
    EXPECT_EQ(second->GetStateIndex(), 2);

    QString caption;
    // Replaces the auto-explore window with a hook that records the caption and runs the work at
    // once, on the test's thread.
    RunInAutoExploreWindow = [&](const QString& text, const std::function<void()>& work) {
        caption = text;
        work();
    };
    EXPECT_TRUE(favourites->Explore());
    EXPECT_EQ(caption, QStringLiteral("Auto-Exploring Favorite Item:"));
    EXPECT_TRUE(first->IsComplete());
    // The unmarked favourite is left unlisted, so only the first one's 10 bytes count and the
    // favourites root is not complete.
    EXPECT_FALSE(second->IsListed());
    EXPECT_FALSE(favourites->IsComplete());
    EXPECT_EQ(favourites->GetSize(), 10);

    second->SetAutoExplore(true);
    // With both marked the size is 10 + 20 = 30, and the favourites root becomes complete.
    EXPECT_TRUE(favourites->Explore());
    EXPECT_TRUE(favourites->IsComplete());
    EXPECT_TRUE(root->HasData());
    EXPECT_EQ(favourites->GetSize(), 30);

    CancellingProgress progress; // an open scan window whose user pressed cancel
    // ScanProgressForm is a global that scans consult; with a progress that reports cancelled, the
    // exploration stops and returns false.
    ScanProgressForm = &progress;
    const bool finished = favourites->Explore();
    ScanProgressForm = nullptr;
    // Both hooks are reset before the checks so that neither reaches later tests.
    RunInAutoExploreWindow = nullptr;
    EXPECT_FALSE(finished);
    EXPECT_EQ(progress.Caption, first->GetFullPath()); // the window's caption path was emptied, then set
    // A cancel clears every favourite, not only the one being scanned, so none keeps children and
    // the root's size falls to 0.
    for (TFolderItem* favourite : {static_cast<TFolderItem*>(first), static_cast<TFolderItem*>(second)}) {
        EXPECT_EQ(favourite->GetChildCount(), 0);
        EXPECT_FALSE(favourite->IsComplete());
    }
    EXPECT_EQ(favourites->GetSize(), 0);
}

TEST_F(TopItemTest, LoadedRootsKeepOrDropTheirListingFlagsOnClear) {
    auto root = MakeTopRoot();
    TLoadedRootItem* loaded = root->GetOrCreateLoadedRoot();
    // A saved-scan node under the loaded root, holding a loaded drive and a loaded folder root.
    auto* file =
        TItem::Create<TFileRootItem>(std::string_view("scan.qmf"), loaded, QStringLiteral("/saved/scan.qmf"));
    loaded->AddChild(file);
    auto* drive = TItem::Create<TLoadedDriveItem>(std::string_view("C:"), file);
    file->AddChild(drive);
    auto* folderRoot = TItem::Create<TLoadedFolderRootItem>(std::string_view(""), file);
    file->AddChild(folderRoot);

    loaded->ListLevel(true, true); // nothing to list: the loaded scans stay
    EXPECT_EQ(loaded->GetChildCount(), 1);
    // Exploring the loaded root also keeps its scans.
    EXPECT_TRUE(loaded->Explore());
    EXPECT_EQ(loaded->GetChildCount(), 1);

    EXPECT_TRUE(drive->IsComplete() && drive->IsListed() && drive->IsSubLevelListed());
    EXPECT_TRUE(file->IsComplete() && file->IsListed() && file->IsSubLevelListed());
    EXPECT_EQ(file->GetFullPath(), QStringLiteral("/saved/scan.qmf"));
    // The parent path is the saved file's folder, without a trailing slash.
    EXPECT_EQ(file->GetParentPath(), QStringLiteral("/saved"));

    // Clear drops all three flags on a loaded drive. A scan file keeps reading as complete, and
    // the loaded root loses its children but keeps its listed flags.
    drive->Clear();
    EXPECT_FALSE(drive->IsComplete() || drive->IsListed() || drive->IsSubLevelListed());
    file->Clear();
    EXPECT_FALSE(file->IsListed() || file->IsSubLevelListed());
    EXPECT_TRUE(file->IsComplete()); // a loaded file always reads as complete
    loaded->Clear();
    EXPECT_EQ(loaded->GetChildCount(), 0);
    EXPECT_TRUE(loaded->IsListed());
    EXPECT_TRUE(loaded->IsSubLevelListed());
    // The manual root keeps its listed flags through Clear, just as the loaded root does.
    TManualRootItem* manual = root->GetOrCreateManualRoot();
    manual->Clear();
    EXPECT_TRUE(manual->IsListed() && manual->IsSubLevelListed());
}

// Answers every path with icon 7 (open 8) and the type "Disk"; defaults 1, 2 and 3.
class FakeIcons : public IIconProvider {
  public:
    int PathIcon(const QString&, bool open, QString* typeName) override {
        // Counts each path question so a test can see whether an item asked the provider at all.
        ++PathQuestions;
        if (typeName) *typeName = QStringLiteral("Disk");
        return open ? 8 : 7;
    }
    int ExtensionIcon(const QString&, QString*) override { return -1; }
    int DefaultFolderIcon(bool open) override { return open ? 2 : 1; }
    int DefaultDriveIcon() override { return 3; }
    int PathQuestions = 0;
};

TEST_F(TopItemTest, LocalDrivesAskForTheirOwnIconsAndLoadedDrivesNever) {
    FakeIcons icons;
    // The icon manager is global; the provider is removed again at the end of the test.
    IconManager->SetProvider(&icons);
    IconManager->UseLocalRealIcon = false; // drives ask whatever the options say
    auto root = MakeTopRoot();
    // A removable drive on a scratch folder asks the provider by its path and takes 7, 8 and the
    // "Disk" type.
    auto* local = TLocalDriveItem::Add(root.get(), MakeVolume(Dir("stick").string(), VolumeKind::Removable));
    local->UpdateIcon();
    EXPECT_EQ(local->GetIconIndex(), 7);
    EXPECT_EQ(local->GetOpenIconIndex(), 8);
    EXPECT_EQ(local->GetTypeIndex(), TypeList->FindOrAddTypeName(QStringLiteral("Disk")));
    // The number of calls so far is noted, so the check below sees only what the loaded drive
    // does.
    const int asked = icons.PathQuestions;
    auto* loaded = TItem::Create<TLoadedDriveItem>(std::string_view("C:"), root.get());
    root->AddChild(loaded);
    loaded->UpdateIcon();
    EXPECT_EQ(icons.PathQuestions, asked);
    // Without asking the provider, a loaded drive takes the default drive icon for both states and
    // the manager's drive type.
    EXPECT_EQ(loaded->GetIconIndex(), 3);
    EXPECT_EQ(loaded->GetOpenIconIndex(), 3);
    EXPECT_EQ(loaded->GetTypeIndex(), IconManager->DriveType);
    IconManager->SetProvider(nullptr);
}

TEST_F(TopItemTest, DrivePathsFollowTheLetterOrTheMountPoint) {
    auto root = MakeTopRoot();
    auto* windows = TItem::Create<TLoadedDriveItem>(std::string_view("Local Disk (C:)"), root.get());
    root->AddChild(windows);
    // With a letter set, the full path is the letter, a colon and a backslash, whatever the name
    // says.
    windows->SetLetter(u'C');
    EXPECT_EQ(windows->GetFullPath(), QStringLiteral("C:\\"));
    auto* linux = TItem::Create<TLoadedDriveItem>(std::string_view("/home"), root.get());
    root->AddChild(linux);
    // Without a letter, the name is taken as a mount point and gets a trailing slash, except "/",
    // which stays a single slash.
    EXPECT_EQ(linux->GetFullPath(), QStringLiteral("/home/"));
    auto* slash = TItem::Create<TLoadedDriveItem>(std::string_view("/"), root.get());
    root->AddChild(slash);
    EXPECT_EQ(slash->GetFullPath(), QStringLiteral("/"));
    EXPECT_EQ(slash->GetDriveKind(), 0);
}

TEST_F(TopItemTest, LoadedClusterSizesReachTheFilesBelow) {
    auto root = MakeTopRoot();
    auto* drive = TItem::Create<TLoadedDriveItem>(std::string_view("/data"), root.get());
    root->AddChild(drive);
    // The drive's cluster size of 4096 reaches the file directly below it; the folder root's 512
    // reaches a file two levels down through an ordinary folder.
    drive->SetClusterSize(4096);
    TFileItem* onDrive = NewFileItem(drive, "f", 1, false, 0);
    drive->AddChild(onDrive);
    auto* folderRoot = TItem::Create<TLoadedFolderRootItem>(std::string_view(""), root.get());
    root->AddChild(folderRoot);
    folderRoot->SetPath(QStringLiteral("D:\\Data\\"));
    folderRoot->SetClusterSize(512);
    auto* sub = TItem::Create<TFileFolderItem>(std::string_view("Sub"), folderRoot);
    folderRoot->AddChild(sub);
    TFileItem* deep = NewFileItem(sub, "g", 1, false, 0);
    sub->AddChild(deep);
    // Recomputing rounds each 1-byte file up to its cluster, giving 4096 + 512 at the root.
    root->RecomputeTotals();

    EXPECT_EQ(onDrive->GetAllocatedSize(), 4096);
    EXPECT_EQ(deep->GetAllocatedSize(), 512);
    // The folder root's path is kept as it was set, backslashes included, and the folder below
    // appends its own name and a backslash.
    EXPECT_EQ(folderRoot->GetFullPath(), QStringLiteral("D:\\Data\\"));
    EXPECT_EQ(sub->GetFullPath(), QStringLiteral("D:\\Data\\Sub\\"));
    EXPECT_EQ(root->GetAllocatedSize(), 4096 + 512);
    drive->SetListed(false); // an unlisted drive rounds nothing
    EXPECT_EQ(onDrive->GetClusterSize(), 1);
}

// Lets events run as a window's pump does: a view that shows the folder being scanned asks
// for its level in between.
class ViewListingProgress : public IScanProgress {
  public:
    void AddFile(int64_t) override {}
    void SetCurrentFolder(const QString&) override {}
    void SetCaptionPath(const QString&) override {}
    // Each event pump relists the shown folder while the scan is still running inside it, as an
    // open view would; the test then checks that nothing was added twice.
    void ProcessEvents() override {
        if (Shown) Shown->ListLevel(false, true);
    }
    bool IsCancelled() const override { return false; }
    TFolderItem* Shown = nullptr;
};

// Each folder of the tree holds exactly the entries on disk, each once.
void ExpectSameEntriesAsDisk(const TFolderItem* folder, const fs::path& dir) {
    // Names on disk and in the tree are sorted and compared as whole lists, so a duplicate entry
    // in the tree makes them differ even when every name is present.
    std::vector<std::string> onDisk, inTree;
    for (const auto& entry : fs::directory_iterator(dir))
        onDisk.push_back(entry.path().filename().string());
    for (int i = 0; i < folder->GetChildCount(); ++i)
        inTree.emplace_back(folder->GetChild(i)->GetNameUTF8());
    std::sort(onDisk.begin(), onDisk.end());
    std::sort(inTree.begin(), inTree.end());
    EXPECT_EQ(inTree, onDisk) << dir;
    // Recurses only into folder items that report being folders, following the same name on disk.
    for (int i = 0; i < folder->GetChildCount(); ++i)
        if (const auto* sub = dynamic_cast<const TFolderItem*>(folder->GetChild(i)); sub && sub->IsFolder())
            ExpectSameEntriesAsDisk(sub, dir / std::string(sub->GetNameUTF8()));
}

// The files, folders and bytes below dir, as find counts them.
std::array<int64_t, 3> FindTotals(const fs::path& dir) {
    // Index 0 counts files, 1 folders and 2 bytes; any entry that is not a folder counts as a file
    // with its file_size. The starting folder itself is not counted, so the test's tree gives 3
    // files, 4 folders and 5101 bytes.
    std::array<int64_t, 3> totals{};
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_directory()) {
            ++totals[1];
        } else {
            ++totals[0];
            totals[2] += static_cast<int64_t>(entry.file_size());
        }
    }
    return totals;
}

TEST_F(TopItemTest, ExploringAgainWhileAViewListsTheFolderLeavesEachEntryOnce) {
    const fs::path dir = Dir("data");
    WriteFile(dir / "one", 1);
    Dir("data/a/b");
    // An empty c/d as well, so the expected folder count is 4 rather than 2.
    Dir("data/c/d");
    WriteFile(dir / "a" / "hundred", 100);
    WriteFile(dir / "a" / "b" / "big", 5000);
    const std::string path = dir.string();
    using Make = std::function<TFolderItem*(TRootItem*)>;
    // Three ways to make a top folder over the same directory: a manual exploration, a favourite,
    // and a fixed drive whose mount point is that directory.
    const std::vector<std::pair<const char*, Make>> tops = {
        {"manual", [&](TRootItem* root) { return TManualItem::Add(root->GetOrCreateManualRoot(), path); }},
        {"favourite",
         [&](TRootItem* root) {
             return TManualItem::Add<TPreferredItem>(root->GetOrCreateFavoritesRoot(), path);
         }},
        {"drive",
         [&](TRootItem* root) {
             // The table is replaced before the computer is made, so its only drive is this
             // directory.
             UseVolumes({MakeVolume(path, VolumeKind::Fixed)});
             return static_cast<TFolderItem*>(root->GetOrCreateComputerRoot()->GetChild(0));
         }},
    };
    using Step = std::function<bool(TFolderItem*)>;
    const std::vector<std::pair<const char*, Step>> steps = {
        {"explore", [](TFolderItem* f) { return f->Explore(); }},
        {"refresh", [](TFolderItem* f) { return f->Refresh(); }},
    };
    for (const auto& [kind, make] : tops) {
        auto root = MakeTopRoot();
        TFolderItem* top = make(root.get());
        ASSERT_TRUE(top->Explore()) << kind;
        auto* below = dynamic_cast<TFolderItem*>(top->FindChild(std::string_view("a")));
        ASSERT_NE(below, nullptr) << kind;
        for (const auto& [stepName, step] : steps) {
            // Each step runs first on folder a below the top and then on the top itself, with a
            // progress that relists the target during the scan.
            for (TFolderItem* target : {below, top}) {
                SCOPED_TRACE(std::string(kind) + " " + stepName + " " + std::string(target->GetNameUTF8()));
                ViewListingProgress progress;
                progress.Shown = target;
                ScanProgressForm = &progress;
                const bool finished = step(target);
                ScanProgressForm = nullptr;
                EXPECT_TRUE(finished);
                ExpectSameEntriesAsDisk(top, dir);
                const auto totals = FindTotals(dir);
                EXPECT_EQ(top->GetFileCount(), totals[0]);
                EXPECT_EQ(top->GetFolderCount(), totals[1]);
                EXPECT_EQ(top->GetSize(), totals[2]);
                // Looked up again after each step, so the next target is whatever item the tree
                // now holds under "a", not the pointer taken before the step.
                below = dynamic_cast<TFolderItem*>(top->FindChild(std::string_view("a")));
                ASSERT_NE(below, nullptr);
            }
        }
    }
}

// Whether there is a network node and which servers it holds come from one reading of the
// table: a share taken down right after it was seen leaves no empty network node behind.
TEST_F(TopItemTest, TheNetworkNodeAndItsServersComeFromOneReadingOfTheMountTable) {
    const std::vector<Volume> mounted = {MakeVolume("/", VolumeKind::Fixed),
                                         MakeVolume(Dir("docs").string(), VolumeKind::Remote, "nas", "docs")};
    // The hook counts its readings: the first sees the NAS share, and every later one sees only
    // "/".
    auto readings = std::make_shared<int>(0);
    MountedVolumesSource = [mounted, readings] {
        return (*readings)++ == 0 ? mounted : std::vector<Volume>{mounted.front()};
    };
    auto root = MakeTopRoot();
    TNetworkRootItem* network = root->GetOrCreateNetworkRoot();
    ASSERT_NE(network, nullptr);
    // One server under the network node shows that the node and its server list came from the same
    // first reading; any later reading finds no share.
    ASSERT_EQ(network->GetChildCount(), 1);
    EXPECT_EQ(network->GetChild(0)->GetName(), QStringLiteral("nas"));
}

TEST_F(TopItemTest, NetworkShowsMountedSharesGroupedByServer) {
    const fs::path docs = Dir("docs");
    WriteFile(docs / "report", 300);
    const std::string gone = FScratch.Path() + "/not-mounted-any-more";
    // Two shares on servers whose names differ only in case, one of them on a path that no longer
    // exists, and a share on "nas" with an empty share name.
    UseVolumes({MakeVolume("/", VolumeKind::Removable),
                MakeVolume(docs.string(), VolumeKind::Remote, "FileServer", "docs"),
                MakeVolume(gone, VolumeKind::Remote, "fileserver", "/export/home"),
                MakeVolume(Dir("media").string(), VolumeKind::Remote, "nas", "")});
    auto root = MakeTopRoot();
    root->Explore();
    // The four other top nodes plus the network node, which sits second among the root's children.
    ASSERT_EQ(root->GetChildCount(), 5);
    TNetworkRootItem* network = root->GetNetworkRoot();
    ASSERT_EQ(root->GetChild(1), network);
    EXPECT_EQ(network->SortChar, 124);
    EXPECT_EQ(network->GetDriveKind(), 3);
    // Both spellings of the file server are grouped into one server node, named as first seen, so
    // there are two servers.
    ASSERT_EQ(network->GetChildCount(), 2);
    auto* server = static_cast<TNetworkContainerItem*>(network->GetChild(0));
    EXPECT_EQ(server->GetName(), QStringLiteral("FileServer"));
    EXPECT_EQ(network->GetChild(1)->GetName(), QStringLiteral("nas"));
    EXPECT_FALSE(server->IsListed());

    server->ListLevel(false, false);
    ASSERT_EQ(server->GetChildCount(), 2);
    // Shares keep the table's order under their server: docs first, then the lost share, which is
    // named by its share path.
    auto* share = static_cast<TNetworkDriveItem*>(server->GetChild(0));
    auto* lost = static_cast<TNetworkDriveItem*>(server->GetChild(1));
    EXPECT_EQ(share->GetName(), QStringLiteral("docs"));
    EXPECT_EQ(share->GetFullPathUTF8(), docs.string() + "/");
    EXPECT_EQ(lost->GetName(), QStringLiteral("/export/home"));
    auto* nas = static_cast<TFolderItem*>(network->GetChild(1));
    nas->Explore();
    ASSERT_EQ(nas->GetChildCount(), 1);
    EXPECT_EQ(nas->GetChild(0)->GetName(), QStringLiteral("media")); // no share: its mount point's name

    EXPECT_FALSE(server->IsComplete());
    EXPECT_TRUE(share->Explore());
    EXPECT_EQ(share->GetFileCount(), 1);
    EXPECT_TRUE(server->HasData());
    EXPECT_FALSE(server->IsComplete()); // the other share is not explored yet
    TItem* report = share->FindChild(std::string_view("report"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetDriveKind(), 3);
    // Files on a share report a cluster size of 1, so the 300-byte report is allocated exactly
    // 300.
    EXPECT_EQ(report->GetClusterSize(), 1);
    EXPECT_EQ(report->GetAllocatedSize(), 300);

    lost->ListLevel(false, false); // a share that does not answer lists nothing
    EXPECT_TRUE(lost->IsListed());
    EXPECT_EQ(lost->GetChildCount(), 0);
    // Exploring the lost share succeeds with nothing in it, and that is what lets the server
    // become complete.
    EXPECT_TRUE(lost->Explore());
    EXPECT_TRUE(server->IsComplete());
    EXPECT_TRUE(lost->Refresh());
    EXPECT_TRUE(lost->IsComplete());
    // Refreshing the live share rereads it and still finds its one file.
    EXPECT_TRUE(share->Refresh());
    EXPECT_EQ(share->GetFileCount(), 1);
}

} // namespace
} // namespace qm
