/*
 * Deletes listed files and folders for good. DeletePaths runs each entry past the path guard, and
 * RemoveTree checks that the entry is still the one listed before handing it to a TreeRemover. The
 * remover walks the tree without recursion, relative to folder descriptors, with a stack of
 * Levels. It unlinks non-folders as it meets them, enters subfolders, and removes each emptied
 * folder from its parent, which it reopens through "..". One removed-counter is shared by all
 * entries and fed to the progress callback. A failure is recorded and the walk goes on, while
 * cancellation stops it.
 */
#include "core/shell/TreeRemoval.h"

#include "core/shell/FolderDescriptors.h"
#include "core/shell/ListedEntry.h"
#include "core/shell/PathGuard.h"
#include "platform/DirectoryListing.h"
#include "platform/Process.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

namespace qm {

namespace {

// One remover serves one listed entry. It keeps only the first failure and goes on removing what
// it still can after it.
class TreeRemover {
  public:
    // Both members are references, so the progress function and the counter must outlive the
    // remover.
    TreeRemover(const FileOpProgress& progress, uint64_t& removed) : FProgress(progress), FRemoved(removed) {}

    // Removes `name` (status `info`) in the folder `parentFd`; `path` is its whole path, for
    // messages.
    void Remove(int parentFd, const QByteArray& name, const QByteArray& path, const struct stat& info) {
        if (!S_ISDIR(info.st_mode)) {
            if (unlinkat(parentFd, name.constData(), 0) != 0) return Fail(path, errno);
            ++FRemoved;
            return;
        }
        RemoveFolder(parentFd, name, path, info);
    }

    // Cancelled outranks Failed, and the message pairs the first error's text with its path.
    void Finish(FileOpEntry& entry) const {
        entry.status = FCancelled ? FileOpStatus::Cancelled
                       : FFailed  ? FileOpStatus::Failed
                                  : FileOpStatus::Done;
        if (FFailed) {
            entry.error = FError;
            entry.message = EntryErrorText(FError) + QStringLiteral(": ") + QString::fromUtf8(FErrorPath);
        }
    }

  private:
    // Each Level is one folder on the way down, with info as its status when opened; that info
    // checks the folder when it is reopened through "..".
    struct Level {
        QByteArray name;
        struct stat info;
        // NextSubfolder rescans from the start each time, so a name that keeps failing would come
        // back forever without this set.
        std::set<QByteArray> left; // entries that could not be removed: not tried again
    };

    bool GoOn(const QByteArray& path) {
        // Once cancelled, the progress function is not asked again; it gets the running count of
        // removed entries.
        if (!FCancelled && FProgress && !FProgress(path, FRemoved)) FCancelled = true;
        return !FCancelled;
    }

    void Fail(const QByteArray& path, int error) {
        // Later failures are dropped, so the report names the first one.
        if (FFailed) return;
        FFailed = true;
        FError = error;
        FErrorPath = path;
    }

    // Removes the non-folders of the open folder and answers the first subfolder to enter
    // (with its status), or an empty name when none is left.
    QByteArray NextSubfolder(DIR* dir, Level& level, const QByteArray& path, struct stat& found) {
        // Rewinding is needed because the folder is scanned again after each subfolder is left;
        // removed names no longer appear and names in left are skipped, so each scan makes
        // progress.
        rewinddir(dir);
        for (;;) {
            const dirent* entry = ReadFolderEntry(dir);
            if (!entry) {
                if (errno != 0) Fail(path, errno);
                break;
            }
            const QByteArray name(entry->d_name);
            if (name == "." || name == ".." || level.left.count(name)) continue;
            const QByteArray entryPath = path + '/' + name;
            if (!GoOn(entryPath)) return {};
            struct stat info {};
            // AT_SYMLINK_NOFOLLOW makes a link to a folder count as a non-folder, so the link is
            // unlinked and its target is untouched. ENOENT means the entry went away meanwhile and
            // is not a failure.
            if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) {
                    Fail(entryPath, errno);
                    level.left.insert(name);
                }
                continue;
            }
            if (S_ISDIR(info.st_mode)) {
                if (!IsMountPointAt(dirfd(dir), entry->d_name)) {
                    found = info;
                    return name;
                }
                // A file system (or a bind mount of a folder elsewhere) mounted here: not ours
                // to empty.
                Fail(entryPath, EXDEV);
                level.left.insert(name);
                continue;
            }
            // An entry already gone (ENOENT) counts neither as removed nor as failed.
            if (unlinkat(dirfd(dir), entry->d_name, 0) == 0) {
                ++FRemoved;
            } else if (errno != ENOENT) {
                Fail(entryPath, errno);
                level.left.insert(name);
            }
        }
        return {};
    }

    void RemoveFolder(int parentFd, const QByteArray& name, const QByteArray& rootPath,
                      const struct stat& info) {
        DIR* dir = OpenSameFolder(parentFd, name.constData(), info);
        if (!dir) {
            // An unreadable folder may still be empty.
            if (unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0) {
                ++FRemoved;
                return;
            }
            // ENOTEMPTY here means content that could not be listed, so it is reported as EACCES.
            return Fail(rootPath, errno == ENOTEMPTY ? EACCES : errno);
        }
        // The stack starts with the root folder; path grows by "/child" on each descent and is cut
        // back on each return.
        std::vector<Level> levels{{name, info, {}}};
        QByteArray path = rootPath;
        while (dir) {
            struct stat childInfo {};
            const QByteArray child = NextSubfolder(dir, levels.back(), path, childInfo);
            if (FCancelled) break;
            if (!child.isEmpty()) {
                // The outer folder is closed once the inner one opens, so only one folder stays
                // open whatever the depth.
                if (DIR* inner = OpenSameFolder(dirfd(dir), child.constData(), childInfo)) {
                    closedir(dir);
                    dir = inner;
                    levels.push_back({child, childInfo, {}});
                    path += '/' + child;
                } else if (unlinkat(dirfd(dir), child.constData(), AT_REMOVEDIR) == 0) {
                    ++FRemoved;
                } else {
                    Fail(path + '/' + child, errno == ENOTEMPTY ? EACCES : errno);
                    levels.back().left.insert(child);
                }
                continue;
            }
            // This folder holds nothing more that can go: leave it and remove it.
            const Level done = levels.back();
            levels.pop_back();
            DIR* outer = nullptr;
            // For the root level, the folder is removed from the caller's parentFd.
            int outerFd = parentFd;
            if (!levels.empty()) {
                // Going back up through ".." from the finished folder, checked against the
                // parent's stored status, avoids looking the parent up by path again.
                outer = OpenSameFolder(dirfd(dir), "..", levels.back().info);
                if (!outer) {
                    // The folder was moved away meanwhile: stop rather than guess where we are.
                    Fail(path, errno);
                    break;
                }
                outerFd = dirfd(outer);
            }
            closedir(dir);
            dir = outer;
            const QByteArray donePath = path;
            // Example: "/a/b/c" with done.name "c" loses 2 characters and becomes "/a/b"; at the
            // root level, path stays rootPath.
            if (!levels.empty()) path.chop(done.name.size() + 1);
            if (unlinkat(outerFd, done.name.constData(), AT_REMOVEDIR) == 0) {
                ++FRemoved;
            } else {
                // If the folder is not empty because of a child already recorded in left, that
                // cause is already reported; the parent then skips this name on its rescans.
                if (errno != ENOTEMPTY || done.left.empty()) Fail(donePath, errno);
                if (!levels.empty()) levels.back().left.insert(done.name);
            }
        }
        // After a break the current folder is still open; after the root is removed, dir is null.
        if (dir) closedir(dir);
    }

    const FileOpProgress& FProgress;
    uint64_t& FRemoved;
    bool FCancelled = false;
    bool FFailed = false;
    int FError = 0;
    QByteArray FErrorPath;
};

} // namespace

FileOpEntry RemoveTree(const ListedEntry& listed, const FileOpProgress& progress, uint64_t& removed) {
    FileOpEntry entry;
    entry.source = listed.path;
    ListedParent parent(listed);
    struct stat info {};
    // A failed check reports Failed and removes nothing.
    if (const int error = parent.CheckEntry(info); error != 0) {
        entry.status = FileOpStatus::Failed;
        entry.error = error;
        entry.message = EntryErrorText(error);
        return entry;
    }
    TreeRemover remover(progress, removed);
    remover.Remove(parent.Fd(), parent.Name(), parent.Path(), info);
    remover.Finish(entry);
    return entry;
}

FileOpReport DeletePaths(const ListedEntries& entries, const FileOpProgress& progress) {
    FileOpReport report;
    // The count runs across all entries, so the progress function sees a running total for the
    // whole operation.
    uint64_t removed = 0;
    for (const ListedEntry& listed : entries) {
        const QByteArray& path = listed.path;
        // After a cancellation, the remaining entries are marked Cancelled without being checked.
        if (report.cancelled) {
            report.entries.push_back({path, {}, FileOpStatus::Cancelled, 0, {}});
            continue;
        }
        if (const PathRefusal refusal = CheckRemovablePath(path); refusal != PathRefusal::None) {
            report.entries.push_back({path, {}, FileOpStatus::Refused, 0, RefusalText(refusal)});
            continue;
        }
        report.entries.push_back(RemoveTree(listed, progress, removed));
        report.cancelled = report.entries.back().status == FileOpStatus::Cancelled;
    }
    return report;
}

} // namespace qm
