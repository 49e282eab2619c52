// The one walk over folders on disk that the scanner and the report generator share. A
// folder's listing is read whole, then its subfolders are entered one after another from an
// explicit stack. Every subfolder is opened relative to its parent's descriptor without
// following a symlink, and must still be the folder the listing showed (device and inode):
// a folder swapped for a symlink, or for another folder, between listing and entering is
// left empty instead of being read from somewhere else. Mount points, folders on another
// device and folders at the depth bound are shown but never entered. Paths are never built,
// so a tree deeper than PATH_MAX is read whole, and at most kMaxOpenFolders descriptors are
// held however deep the walk goes.
#pragma once

#include "platform/DirectoryListing.h"

#include <functional>
#include <string>
#include <vector>

namespace qm {

inline constexpr int kMaxOpenFolders = 64;

// A subfolder as its parent's listing showed it, waiting to be visited.
struct WalkSubfolder {
    std::string name;
    struct statx info;
    uint32_t attributes;
    // What the visitor kept for it when it was listed.
    void* folder;
    // False for a mount point, a folder on another device, one at the depth bound or one
    // whose parent could not be opened again: it is visited, but left at once, unopened.
    bool enterable;
};

// What a walk reports, in this order for each folder: its entries, then each subfolder kept
// from them (Entering, then that subfolder's own visit, then Left).
class IFolderVisitor {
  public:
    virtual ~IFolderVisitor() = default;
    // Polled once per entry; a cancelled walk stops where it is and calls nothing more.
    virtual bool Cancelled() { return false; }
    // One entry of the folder being read (known to the visitor as `folder`), in the order
    // of the listing. For a subfolder, a non-null result keeps it for a visit later under
    // that handle; null leaves it out. The result is ignored for anything else.
    virtual void* Entry(void* folder, const DirEntry& entry, uint32_t attributes, bool enterable) = 0;
    // The walk turns to a kept subfolder of `parent`; false passes it by (no Left follows).
    virtual bool Entering(void* parent, const WalkSubfolder& subfolder) = 0;
    // Done with a folder: its entries and subfolders were all visited. A folder that could
    // not be opened, was no longer the one listed or is never entered is left at once.
    virtual void Left(void* folder) = 0;
    // The walk meant to read the folder but opening or listing it failed with `error` (an
    // errno value); what was listed before the failure has been reported. Comes before the
    // folder's Left. Folders never meant to be entered (mount points, the depth bound) and
    // folders that were no longer the ones listed are not unreadable.
    virtual void Unreadable(void* folder, int error) {
        (void)folder;
        (void)error;
    }
};

// Whether the walk enters a subfolder with these attributes lying `depth` below the root of
// the item tree.
bool IsEnterable(uint32_t attributes, int depth);

// Opens the subfolder `name` of the folder open on parentFd without following a symlink, and
// only if it is still the folder `listed` describes; `self` receives its statx. -1 otherwise,
// with `error` the errno of a failed open (0 when the folder was no longer the one listed).
int OpenListedFolder(int parentFd, const std::string& name, const struct statx& listed, struct statx& self,
                     int& error);

class TFolderWalk {
  public:
    explicit TFolderWalk(IFolderVisitor& visitor) : FVisitor(visitor) {}
    ~TFolderWalk();
    TFolderWalk(const TFolderWalk&) = delete;
    TFolderWalk& operator=(const TFolderWalk&) = delete;

    // Walks the folder open on fd (the walk takes the descriptor; -1 means it could not be
    // opened, with errno telling why, and it is left at once), known to the visitor as
    // `folder`, lying `depth` below the root of the item tree.
    void Run(int fd, void* folder, int depth);

  private:
    struct Frame {
        std::string name;
        void* folder;
        int fd;
        int depth;
        struct statx self;
        std::vector<WalkSubfolder> subfolders; // still to visit
        size_t next = 0;
    };

    bool Push(int fd, const struct statx& self, std::string name, void* folder, int depth, int error);
    void Pop();
    void ReadListing(Frame& frame);
    void EnterNext();
    void LimitOpenDescriptors();
    int EnsureOpen(size_t index);
    int Reopen(Frame& frame, int parentFd);
    static void LeaveRestUnopened(Frame& frame);

    IFolderVisitor& FVisitor;
    std::vector<Frame> FStack;
};

// Test seam: called with the parent's descriptor and the name just before a listed
// subfolder is opened, so a test can swap the folder at exactly that moment.
extern std::function<void(int parentFd, const std::string& name)> BeforeOpeningListedFolder;

} // namespace qm
