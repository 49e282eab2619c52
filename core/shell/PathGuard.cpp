/*
 * Decides whether a path may be taken away. The path is tidied first, and a non-plain path or the
 * root is refused. It is then compared with the protected home folders, both as spelled and by the
 * device and inode of each home and every folder above it. Last, it is compared with the mount
 * points as spelled and by the mount mark seen from its parent.
 */
#include "core/shell/PathGuard.h"

#include "core/shell/FolderDescriptors.h"
#include "platform/DirectoryListing.h"
#include "platform/MountInfo.h"

#include <QByteArrayList>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <vector>

namespace qm {

namespace {

bool HasDotSteps(const QByteArray& tidy) {
    // Runs on a tidy path, so "/a/./b" yields the step "." while "/a/.b" has none.
    for (const QByteArray& step : tidy.split('/'))
        if (step == "." || step == "..") return true;
    return false;
}

// A uid as pkexec and sudo pass it: decimal digits only.
std::optional<uid_t> UidFromEnvironment(const char* name) {
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const qulonglong uid = value.toULongLong(&ok);
    // A first byte that must be a digit refuses leading blanks or a sign. The bound refuses
    // uid_t(-1) and anything too large for uid_t.
    if (!ok || value.isEmpty() || value.front() < '0' || value.front() > '9' || uid >= uid_t(-1))
        return std::nullopt;
    return uid_t(uid);
}

std::vector<QByteArray> HomeFolders() {
    return ProtectedHomes(getuid(), HomeOfUser);
}

// The identities of the home folders and of every folder above them, found by climbing ".."
// from each home folder, so that no spelling of any of them (its real path, a path through a
// symlink) hides it.
std::vector<struct stat> HomeAndAbove() {
    std::vector<struct stat> folders;
    for (const QByteArray& home : HomeFolders()) {
        int fd = open(home.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The 4096 steps bound the climb in case ".." never reaches a folder that is its own
        // parent.
        for (int step = 0; fd >= 0 && step < 4096; ++step) {
            struct stat here {}, above {};
            if (fstat(fd, &here) != 0) break;
            folders.push_back(here);
            const int up = openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            close(fd);
            fd = up;
            // At the root, ".." is the root itself, so an identity equal to the folder's own ends
            // the climb.
            if (fd < 0 || fstat(fd, &above) != 0 || SameFile(above, here)) break; // the root
        }
        if (fd >= 0) close(fd);
    }
    return folders;
}

bool IsHomeOrAbove(const QByteArray& tidy) {
    for (const QByteArray& home : HomeFolders())
        if (home == tidy || home.startsWith(tidy + '/')) return true; // a symlink on the way too
    struct stat self {};
    // lstat does not follow a link, so a symlink pointing at a home folder is not a folder here
    // and is not refused; only real folders are compared by identity.
    if (lstat(tidy.constData(), &self) != 0 || !S_ISDIR(self.st_mode)) return false;
    for (const struct stat& folder : HomeAndAbove())
        if (SameFile(self, folder)) return true;
    return false;
}

bool IsMountRoot(const QByteArray& tidy) {
    for (const std::string& point : ReadMountPoints())
        if (TidyPath(QByteArray::fromStdString(point)) == tidy) return true;
    // Whatever the spelling: the mount-root mark of the entry itself (a bind mount too), or
    // another device than the folder that really holds it.
    const qsizetype slash = tidy.lastIndexOf('/');
    const QByteArray parent = slash == 0 ? QByteArray("/") : tidy.left(slash);
    // The parent is opened with symlinks followed, so the mount check looks at the folder that
    // really holds the entry.
    const int parentFd = open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) return false;
    const bool mountPoint = IsMountPointAt(parentFd, tidy.mid(slash + 1).constData());
    close(parentFd);
    return mountPoint;
}

} // namespace

QByteArray HomeOfUser(uid_t uid) {
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // The buffer is 16384 bytes; an entry that needs more makes getpwuid_r fail, and the user
    // counts as unknown.
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

std::vector<QByteArray> ProtectedHomes(uid_t uid, const std::function<QByteArray(uid_t)>& homeOf) {
    std::vector<QByteArray> homes;
    const auto add = [&homes](const QByteArray& home) {
        // Only absolute homes are kept, so an unset, empty or relative HOME is dropped; the same
        // folder may appear more than once.
        if (home.startsWith('/')) homes.push_back(TidyPath(home));
    };
    add(qgetenv("HOME"));
    add(homeOf(uid));
    if (uid == 0)
        for (const char* variable : {"PKEXEC_UID", "SUDO_UID"})
            if (const std::optional<uid_t> invoker = UidFromEnvironment(variable)) add(homeOf(*invoker));
    add("/home");
    return homes;
}

QByteArray TidyPath(const QByteArray& path) {
    QByteArray tidy;
    tidy.reserve(path.size());
    for (const char c : path)
        if (c != '/' || !tidy.endsWith('/')) tidy.append(c);
    while (tidy.size() > 1 && tidy.endsWith('/'))
        tidy.chop(1);
    return tidy;
}

bool IsPlainAbsolutePath(const QByteArray& tidy) {
    return tidy.startsWith('/') && !tidy.contains('\0') && !HasDotSteps(tidy);
}

PathRefusal CheckRemovablePath(const QByteArray& path) {
    if (path.isEmpty()) return PathRefusal::Empty;
    // Tidying first is what lets a trailing '/' pass the checks below.
    const QByteArray tidy = TidyPath(path);
    if (!IsPlainAbsolutePath(tidy)) return PathRefusal::NotAbsolute;
    if (tidy == "/") return PathRefusal::Root;
    if (IsHomeOrAbove(tidy)) return PathRefusal::Home;
    if (IsMountRoot(tidy)) return PathRefusal::MountRoot;
    return PathRefusal::None;
}

QString RefusalText(PathRefusal refusal) {
    switch (refusal) {
    case PathRefusal::None:
        return {};
    case PathRefusal::Empty:
        return QStringLiteral("No path was given.");
    case PathRefusal::NotAbsolute:
        return QStringLiteral("The path is not a complete path from the root folder.");
    case PathRefusal::Root:
        return QStringLiteral("The root folder cannot be deleted or moved.");
    case PathRefusal::MountRoot:
        return QStringLiteral("A mounted file system's folder cannot be deleted or moved.");
    case PathRefusal::Home:
        return QStringLiteral("The home folder cannot be deleted or moved.");
    }
    // Reached only for a value outside the listed enumerators.
    return {};
}

} // namespace qm
