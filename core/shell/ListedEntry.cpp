/*
 * Reopens the folder holding a listed entry: the chosen root is opened with symlinks followed,
 * then each later step with openat and no symlink following, and every step must stay on the
 * root's device. A failure is kept as an errno in FError and leaves Fd at -1. CheckEntry and
 * OpenFolder then compare the entry's own status, read without following a link, with the kind it
 * was listed as, and report ESTALE when it no longer matches.
 */
#include "core/shell/ListedEntry.h"

#include "core/shell/FolderDescriptors.h"
#include "core/shell/PathGuard.h"
#include "platform/Process.h"

#include <QByteArrayList>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace qm {

namespace {

// A step below the chosen folder that is no longer the folder the listing went through.
bool ChangedOnDisk(int error) {
    // ELOOP comes from O_NOFOLLOW meeting a symlink, ENOTDIR from O_DIRECTORY meeting a
    // non-folder; both mean the step was replaced.
    return error == ELOOP || error == ENOTDIR;
}

// Whether `tidy` is `folder` or lies below it.
bool IsSameOrInside(const QByteArray& tidy, const QByteArray& folder) {
    // The root "/" holds every absolute path; otherwise the appended '/' keeps "/ab" from counting
    // as inside "/a".
    return tidy == folder || folder == "/" || tidy.startsWith(folder + '/');
}

} // namespace

ListedParent::ListedParent(const ListedEntry& entry) : FKind(entry.kind) {
    Open(entry);
}

ListedParent::~ListedParent() {
    if (FFd >= 0) close(FFd);
}

void ListedParent::Open(const ListedEntry& entry) {
    FPath = TidyPath(entry.path);
    // "/" has no folder holding it, so there is no parent to open.
    if (FPath == "/" || !IsPlainAbsolutePath(FPath)) {
        FError = EINVAL;
        return;
    }
    const qsizetype slash = FPath.lastIndexOf('/');
    FName = FPath.mid(slash + 1);
    const QByteArray parent = slash == 0 ? QByteArray("/") : FPath.left(slash);
    // For example, path "/data/pics/a/b.txt" with rootLength 10 gives root "/data/pics", parent
    // "/data/pics/a" and name "b.txt", and the loop opens only "a" without following links.
    QByteArray root = entry.rootLength < 0 ? parent : TidyPath(entry.path.left(entry.rootLength));
    if (root == FPath) root = parent; // the chosen folder itself: all of its path is trusted
    if (!IsSameOrInside(parent, root)) {
        FError = EINVAL;
        return;
    }
    int fd = open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat rootInfo {};
    if (fd < 0 || fstat(fd, &rootInfo) != 0) {
        FError = errno;
        if (fd >= 0) close(fd);
        return;
    }
    FRootDevice = rootInfo.st_dev;
    // The root's prefix is cut from the parent; for root "/" only the leading '/' goes. When
    // parent equals root, the only step is empty and is skipped.
    for (const QByteArray& step : parent.mid(root == "/" ? 1 : root.size()).split('/')) {
        if (step.isEmpty()) continue;
        const int next = openat(fd, step.constData(), kOpenFolderNoFollow);
        struct stat info {};
        int error = next < 0 ? errno : fstat(next, &info) != 0 ? errno : 0;
        // The listing never goes into another file system: one mounted here since is new.
        if (error == 0 && info.st_dev != FRootDevice) error = ESTALE;
        if (error != 0) {
            // Any other error, such as a missing step or a refused permission, is passed on as it
            // is.
            FError = ChangedOnDisk(error) ? ESTALE : error;
            if (next >= 0) close(next);
            close(fd);
            return;
        }
        close(fd);
        fd = next;
    }
    FFd = fd;
}

int ListedParent::CheckEntry(struct stat& info) const {
    if (FFd < 0) return FError;
    if (fstatat(FFd, FName.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) return errno;
    bool listed = true;
    switch (FKind) {
    case EntryKind::Any:
        break;
    case EntryKind::Folder:
        // A listed Folder must also stay on the root's device; a file system mounted there since
        // would fail this.
        listed = S_ISDIR(info.st_mode) && info.st_dev == FRootDevice;
        break;
    case EntryKind::MountPoint:
        listed = S_ISDIR(info.st_mode);
        break;
    case EntryKind::File:
        // Anything that is neither a folder nor a symlink counts, such as a device or a socket.
        listed = !S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode);
        break;
    case EntryKind::Link:
        listed = S_ISLNK(info.st_mode);
        break;
    }
    return listed ? 0 : ESTALE;
}

int ListedParent::OpenFolder() const {
    struct stat info {};
    if (const int error = CheckEntry(info); error != 0) {
        errno = error;
        return -1;
    }
    // A bare path may name its folder through a symlink; a listed folder never does.
    if (FKind == EntryKind::Any) return openat(FFd, FName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int fd = openat(FFd, FName.constData(), kOpenFolderNoFollow);
    struct stat opened {};
    // The opened folder is compared with the status from CheckEntry, so a swap between fstatat and
    // openat is caught.
    if (fd >= 0 && (fstat(fd, &opened) != 0 || !SameFile(opened, info))) {
        close(fd);
        errno = ESTALE;
        return -1;
    }
    return fd;
}

int ListedParent::TakeFd() {
    const int fd = FFd;
    FFd = -1;
    return fd;
}

QString EntryErrorText(int error) {
    if (error == ESTALE) return QStringLiteral("Changed on disk since it was listed; refresh first");
    return QString::fromStdString(ErrorText(error));
}

} // namespace qm
