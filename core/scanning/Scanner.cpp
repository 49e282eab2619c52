#include "core/scanning/Scanner.h"

#include "core/formatting/ConvertHelp.h"
#include "core/scanning/ExcludeFolderList.h"
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/items/ItemFreeNotifier.h"
#include "core/items/OwnerList.h"
#include "core/scanning/ProgressWindow.h"
#include "platform/DirectoryListing.h"

#include <chrono>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qm {

ScanWindowRunner RunInScanWindow;

namespace {

constexpr uint32_t kEnterNever = kAttrReparsePoint;
constexpr int kEntriesPerPump = 250;
constexpr auto kPumpInterval = std::chrono::milliseconds(25);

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

// One folder on the walk's stack.
struct Frame {
    TFolderItem* folder;
    int fd;
    int depth;
    struct statx self;
    std::vector<TFolderItem*> subfolders; // still to enter
    size_t next = 0;
};

// The walk: each folder's listing is read whole, then its subfolders are entered one after
// another from an explicit stack, so neither the call stack nor the number of open
// descriptors grows with the depth of the tree.
class TreeWalk {
  public:
    explicit TreeWalk(ScanContext& context) : FContext(context) {}
    ~TreeWalk() {
        for (Frame& frame : FStack)
            CloseDirectory(frame.fd);
    }

    // Explores `folder`, whose descriptor `fd` the walk takes over.
    void Run(TFolderItem* folder, int fd) {
        if (!Push(folder, fd, FolderDepth(folder))) return;
        while (!FStack.empty()) {
            if (FContext.Cancelled()) return;
            Frame& top = FStack.back();
            if (top.next == top.subfolders.size()) {
                Pop();
                continue;
            }
            TFolderItem* child = top.subfolders[top.next++];
            const int depth = top.depth + 1;
            FContext.ShowFolder(child);
            if (FContext.Cancelled()) return;
            if (IsExcludedPath(child)) continue;
            const int parentFd = EnsureOpen(FStack.size() - 1);
            if (parentFd < 0) continue;
            const std::string name(child->GetNameUTF8());
            Push(child, OpenDirectoryAt(parentFd, name.c_str()), depth);
        }
    }

  private:
    bool Push(TFolderItem* folder, int fd, int depth) {
        if (fd < 0) return false; // unreadable: stays empty (and complete)
        Frame frame{folder, fd, depth, {}, {}, 0};
        if (!StatDirectory(fd, frame.self)) {
            CloseDirectory(fd);
            return false;
        }
        FStack.push_back(std::move(frame));
        ReadListing(FStack.back());
        LimitOpenDescriptors();
        return true;
    }

    void Pop() {
        Frame& top = FStack.back();
        CloseDirectory(top.fd);
        if (!FContext.Cancelled()) top.folder->SortChildren();
        FStack.pop_back();
    }

    void ReadListing(Frame& frame) {
        FContext.BeginFolder();
        DirectoryReader reader(frame.fd);
        DirEntry entry;
        const bool deepest = frame.depth + 1 >= kMaxItemDepth;
        while (!FContext.Cancelled() && reader.Next(entry)) {
            const uint32_t attributes = AttributesFromStatx(entry.info, entry.name, frame.self);
            if (attributes & kAttrDirectory) {
                TFileFolderItem* child = MakeFolder(frame.folder, entry, attributes, FContext);
                MarkExplored(child);
                frame.folder->AddChild(child);
                if (!(attributes & kEnterNever) && !deepest) frame.subfolders.push_back(child);
            } else {
                frame.folder->AddChild(MakeFile(frame.folder, entry, attributes, FContext));
            }
            FContext.CountEntry();
        }
    }

    // Keeps the first frame's descriptor and the newest ones; the rest are closed and
    // reopened by EnsureOpen when the walk comes back to them.
    void LimitOpenDescriptors() {
        if (FStack.size() <= static_cast<size_t>(kMaxOpenFolders)) return;
        Frame& old = FStack[FStack.size() - kMaxOpenFolders];
        CloseDirectory(old.fd);
        old.fd = -1;
    }

    // Opens the frame's folder again when its descriptor was closed: from the nearest
    // ancestor still open, down by name, holding only one extra descriptor at a time.
    int EnsureOpen(size_t index) {
        if (FStack[index].fd >= 0 || index == 0) return FStack[index].fd;
        size_t open = index;
        while (open > 0 && FStack[open].fd < 0)
            --open;
        int fd = FStack[open].fd;
        for (size_t k = open + 1; k <= index && fd >= 0; ++k) {
            const int next = Reopen(FStack[k], fd);
            if (k - 1 > open) {
                CloseDirectory(fd);
                FStack[k - 1].fd = -1;
            }
            fd = next;
        }
        return fd;
    }

    // Opens a folder again by name; if it is no longer the same folder, its remaining
    // subfolders are left unexplored rather than read from the wrong place.
    int Reopen(Frame& frame, int parentFd) {
        const std::string name(frame.folder->GetNameUTF8());
        const int fd = OpenDirectoryAt(parentFd, name.c_str());
        struct statx now {};
        if (fd < 0 || !StatDirectory(fd, now) || now.stx_ino != frame.self.stx_ino ||
            now.stx_dev_major != frame.self.stx_dev_major || now.stx_dev_minor != frame.self.stx_dev_minor) {
            CloseDirectory(fd);
            frame.subfolders.clear();
            frame.next = 0;
            return -1;
        }
        frame.fd = fd;
        return fd;
    }

    ScanContext& FContext;
    std::vector<Frame> FStack;
};

bool ExploreAt(TFolderItem* folder, int fd, ScanContext& context) {
    TreeWalk walk(context);
    walk.Run(folder, fd);
    return !context.Cancelled();
}

} // namespace

void ListSubfolders(const std::string& path, TFolderItem* folder) {
    if (IsExcludedPath(folder) || (folder->GetAttributes() & kEnterNever)) return;
    const int fd = OpenDirectory(path.c_str());
    struct statx self {};
    if (fd < 0) return;
    if (StatDirectory(fd, self)) {
        ScanContext context;
        DirectoryReader reader(fd);
        DirEntry entry;
        while (reader.Next(entry)) {
            const uint32_t attributes = AttributesFromStatx(entry.info, entry.name, self);
            if (attributes & kAttrDirectory) folder->AddChild(MakeFolder(folder, entry, attributes, context));
        }
    }
    CloseDirectory(fd);
    folder->SortChildren();
}

bool ScanFolder(const std::string& path, TFolderItem* folder) {
    ScanContext context;
    context.ShowFolder(folder);
    if (context.Cancelled()) return false;
    if (IsExcludedPath(folder) || (folder->GetAttributes() & kEnterNever)) return true;
    if (FolderDepth(folder) >= kMaxItemDepth) return true;
    return ExploreAt(folder, OpenDirectory(path.c_str()), context);
}

bool RefreshFolder(TFolderItem* folder) {
    ScanContext context;
    // What is on disk is decided by exact name bytes: Linux names are case-sensitive, so
    // a.txt and A.txt are two entries.
    std::unordered_map<std::string_view, TItem*> remaining;
    for (TItem* child : folder->GetChildren())
        if (child->IsFile() || dynamic_cast<TFileFolderItem*>(child))
            remaining.emplace(child->GetNameUTF8(), child);

    context.ShowFolder(folder);
    if (context.Cancelled()) return false;
    const int fd = OpenDirectory(folder->GetFullPathUTF8().c_str());
    struct statx self {};
    std::unordered_set<TItem*> gone; // taken out in one pass at the end
    if (fd >= 0 && StatDirectory(fd, self)) {
        const bool deepest = FolderDepth(folder) + 1 >= kMaxItemDepth;
        DirectoryReader reader(fd);
        DirEntry entry;
        context.BeginFolder();
        while (!context.Cancelled() && reader.Next(entry)) {
            const uint32_t attributes = AttributesFromStatx(entry.info, entry.name, self);
            const auto found = remaining.find(entry.name);
            TItem* old = found != remaining.end() ? found->second : nullptr;
            if (old) remaining.erase(found);
            if (attributes & kAttrDirectory) {
                if (old && old->IsFolder()) {
                    ApplyEntry(old, entry, attributes, context); // kept with its contents
                } else {
                    if (old) gone.insert(old);
                    TFileFolderItem* child = MakeFolder(folder, entry, attributes, context);
                    folder->AddChild(child);
                    if (!(attributes & kEnterNever) && !deepest && !IsExcludedPath(child)) {
                        context.ShowFolder(child);
                        const std::string name(entry.name);
                        TreeWalk(context).Run(child, OpenDirectoryAt(fd, name.c_str()));
                    }
                    MarkExplored(child);
                }
            } else {
                if (old) gone.insert(old);
                folder->AddChild(MakeFile(folder, entry, attributes, context));
            }
            context.CountEntry();
        }
    }
    CloseDirectory(fd);
    if (context.Cancelled()) return false;
    for (const auto& [name, child] : remaining)
        gone.insert(child);
    if (!gone.empty()) {
        folder->GetChildren().RemoveIf([&](TItem* child) { return gone.count(child) > 0; });
        for (TItem* child : gone)
            FreeItem(child);
    }
    folder->SortChildren();
    return true;
}

// The folder operations that drive the workers.

void TFolderItem::ListLevel(bool reset, bool alsoChildren) {
    TRecomputeBatch batch;
    if (reset) SetListed(false);
    if (!IsListed()) {
        Clear();
        ListSubfolders(GetFullPathUTF8(), this);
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
    const bool finished = RunScan(this, [this] { return ScanFolder(GetFullPathUTF8(), this); });
    return FinishScan(this, finished);
}

bool TFolderItem::Refresh() {
    const bool finished = RunScan(this, [this] { return RefreshFolder(this); });
    return FinishScan(this, finished);
}

} // namespace qm
