#include "core/shell/TreeRemoval.h"

#include "core/shell/FolderDescriptors.h"
#include "core/shell/PathGuard.h"
#include "platform/Process.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>

namespace qm {

namespace {

class TreeRemover {
  public:
    TreeRemover(const FileOpProgress& progress, uint64_t& removed) : FProgress(progress), FRemoved(removed) {}

    // Removes `name` in the folder `parentFd`; `path` is its whole path, for messages.
    void Remove(int parentFd, const QByteArray& name, const QByteArray& path) {
        struct stat info {};
        if (fstatat(parentFd, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) return Fail(path, errno);
        if (!S_ISDIR(info.st_mode)) {
            if (unlinkat(parentFd, name.constData(), 0) != 0) return Fail(path, errno);
            ++FRemoved;
            return;
        }
        RemoveFolder(parentFd, name, path, info);
    }

    void Finish(FileOpEntry& entry) const {
        entry.status = FCancelled ? FileOpStatus::Cancelled : FFailed ? FileOpStatus::Failed : FileOpStatus::Done;
        if (FFailed) {
            entry.error = FError;
            entry.message = QString::fromStdString(ErrorText(FError)) + QStringLiteral(": ") +
                            QString::fromUtf8(FErrorPath);
        }
    }

  private:
    struct Level {
        QByteArray name;
        struct stat info;
        std::set<QByteArray> left; // entries that could not be removed: not tried again
    };

    bool GoOn(const QByteArray& path) {
        if (!FCancelled && FProgress && !FProgress(path, FRemoved)) FCancelled = true;
        return !FCancelled;
    }

    void Fail(const QByteArray& path, int error) {
        if (FFailed) return;
        FFailed = true;
        FError = error;
        FErrorPath = path;
    }

    // Removes the non-folders of the open folder and answers the first subfolder to enter
    // (with its status), or an empty name when none is left.
    QByteArray NextSubfolder(DIR* dir, Level& level, const QByteArray& path, struct stat& found) {
        rewinddir(dir);
        while (const dirent* entry = readdir(dir)) {
            const QByteArray name(entry->d_name);
            if (name == "." || name == ".." || level.left.count(name)) continue;
            const QByteArray entryPath = path + '/' + name;
            if (!GoOn(entryPath)) return {};
            struct stat info {};
            if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) {
                    Fail(entryPath, errno);
                    level.left.insert(name);
                }
                continue;
            }
            if (S_ISDIR(info.st_mode)) {
                if (info.st_dev == FDevice) {
                    found = info;
                    return name;
                }
                // Another file system mounted here: not ours to empty.
                Fail(entryPath, EXDEV);
                level.left.insert(name);
                continue;
            }
            if (unlinkat(dirfd(dir), entry->d_name, 0) == 0) {
                ++FRemoved;
            } else if (errno != ENOENT) {
                Fail(entryPath, errno);
                level.left.insert(name);
            }
        }
        return {};
    }

    void RemoveFolder(int parentFd, const QByteArray& name, const QByteArray& rootPath, const struct stat& info) {
        FDevice = info.st_dev;
        DIR* dir = OpenSameFolder(parentFd, name.constData(), info);
        if (!dir) {
            // An unreadable folder may still be empty.
            if (unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0) {
                ++FRemoved;
                return;
            }
            return Fail(rootPath, errno == ENOTEMPTY ? EACCES : errno);
        }
        std::vector<Level> levels{{name, info, {}}};
        QByteArray path = rootPath;
        while (dir) {
            struct stat childInfo {};
            const QByteArray child = NextSubfolder(dir, levels.back(), path, childInfo);
            if (FCancelled) break;
            if (!child.isEmpty()) {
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
            int outerFd = parentFd;
            if (!levels.empty()) {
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
            if (!levels.empty()) path.chop(done.name.size() + 1);
            if (unlinkat(outerFd, done.name.constData(), AT_REMOVEDIR) == 0) {
                ++FRemoved;
            } else {
                if (errno != ENOTEMPTY || done.left.empty()) Fail(donePath, errno);
                if (!levels.empty()) levels.back().left.insert(done.name);
            }
        }
        if (dir) closedir(dir);
    }

    const FileOpProgress& FProgress;
    uint64_t& FRemoved;
    dev_t FDevice = 0;
    bool FCancelled = false;
    bool FFailed = false;
    int FError = 0;
    QByteArray FErrorPath;
};

// Opens the folder holding the path's last step.
int OpenParent(const QByteArray& tidy, QByteArray& name) {
    const qsizetype slash = tidy.lastIndexOf('/');
    name = tidy.mid(slash + 1);
    const QByteArray parent = slash == 0 ? QByteArray("/") : tidy.left(slash);
    return open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

FileOpEntry RemoveTree(const QByteArray& path, const FileOpProgress& progress, uint64_t& removed) {
    FileOpEntry entry;
    entry.source = path;
    const QByteArray tidy = TidyPath(path);
    QByteArray name;
    const int parentFd = OpenParent(tidy, name);
    TreeRemover remover(progress, removed);
    if (parentFd < 0) {
        entry.status = FileOpStatus::Failed;
        entry.error = errno;
        entry.message = QString::fromStdString(ErrorText(entry.error));
        return entry;
    }
    remover.Remove(parentFd, name, tidy);
    close(parentFd);
    remover.Finish(entry);
    return entry;
}

FileOpReport DeletePaths(const QByteArrayList& paths, const FileOpProgress& progress) {
    FileOpReport report;
    uint64_t removed = 0;
    for (const QByteArray& path : paths) {
        if (report.cancelled) {
            report.entries.push_back({path, {}, FileOpStatus::Cancelled, 0, {}});
            continue;
        }
        if (const PathRefusal refusal = CheckRemovablePath(path); refusal != PathRefusal::None) {
            report.entries.push_back({path, {}, FileOpStatus::Refused, 0, RefusalText(refusal)});
            continue;
        }
        report.entries.push_back(RemoveTree(path, progress, removed));
        report.cancelled = report.entries.back().status == FileOpStatus::Cancelled;
    }
    return report;
}

} // namespace qm
