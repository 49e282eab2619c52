#include "core/shell/PathGuard.h"

#include "core/shell/FolderDescriptors.h"
#include "platform/MountInfo.h"

#include <QByteArrayList>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace qm {

namespace {

bool HasDotSteps(const QByteArray& tidy) {
    for (const QByteArray& step : tidy.split('/'))
        if (step == "." || step == "..") return true;
    return false;
}

// The home folders the user may be working in: $HOME and the password database's.
std::vector<QByteArray> HomeFolders() {
    std::vector<QByteArray> homes;
    if (const char* home = std::getenv("HOME"); home && *home) homes.push_back(TidyPath(home));
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        homes.push_back(TidyPath(found->pw_dir));
    return homes;
}

bool IsHomeOrAbove(const QByteArray& tidy) {
    struct stat self {};
    const bool isFolder = lstat(tidy.constData(), &self) == 0 && S_ISDIR(self.st_mode);
    for (const QByteArray& home : HomeFolders()) {
        if (home == tidy || home.startsWith(tidy + '/')) return true;
        // The same folder under another spelling (a symlinked /home).
        struct stat homeInfo {};
        if (isFolder && stat(home.constData(), &homeInfo) == 0 && SameFile(self, homeInfo)) return true;
    }
    return false;
}

bool IsMountRoot(const QByteArray& tidy) {
    for (const std::string& point : ReadMountPoints())
        if (TidyPath(QByteArray::fromStdString(point)) == tidy) return true;
    // A folder on another device than its parent is mounted there even when the table
    // spells it differently.
    struct stat self {}, parent {};
    if (lstat(tidy.constData(), &self) != 0 || !S_ISDIR(self.st_mode)) return false;
    const QByteArray parentPath = tidy.left(std::max<qsizetype>(tidy.lastIndexOf('/'), 1));
    return lstat(parentPath.constData(), &parent) == 0 && (parent.st_dev != self.st_dev || SameFile(parent, self));
}

} // namespace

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
    const QByteArray tidy = TidyPath(path);
    if (!IsPlainAbsolutePath(tidy)) return PathRefusal::NotAbsolute;
    if (tidy == "/") return PathRefusal::Root;
    if (IsHomeOrAbove(tidy)) return PathRefusal::Home;
    if (IsMountRoot(tidy)) return PathRefusal::MountRoot;
    return PathRefusal::None;
}

QString RefusalText(PathRefusal refusal) {
    switch (refusal) {
    case PathRefusal::None: return {};
    case PathRefusal::Empty: return QStringLiteral("No path was given.");
    case PathRefusal::NotAbsolute: return QStringLiteral("The path is not a complete path from the root folder.");
    case PathRefusal::Root: return QStringLiteral("The root folder cannot be deleted or moved.");
    case PathRefusal::MountRoot: return QStringLiteral("A mounted file system's folder cannot be deleted or moved.");
    case PathRefusal::Home: return QStringLiteral("The home folder cannot be deleted or moved.");
    }
    return {};
}

} // namespace qm
