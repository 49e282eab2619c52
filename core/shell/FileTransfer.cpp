#include "core/shell/FileTransfer.h"

#include "core/shell/CollisionNames.h"
#include "core/shell/FolderDescriptors.h"
#include "core/shell/ListedEntry.h"
#include "core/shell/PathGuard.h"
#include "core/shell/TreeRemoval.h"
#include "platform/Process.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace qm {

namespace {

constexpr size_t kCopyBlock = 1 << 20;

QString ErrorMessage(int error, const QByteArray& path) {
    return EntryErrorText(error) + QStringLiteral(": ") + QString::fromUtf8(path);
}

// A file descriptor closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd = -1) : FFd(fd) {}
    ~Fd() {
        if (FFd >= 0) close(FFd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return FFd; }
    bool Valid() const { return FFd >= 0; }
    void Reset(int fd) {
        if (FFd >= 0) close(FFd);
        FFd = fd;
    }

  private:
    int FFd;
};

// Whether the folder open as `folderFd` is the folder `info` or lies below it: walks up
// through ".." to the root. Unsure (an unreadable step) counts as below.
bool IsSameOrBelow(int folderFd, const struct stat& info) {
    int fd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int step = 0; fd >= 0 && step < 100000; ++step) {
        struct stat here {};
        struct stat above {};
        if (fstat(fd, &here) != 0) break;
        if (SameFile(here, info)) break;
        const int up = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = up;
        if (fd < 0 || fstat(fd, &above) != 0) break;
        if (SameFile(above, here)) {
            close(fd);
            return false; // reached the root
        }
    }
    if (fd >= 0) close(fd);
    return true;
}

// The permission bits a copy keeps: set-user and set-group bits only while the copy has the
// owner and group of its source.
mode_t KeptMode(const struct stat& source, int copyFd) {
    struct stat copy {};
    const bool sameOwner =
        fstat(copyFd, &copy) == 0 && copy.st_uid == source.st_uid && copy.st_gid == source.st_gid;
    return source.st_mode & (sameOwner ? 07777 : 01777);
}

void KeepTimes(int fd, const struct stat& source) {
    const timespec times[2] = {source.st_atim, source.st_mtim};
    futimens(fd, times);
}

class Copier {
  public:
    explicit Copier(const FileOpProgress& progress) : FProgress(progress) {}

    bool Cancelled() const { return FCancelled; }
    // The source holds the very folder its copy was being made in (seen through a bind mount
    // that a walk up from the target could not see): the copy stopped.
    bool IntoItself() const { return FIntoItself; }
    int Error() const { return FError; }
    const QByteArray& ErrorPath() const { return FErrorPath; }

    // Copies `name` of `sourceDirFd` (status `info`) into `targetDirFd` under a free name
    // based on the same name. Returns the name it took, or an empty name when nothing was
    // made; a partial folder copy keeps its name (Error() tells).
    QByteArray CopyTop(int sourceDirFd, const QByteArray& name, const struct stat& info, int targetDirFd,
                       const QByteArray& sourcePath, const QByteArray& targetFolder) {
        QByteArray chosen;
        if (!S_ISDIR(info.st_mode)) {
            if (!CopyLeaf(sourceDirFd, name, info, targetDirFd, true, chosen, sourcePath)) return {};
            return chosen;
        }
        const int made = CreateUnderFreeName(
            name, true,
            [&](const QByteArray& candidate) {
                return mkdirat(targetDirFd, candidate.constData(), 0700) == 0 ? 0 : errno;
            },
            chosen);
        if (made != 0) {
            Fail(targetFolder + '/' + name, made);
            return {};
        }
        if (fstatat(targetDirFd, chosen.constData(), &FCopyTop, AT_SYMLINK_NOFOLLOW) != 0) {
            Fail(targetFolder + '/' + chosen, errno);
            return chosen;
        }
        CopyFolder(sourceDirFd, name, info, targetDirFd, chosen, sourcePath);
        return chosen;
    }

  private:
    bool GoOn(const QByteArray& path) {
        if (!FCancelled && FProgress && !FProgress(path, FBytes)) FCancelled = true;
        return !FCancelled;
    }

    void Fail(const QByteArray& path, int error) {
        if (FError != 0) return;
        FError = error;
        FErrorPath = path;
    }

    // Copies a non-folder. With `renameOnCollision` a taken name gets a number; without it
    // the exact name must be free (inside a folder this copy just made).
    bool CopyLeaf(int sourceDirFd, const QByteArray& name, const struct stat& info, int targetDirFd,
                  bool renameOnCollision, QByteArray& chosen, const QByteArray& sourcePath) {
        const auto create = [&](const std::function<int(const QByteArray&)>& make) {
            if (renameOnCollision) return CreateUnderFreeName(name, false, make, chosen);
            chosen = name;
            return make(name);
        };
        int error = 0;
        if (S_ISREG(info.st_mode)) {
            error = CopyRegularFile(sourceDirFd, name, info, targetDirFd, create, sourcePath);
        } else if (S_ISLNK(info.st_mode)) {
            const QByteArray target = ReadLink(sourceDirFd, name);
            if (target.isNull()) {
                error = errno ? errno : EIO;
            } else {
                error = create([&](const QByteArray& candidate) {
                    return symlinkat(target.constData(), targetDirFd, candidate.constData()) == 0 ? 0 : errno;
                });
                if (error == 0) {
                    const timespec times[2] = {info.st_atim, info.st_mtim};
                    utimensat(targetDirFd, chosen.constData(), times, AT_SYMLINK_NOFOLLOW);
                }
            }
        } else if (S_ISFIFO(info.st_mode)) {
            error = create([&](const QByteArray& candidate) {
                return mkfifoat(targetDirFd, candidate.constData(), info.st_mode & 0777) == 0 ? 0 : errno;
            });
            if (error == 0) {
                const timespec times[2] = {info.st_atim, info.st_mtim};
                utimensat(targetDirFd, chosen.constData(), times, AT_SYMLINK_NOFOLLOW);
            }
        } else {
            error = ENOTSUP; // devices and sockets are not copied
        }
        if (error != 0 && error != ECANCELED) Fail(sourcePath, error);
        return error == 0;
    }

    static QByteArray ReadLink(int dirFd, const QByteArray& name) {
        QByteArray target(256, Qt::Uninitialized);
        for (;;) {
            const ssize_t length = readlinkat(dirFd, name.constData(), target.data(), target.size());
            if (length < 0) return {};
            if (length < target.size()) {
                target.truncate(length);
                return target;
            }
            target.resize(target.size() * 2);
        }
    }

    int CopyRegularFile(int sourceDirFd, const QByteArray& name, const struct stat& info, int targetDirFd,
                        const std::function<int(const std::function<int(const QByteArray&)>&)>& create,
                        const QByteArray& sourcePath) {
        // Non-blocking, so a file swapped for a pipe meanwhile cannot hang the copy.
        Fd in(
            openat(sourceDirFd, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!in.Valid()) return errno;
        struct stat opened {};
        if (fstat(in.Get(), &opened) != 0) return errno;
        if (!S_ISREG(opened.st_mode) || !SameFile(opened, info)) return ESTALE;
        int outFd = -1;
        QByteArray chosen;
        const int made = create([&](const QByteArray& candidate) {
            outFd = openat(targetDirFd, candidate.constData(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            chosen = candidate;
            return outFd >= 0 ? 0 : errno;
        });
        if (made != 0) return made;
        Fd out(outFd);
        int error = CopyData(in.Get(), out.Get(), opened.st_size, sourcePath);
        if (error == 0 && fchmod(out.Get(), KeptMode(opened, out.Get())) != 0) error = errno;
        if (error == 0) KeepTimes(out.Get(), opened);
        // A copy that did not finish does not stay behind under a name that looks complete.
        if (error != 0) unlinkat(targetDirFd, chosen.constData(), 0);
        return error;
    }

    // Copies the data of `size` bytes, skipping holes so sparse files stay sparse (and a
    // huge sparse file costs only its data). ECANCELED when the user cancelled.
    int CopyData(int in, int out, off_t size, const QByteArray& path) {
        off_t position = 0;
        while (position < size) {
            off_t data = lseek(in, position, SEEK_DATA);
            if (data < 0) {
                if (errno == ENXIO) break; // only a hole is left
                data = position;           // no hole information: everything is data
            }
            off_t hole = lseek(in, data, SEEK_HOLE);
            if (hole < 0 || hole > size) hole = size;
            off_t at = data;
            while (at < hole) {
                if (!GoOn(path)) return ECANCELED;
                const size_t want = static_cast<size_t>(std::min<off_t>(hole - at, kCopyBlock));
                const ssize_t copied = CopyBlock(in, out, at, want);
                if (copied < 0) return errno;
                if (copied == 0) { // the file shrank meanwhile
                    size = at;
                    break;
                }
                at += copied;
                FBytes += static_cast<uint64_t>(copied);
            }
            position = std::max(hole, at);
        }
        return ftruncate(out, size) == 0 ? 0 : errno;
    }

    static ssize_t CopyBlock(int in, int out, off_t at, size_t want) {
        off_t inAt = at, outAt = at;
        ssize_t copied = copy_file_range(in, &inAt, out, &outAt, want, 0);
        if (copied >= 0) return copied;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EPERM)
            return -1;
        std::vector<char> buffer(want);
        const ssize_t got = pread(in, buffer.data(), want, at);
        if (got <= 0) return got;
        ssize_t written = 0;
        while (written < got) {
            const ssize_t step =
                pwrite(out, buffer.data() + written, static_cast<size_t>(got - written), at + written);
            if (step < 0) return -1;
            written += step;
        }
        return got;
    }

    struct Frame {
        DIR* source;
        int target;
        struct stat info;
        QByteArray sourcePath;
    };

    void FinishFolder(const Frame& frame) {
        fchmod(frame.target, KeptMode(frame.info, frame.target));
        KeepTimes(frame.target, frame.info);
        closedir(frame.source);
        close(frame.target);
    }

    // Opens a source folder and the folder made for its copy and puts them on the stack.
    bool Enter(std::vector<Frame>& stack, int sourceDirFd, const QByteArray& name, const struct stat& info,
               int targetDirFd, const QByteArray& targetName, const QByteArray& sourcePath) {
        DIR* source = OpenSameFolder(sourceDirFd, name.constData(), info);
        if (!source) {
            Fail(sourcePath, errno);
            return false;
        }
        const int target = openat(targetDirFd, targetName.constData(), kOpenFolderNoFollow);
        if (target < 0) {
            Fail(sourcePath, errno);
            closedir(source);
            return false;
        }
        stack.push_back({source, target, info, sourcePath});
        return true;
    }

    // Copies the contents of a folder into the folder `targetName` made for it; a stack of
    // open folders instead of recursion, at most kMaxCopyDepth deep.
    void CopyFolder(int sourceDirFd, const QByteArray& name, const struct stat& info, int targetDirFd,
                    const QByteArray& targetName, const QByteArray& sourcePath) {
        std::vector<Frame> stack;
        if (!Enter(stack, sourceDirFd, name, info, targetDirFd, targetName, sourcePath)) return;
        while (!stack.empty()) {
            Frame& frame = stack.back();
            errno = 0;
            const dirent* entry = FCancelled || FIntoItself ? nullptr : ReadFolderEntry(frame.source);
            if (!entry) {
                // A folder that could not be read to its end is not copied whole.
                if (errno != 0) Fail(frame.sourcePath, errno);
                FinishFolder(frame);
                stack.pop_back();
                continue;
            }
            const QByteArray entryName(entry->d_name);
            if (entryName == "." || entryName == "..") continue;
            const QByteArray entryPath = frame.sourcePath + '/' + entryName;
            if (!GoOn(entryPath)) continue;
            struct stat entryInfo {};
            if (fstatat(dirfd(frame.source), entry->d_name, &entryInfo, AT_SYMLINK_NOFOLLOW) != 0) {
                if (errno != ENOENT) Fail(entryPath, errno);
                continue;
            }
            if (!S_ISDIR(entryInfo.st_mode)) {
                QByteArray chosen;
                CopyLeaf(dirfd(frame.source), entryName, entryInfo, frame.target, false, chosen, entryPath);
                continue;
            }
            if (SameFile(entryInfo, FCopyTop)) {
                FIntoItself = true;
                continue;
            }
            if (stack.size() >= static_cast<size_t>(kMaxCopyDepth)) {
                Fail(entryPath, ELOOP);
                continue;
            }
            if (mkdirat(frame.target, entry->d_name, 0700) != 0) {
                Fail(entryPath, errno);
                continue;
            }
            const int sourceFd = dirfd(frame.source), targetFd = frame.target; // `frame` moves on push
            Enter(stack, sourceFd, entryName, entryInfo, targetFd, entryName, entryPath);
        }
    }

    const FileOpProgress& FProgress;
    uint64_t FBytes = 0;
    bool FCancelled = false;
    bool FIntoItself = false;
    struct stat FCopyTop {}; // the folder made for the copy of a folder
    int FError = 0;
    QByteArray FErrorPath;
};

// One source of a copy or move: its folder open, its name and status.
struct Source {
    QByteArray path;
    QByteArray name;
    Fd folder;
    struct stat info {};
};

// Opens the source's folder and reads its status without following a final symlink. An
// empty message means it can be used.
QString OpenSource(const QByteArray& path, Source& source, FileOpStatus& status) {
    status = FileOpStatus::Refused;
    source.path = TidyPath(path);
    if (source.path.isEmpty()) return RefusalText(PathRefusal::Empty);
    if (source.path == "/") return RefusalText(PathRefusal::Root);
    if (!IsPlainAbsolutePath(source.path)) return RefusalText(PathRefusal::NotAbsolute);
    status = FileOpStatus::Failed;
    ListedParent parent(source.path);
    if (const int error = parent.CheckEntry(source.info); error != 0) return ErrorMessage(error, source.path);
    source.name = parent.Name();
    source.folder.Reset(parent.TakeFd());
    return {};
}

enum class Mode { Copy, Move };

QString IntoItselfText() {
    return QStringLiteral("A folder cannot go into itself or into a folder inside it.");
}

class Transfer {
  public:
    Transfer(Mode mode, const ListedEntry& folder, const FileOpProgress& progress)
        : FMode(mode), FListedFolder(folder), FFolder(TidyPath(folder.path)), FProgress(progress) {}

    FileOpReport Run(const QByteArrayList& sources) {
        FileOpReport report;
        Fd target(OpenTargetFolder());
        const int targetError = errno;
        for (const QByteArray& path : sources) {
            FileOpEntry entry{path, {}, FileOpStatus::Cancelled, 0, {}};
            if (!report.cancelled) {
                if (target.Valid()) {
                    One(path, target.Get(), entry);
                } else {
                    entry.status = FileOpStatus::Failed;
                    entry.error = targetError;
                    entry.message = ErrorMessage(targetError, FFolder);
                }
            }
            report.cancelled = report.cancelled || entry.status == FileOpStatus::Cancelled;
            report.entries.push_back(std::move(entry));
        }
        return report;
    }

  private:
    int OpenTargetFolder() const {
        if (FFolder == "/") return open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (!IsPlainAbsolutePath(FFolder)) {
            errno = EINVAL;
            return -1;
        }
        const ListedParent parent(FListedFolder);
        if (parent.Fd() < 0) {
            errno = parent.Error();
            return -1;
        }
        return parent.OpenFolder();
    }

    void One(const QByteArray& path, int targetFd, FileOpEntry& entry) {
        if (FMode == Mode::Move) {
            if (const PathRefusal refusal = CheckRemovablePath(path); refusal != PathRefusal::None) {
                entry.status = FileOpStatus::Refused;
                entry.message = RefusalText(refusal);
                return;
            }
        }
        Source source;
        entry.message = OpenSource(path, source, entry.status);
        if (!entry.message.isEmpty()) return;
        if (S_ISDIR(source.info.st_mode) && IsSameOrBelow(targetFd, source.info)) {
            entry.status = FileOpStatus::Refused;
            entry.message = IntoItselfText();
            return;
        }
        if (FMode == Mode::Move && MoveInOneStep(source, targetFd, entry)) return;
        CopyThenMaybeDelete(source, targetFd, entry);
    }

    // A rename within the file system. False when that cannot be done and a copy must
    // serve (another file system, or one that cannot rename without replacing).
    bool MoveInOneStep(const Source& source, int targetFd, FileOpEntry& entry) {
        struct stat here {};
        struct stat there {};
        if (fstat(source.folder.Get(), &here) == 0 && fstat(targetFd, &there) == 0 && SameFile(here, there)) {
            entry.status = FileOpStatus::Unchanged;
            entry.destination = source.path;
            return true;
        }
        QByteArray chosen;
        const int error = CreateUnderFreeName(
            source.name, S_ISDIR(source.info.st_mode),
            [&](const QByteArray& name) {
                return renameat2(source.folder.Get(), source.name.constData(), targetFd, name.constData(),
                                 RENAME_NOREPLACE) == 0
                           ? 0
                           : errno;
            },
            chosen);
        if (error == EXDEV || error == EINVAL) return false;
        if (error == 0) {
            entry.status = FileOpStatus::Done;
            entry.destination = FFolder + '/' + chosen;
        } else {
            entry.status = FileOpStatus::Failed;
            entry.error = error;
            entry.message = ErrorMessage(error, source.path);
        }
        return true;
    }

    void CopyThenMaybeDelete(const Source& source, int targetFd, FileOpEntry& entry) {
        Copier copier(FProgress);
        const QByteArray chosen =
            copier.CopyTop(source.folder.Get(), source.name, source.info, targetFd, source.path, FFolder);
        const QByteArray made = chosen.isEmpty() ? QByteArray() : FFolder + '/' + chosen;
        uint64_t removed = 0;
        if (copier.IntoItself()) {
            if (!made.isEmpty()) RemoveTree(made, {}, removed);
            entry.status = FileOpStatus::Refused;
            entry.message = IntoItselfText();
            return;
        }
        if (copier.Cancelled() || (FMode == Mode::Move && copier.Error() != 0)) {
            // Nothing half done stays: the partial copy goes, the source is untouched.
            if (!made.isEmpty()) RemoveTree(made, {}, removed);
            entry.status = copier.Cancelled() ? FileOpStatus::Cancelled : FileOpStatus::Failed;
            entry.error = copier.Cancelled() ? 0 : copier.Error();
            if (!copier.Cancelled()) entry.message = ErrorMessage(copier.Error(), copier.ErrorPath());
            return;
        }
        entry.destination = made;
        if (copier.Error() != 0) {
            entry.status = FileOpStatus::Failed;
            entry.error = copier.Error();
            entry.message = ErrorMessage(copier.Error(), copier.ErrorPath());
            return;
        }
        entry.status = FileOpStatus::Done;
        if (FMode == Mode::Copy) return;
        const FileOpEntry deleted = RemoveTree(source.path, {}, removed);
        if (deleted.status != FileOpStatus::Done) {
            entry.status = FileOpStatus::Failed;
            entry.error = deleted.error;
            entry.message = QStringLiteral("Copied, but the original could not be removed completely. ") +
                            deleted.message;
        }
    }

    Mode FMode;
    ListedEntry FListedFolder;
    QByteArray FFolder;
    const FileOpProgress& FProgress;
};

} // namespace

FileOpReport CopyPaths(const QByteArrayList& sources, const ListedEntry& folder,
                       const FileOpProgress& progress) {
    return Transfer(Mode::Copy, folder, progress).Run(sources);
}

FileOpReport MovePaths(const QByteArrayList& sources, const ListedEntry& folder,
                       const FileOpProgress& progress) {
    return Transfer(Mode::Move, folder, progress).Run(sources);
}

} // namespace qm
