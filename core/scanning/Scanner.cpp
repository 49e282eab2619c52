#include "core/scanning/Scanner.h"

#include "core/formatting/ConvertHelp.h"
#include "core/scanning/ExcludeFolderList.h"
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/ItemFreeNotifier.h"
#include "core/items/OwnerList.h"
#include "core/scanning/FolderWalk.h"
#include "core/scanning/ProgressWindow.h"
#include "platform/DirectoryListing.h"

#include <cerrno>
#include <chrono>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qm {

ScanWindowRunner RunInScanWindow;

namespace {

constexpr uint32_t kEnterNever = kAttrReparsePoint;
constexpr int kEntriesPerPump = 250;
// As often as the scan window's own pump lets events run (core/ui/EventPump.h).
constexpr auto kPumpInterval = std::chrono::milliseconds(20);

// What one exploration carries along: the progress window (if any), the cancel state and
// the throttle of event pumping.
class ScanContext {
  public:
    ScanContext() : FProgress(ScanProgressForm), FOwners(OwnerList && OwnerList->IsEnabled()) {}

    bool Cancelled() {
        if (!FCancelled && FProgress && FProgress->IsCancelled()) FCancelled = true;
        return FCancelled;
    }

    // Counts the folder in the window and lets events run.
    void ShowFolder(const TFolderItem* folder) {
        if (!FProgress) return;
        FProgress->SetCurrentFolder(ShortenPath(folder->GetFullPath(), 100));
        Pump();
    }

    void CountEntry() {
        if (!FProgress) return;
        if (++FEntries % kEntriesPerPump == 0 || (FEntries % 16 == 0 && Due())) Pump();
    }

    void AddFile(int64_t size) {
        if (FProgress) FProgress->AddFile(size);
    }

    // A folder kept from before with its contents counts as if it had been read again.
    void AddKept(const TFolderItem& folder) {
        if (FProgress) FProgress->AddKept(folder.GetFileCount(), folder.GetFolderCount(), folder.GetSize());
    }

    void AddUnreadable() {
        if (FProgress) FProgress->AddUnreadableFolder();
    }

    // Lets events run between the steps of sorting a large folder; null without a window.
    std::function<void()> SortPause() {
        if (!FProgress) return {};
        return [this] { Pump(); };
    }

    bool ReadOwners() const { return FOwners; }
    void BeginFolder() { FEntries = 0; }

  private:
    bool Due() const { return std::chrono::steady_clock::now() - FLastPump >= kPumpInterval; }
    void Pump() {
        FProgress->ProcessEvents();
        FLastPump = std::chrono::steady_clock::now();
    }

    IScanProgress* FProgress;
    bool FOwners;
    bool FCancelled = false;
    int64_t FEntries = 0;
    std::chrono::steady_clock::time_point FLastPump = std::chrono::steady_clock::now();
};

bool IsExcludedPath(const TFolderItem* folder) {
    return ExcludeFolderList && ExcludeFolderList->IsActive() &&
           ExcludeFolderList->IsExcluded(folder->GetFullPath());
}

int FolderDepth(const TFolderItem* folder) {
    int depth = 0;
    for (const TFolderItem* f = folder->GetParent(); f; f = f->GetParent())
        ++depth;
    return depth;
}

void ApplyEntry(TItem* item, const DirEntry& entry, uint32_t attributes, const ScanContext& context) {
    const struct statx& info = entry.info;
    item->SetModified(DateTimeFromStatx(info.stx_mtime));
    item->SetAccessed(DateTimeFromStatx(info.stx_atime));
    item->SetCreated((info.stx_mask & STATX_BTIME) ? DateTimeFromStatx(info.stx_btime) : 0);
    item->SetAttributes(attributes);
    if (context.ReadOwners()) item->SetOwnerIndex(OwnerList->FindOrAddUid(info.stx_uid));
}

TFileFolderItem* MakeFolder(TFolderItem* parent, const DirEntry& entry, uint32_t attributes,
                            const ScanContext& context) {
    auto* folder = TItem::Create<TFileFolderItem>(entry.name, parent);
    ApplyEntry(folder, entry, attributes, context);
    return folder;
}

TFileItem* MakeFile(TFolderItem* parent, const DirEntry& entry, uint32_t attributes, ScanContext& context) {
    const int64_t size = FileBytes(entry.info);
    const bool compressed = attributes & (kAttrCompressed | kAttrSparse);
    TFileItem* file =
        NewFileItem(parent, entry.name, size, compressed, compressed ? AllocatedBytes(entry.info) : 0);
    context.AddFile(size);
    ApplyEntry(file, entry, attributes, context);
    file->UpdateType();
    return file;
}

void MarkExplored(TFolderItem* folder) {
    folder->SetListed(true);
    folder->SetComplete(true);
    folder->SetSubLevelListed(true);
}

// Builds items from what the walk reads: every entry becomes an item as it is listed, and
// subfolders are entered in turn unless the exclusion list names them.
class TItemBuilder : public IFolderVisitor {
  public:
    explicit TItemBuilder(ScanContext& context) : FContext(context) {}

    bool Cancelled() override { return FContext.Cancelled(); }

    void* Entry(void* folder, const DirEntry& entry, uint32_t attributes, bool enterable) override {
        auto* parent = static_cast<TFolderItem*>(folder);
        FContext.CountEntry();
        if (attributes & kAttrDirectory) {
            TFileFolderItem* child = MakeFolder(parent, entry, attributes, FContext);
            MarkExplored(child);
            parent->AddChild(child);
            return enterable ? child : nullptr;
        }
        parent->AddChild(MakeFile(parent, entry, attributes, FContext));
        return nullptr;
    }

    bool Entering(void*, const WalkSubfolder& subfolder) override {
        auto* child = static_cast<TFolderItem*>(subfolder.folder);
        FContext.ShowFolder(child);
        FContext.BeginFolder();
        return !FContext.Cancelled() && !IsExcludedPath(child);
    }

    void Left(void* folder) override {
        static_cast<TFolderItem*>(folder)->SortChildren(FContext.SortPause());
    }

    void Unreadable(void* folder, int error) override {
        static_cast<TFolderItem*>(folder)->SetReadError(error);
        FContext.AddUnreadable();
    }

  protected:
    ScanContext& FContext;
};

// Refreshes one folder's own entries in place: unchanged subfolders are kept with their
// contents, new ones explored, replaced and vanished entries taken out in one pass at the
// end. Below the refreshed folder it builds like a scan.
class TRefresher : public TItemBuilder {
  public:
    TRefresher(ScanContext& context, TFolderItem* folder) : TItemBuilder(context), FFolder(folder) {
        // What is on disk is decided by exact name bytes: Linux names are case-sensitive,
        // so a.txt and A.txt are two entries.
        for (TItem* child : folder->GetChildren())
            if (child->IsFile() || dynamic_cast<TFileFolderItem*>(child))
                FRemaining.emplace(child->GetNameUTF8(), child);
    }

    void* Entry(void* folder, const DirEntry& entry, uint32_t attributes, bool enterable) override {
        if (folder != FFolder) return TItemBuilder::Entry(folder, entry, attributes, enterable);
        const auto found = FRemaining.find(entry.name);
        TItem* old = found != FRemaining.end() ? found->second : nullptr;
        if (old) FRemaining.erase(found);
        if ((attributes & kAttrDirectory) && old && old->IsFolder()) {
            FContext.CountEntry();
            ApplyEntry(old, entry, attributes, FContext); // kept with its contents
            FContext.AddKept(*static_cast<TFolderItem*>(old));
            return nullptr;
        }
        if (old) FGone.insert(old);
        return TItemBuilder::Entry(folder, entry, attributes, enterable);
    }

    void Left(void* folder) override {
        if (folder != FFolder) TItemBuilder::Left(folder);
    }

    // Takes out what was replaced or is no longer on disk, then sorts the folder.
    void Finish() {
        for (const auto& [name, child] : FRemaining)
            FGone.insert(child);
        if (!FGone.empty()) {
            FFolder->GetChildren().RemoveIf([&](TItem* child) { return FGone.count(child) > 0; });
            FreeItems(std::vector<TItem*>(FGone.begin(), FGone.end())); // one notice for them all
        }
        FFolder->SortChildren(FContext.SortPause());
    }

  private:
    TFolderItem* FFolder;
    std::unordered_map<std::string_view, TItem*> FRemaining;
    std::unordered_set<TItem*> FGone;
};

// Opens the folder of an item. The top of its tree (a drive, a manual exploration, a root
// made from a path) is opened by the path the user gave, following a symlink there; every
// folder below it is opened by name from its parent and never through a symlink, so a
// folder replaced by a link since it was scanned is not read from the link's target.
int OpenItemFolder(const TFolderItem* folder) {
    std::vector<const TFolderItem*> below;
    const TFolderItem* top = folder;
    while (!top->IsTopItem() && top->GetParent()) {
        below.push_back(top);
        top = top->GetParent();
    }
    int fd = OpenDirectory(top->GetFullPathUTF8().c_str());
    for (auto it = below.rbegin(); it != below.rend() && fd >= 0; ++it) {
        const std::string name((*it)->GetNameUTF8());
        const int next = OpenDirectoryAt(fd, name.c_str());
        const int error = errno;
        CloseDirectory(fd);
        fd = next;
        errno = error; // why the folder could not be opened, for its mark
    }
    return fd;
}

// Explores the folder from `fd` (taken over); false when cancelled.
bool ExploreFrom(TFolderItem* folder, ScanContext& context, const std::function<int()>& open) {
    if (IsExcludedPath(folder) || (folder->GetAttributes() & kEnterNever)) return true;
    const int depth = FolderDepth(folder);
    if (depth >= kMaxItemDepth) return true;
    TItemBuilder builder(context);
    TFolderWalk(builder).Run(open(), folder, depth);
    return !context.Cancelled();
}

} // namespace

void ListSubfolders(TFolderItem* folder) {
    if (IsExcludedPath(folder) || (folder->GetAttributes() & kEnterNever)) return;
    const int fd = OpenItemFolder(folder);
    struct statx self {};
    if (fd < 0) {
        folder->SetReadError(errno);
        return;
    }
    if (StatDirectory(fd, self)) {
        ScanContext context;
        DirectoryReader reader(fd);
        DirEntry entry;
        while (reader.Next(entry)) {
            const uint32_t attributes = AttributesFromStatx(entry.info, entry.name, self);
            if (attributes & kAttrDirectory) folder->AddChild(MakeFolder(folder, entry, attributes, context));
        }
        folder->SetReadError(reader.Error());
    }
    CloseDirectory(fd);
    folder->SortChildren();
}

bool ScanFolder(const std::string& path, TFolderItem* folder) {
    ScanContext context;
    context.ShowFolder(folder);
    if (context.Cancelled()) return false;
    return ExploreFrom(folder, context, [&path] { return OpenDirectory(path.c_str()); });
}

bool ExploreFolder(TFolderItem* folder) {
    ScanContext context;
    context.ShowFolder(folder);
    if (context.Cancelled()) return false;
    return ExploreFrom(folder, context, [folder] { return OpenItemFolder(folder); });
}

bool RefreshFolder(TFolderItem* folder) {
    ScanContext context;
    context.ShowFolder(folder);
    if (context.Cancelled()) return false;
    TRefresher refresher(context, folder);
    folder->SetReadError(0); // marked again if it still cannot be read
    TFolderWalk(refresher).Run(OpenItemFolder(folder), folder, FolderDepth(folder));
    if (context.Cancelled()) return false;
    refresher.Finish();
    return true;
}

// The folder operations that drive the workers.

void TFolderItem::ListLevel(bool reset, bool alsoChildren) {
    TRecomputeBatch batch;
    if (reset) SetListed(false);
    if (!IsListed()) {
        Clear();
        ListSubfolders(this);
        SetListed(true);
    }
    if (alsoChildren) ListChildrenLevel();
    RecomputeFromTop();
}

void TFolderItem::ListChildrenLevel() {
    TRecomputeBatch batch;
    for (int i = 0; i < GetChildCount(); ++i) {
        TItem* child = GetChild(i);
        if (child && child->IsFolder()) static_cast<TFolderItem*>(child)->ListLevel(false, false);
    }
    SetSubLevelListed(true);
}

namespace {

// Runs a scan in the open scan window, in a new one, or (without windows) directly.
bool RunScan(TFolderItem* folder, const std::function<bool()>& scan) {
    bool finished = false;
    const auto work = [&] { finished = scan(); };
    if (ScanProgressForm) {
        ScanProgressForm->SetCaptionPath(folder->GetFullPath());
        work();
    } else if (RunInScanWindow) {
        RunInScanWindow(folder->GetFullPath(), work);
    } else {
        work();
    }
    return finished;
}

bool FinishScan(TFolderItem* folder, bool finished) {
    TRecomputeBatch batch;
    if (!finished) folder->Clear(); // a cancelled scan leaves nothing of what it read
    folder->SetComplete(finished);
    if (finished) {
        folder->SetListed(true);
        folder->SetSubLevelListed(true);
    }
    folder->RecomputeFromTop();
    return finished;
}

} // namespace

bool TFolderItem::Explore() {
    TRecomputeBatch batch; // one recomputation for the clear and the result
    Clear();
    // The scan lists this folder now. A view that asks for its level while the scan window
    // lets events run (an expanded node fetching its rows) must find nothing left to list,
    // or it would add every subfolder a second time beside the scan's.
    SetListed(true);
    SetSubLevelListed(true);
    const bool finished = RunScan(this, [this] { return ExploreFolder(this); });
    return FinishScan(this, finished);
}

bool TFolderItem::Refresh() {
    const bool finished = RunScan(this, [this] { return RefreshFolder(this); });
    return FinishScan(this, finished);
}

} // namespace qm
