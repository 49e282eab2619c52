#include "core/scanning/FolderWalk.h"

#include "core/items/Item.h"

#include <cerrno>

namespace qm {

std::function<void(int parentFd, const std::string& name)> BeforeOpeningListedFolder;

namespace {

bool SameFolder(const struct statx& a, const struct statx& b) {
    return a.stx_ino == b.stx_ino && a.stx_dev_major == b.stx_dev_major && a.stx_dev_minor == b.stx_dev_minor;
}

} // namespace

bool IsEnterable(uint32_t attributes, int depth) {
    return !(attributes & kAttrReparsePoint) && depth < kMaxItemDepth;
}

int OpenListedFolder(int parentFd, const std::string& name, const struct statx& listed, struct statx& self,
                     int& error) {
    error = 0;
    const int fd = OpenDirectoryAt(parentFd, name.c_str());
    if (fd < 0) {
        error = errno;
        return -1;
    }
    const bool stated = StatDirectory(fd, self);
    if (!stated) error = errno;
    if (!stated || !SameFolder(self, listed)) {
        CloseDirectory(fd);
        return -1;
    }
    return fd;
}

TFolderWalk::~TFolderWalk() {
    for (Frame& frame : FStack)
        CloseDirectory(frame.fd);
}

void TFolderWalk::Run(int fd, void* folder, int depth) {
    int error = fd < 0 ? errno : 0;
    struct statx self {};
    if (fd >= 0 && !StatDirectory(fd, self)) {
        error = errno;
        CloseDirectory(fd);
        fd = -1;
    }
    if (!Push(fd, self, std::string(), folder, depth, error)) return;
    while (!FStack.empty()) {
        if (FVisitor.Cancelled()) return;
        if (FStack.back().next == FStack.back().subfolders.size())
            Pop();
        else
            EnterNext();
    }
}

// Takes over the descriptor and reads the folder's listing; a folder that could not be
// opened is left at once (unreadable when opening it failed with `error`).
bool TFolderWalk::Push(int fd, const struct statx& self, std::string name, void* folder, int depth,
                       int error) {
    if (fd < 0) {
        if (error != 0) FVisitor.Unreadable(folder, error);
        FVisitor.Left(folder);
        return false;
    }
    FStack.push_back(Frame{std::move(name), folder, fd, depth, self, {}, 0});
    ReadListing(FStack.back());
    LimitOpenDescriptors();
    return true;
}

void TFolderWalk::Pop() {
    Frame& top = FStack.back();
    CloseDirectory(top.fd);
    void* folder = top.folder;
    FStack.pop_back();
    FVisitor.Left(folder);
}

void TFolderWalk::ReadListing(Frame& frame) {
    DirectoryReader reader(frame.fd);
    DirEntry entry;
    const int childDepth = frame.depth + 1;
    while (!FVisitor.Cancelled() && reader.Next(entry)) {
        const uint32_t attributes = AttributesFromStatx(entry.info, entry.name, frame.self);
        if (!(attributes & kAttrDirectory)) {
            FVisitor.Entry(frame.folder, entry, attributes, false);
            continue;
        }
        const bool enterable = IsEnterable(attributes, childDepth);
        if (void* kept = FVisitor.Entry(frame.folder, entry, attributes, enterable))
            frame.subfolders.push_back({std::string(entry.name), entry.info, attributes, kept, enterable});
    }
    if (reader.Error() != 0) FVisitor.Unreadable(frame.folder, reader.Error());
}

void TFolderWalk::EnterNext() {
    const size_t parent = FStack.size() - 1;
    WalkSubfolder subfolder = std::move(FStack[parent].subfolders[FStack[parent].next++]);
    if (!FVisitor.Entering(FStack[parent].folder, subfolder)) return;
    int fd = -1;
    int error = 0;
    struct statx self {};
    if (subfolder.enterable) {
        const int parentFd = EnsureOpen(parent);
        if (parentFd >= 0) {
            if (BeforeOpeningListedFolder) BeforeOpeningListedFolder(parentFd, subfolder.name);
            fd = OpenListedFolder(parentFd, subfolder.name, subfolder.info, self, error);
        } else {
            LeaveRestUnopened(FStack[parent]);
        }
    }
    Push(fd, self, std::move(subfolder.name), subfolder.folder, FStack[parent].depth + 1, error);
}

// Keeps the first frame's descriptor and the newest ones; the rest are closed and reopened
// by EnsureOpen when the walk comes back to them.
void TFolderWalk::LimitOpenDescriptors() {
    if (FStack.size() <= static_cast<size_t>(kMaxOpenFolders)) return;
    Frame& old = FStack[FStack.size() - kMaxOpenFolders];
    CloseDirectory(old.fd);
    old.fd = -1;
}

// Opens the frame's folder again when its descriptor was closed: from the nearest ancestor
// still open, down by name, holding only one extra descriptor at a time.
int TFolderWalk::EnsureOpen(size_t index) {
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
// subfolders are left empty rather than read from the wrong place.
int TFolderWalk::Reopen(Frame& frame, int parentFd) {
    struct statx now {};
    int error = 0;
    const int fd = OpenListedFolder(parentFd, frame.name, frame.self, now, error);
    if (fd < 0) {
        LeaveRestUnopened(frame);
        return -1;
    }
    frame.fd = fd;
    return fd;
}

// The subfolders of a folder that cannot be opened again are still visited, but empty.
void TFolderWalk::LeaveRestUnopened(Frame& frame) {
    for (size_t i = frame.next; i < frame.subfolders.size(); ++i)
        frame.subfolders[i].enterable = false;
}

} // namespace qm
