#include "platform/settings/RegistryStore.h"

#include "platform/FileDescriptor.h"
#include "platform/writes/FileReplacement.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// The machine folder is readable by everybody and writable by root only, since other programs
// trust what it holds; a user's own folders are private.
constexpr mode_t MachineFileMode = 0644;
constexpr mode_t MachineFolderMode = 0755;
constexpr mode_t UserFileMode = 0600;
constexpr mode_t UserFolderMode = 0700;

// A settings file larger than this is not ours.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

const QLatin1String FormatName("KZRSoftware registry");
constexpr int FormatVersion = 1;

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

QString FolderOf(const QString& filePath) {
    return filePath.left(filePath.lastIndexOf(QLatin1Char('/')));
}

std::string ErrorText(const QString& what, const QString& path, int error) {
    return QStringLiteral("%1 '%2': %3")
        .arg(what, path, QString::fromLocal8Bit(std::strerror(error)))
        .toStdString();
}

int64_t Nanoseconds(const timespec& time) {
    return int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// Creates the folder and any missing parents; the folders it creates get exactly `mode`.
void MakeFolders(const QString& folder, mode_t mode) {
    const QByteArray path = Native(folder);
    for (qsizetype end = 1; end <= path.size(); ++end) {
        if (end < path.size() && path[end] != '/') continue;
        const QByteArray part = path.left(end);
        if (::mkdir(part.constData(), mode) == 0) {
            ::chmod(part.constData(), mode); // the umask must not narrow or widen it
        } else if (errno != EEXIST) {
            throw ERegistryException(ErrorText(QStringLiteral("Cannot create folder"), folder, errno));
        }
    }
}

// Renames a file to the first free "<name>.corrupt", "<name>.corrupt.1", ... without replacing
// anything already kept aside.
void KeepAside(const QString& filePath) {
    const QByteArray from = Native(filePath);
    for (int attempt = 0; attempt < 1000; ++attempt) {
        QByteArray to = from + ".corrupt";
        if (attempt > 0) to += '.' + QByteArray::number(attempt);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return;
        if (errno == EINVAL && ::link(from.constData(), to.constData()) == 0) { // no RENAME_NOREPLACE here
            ::unlink(from.constData());
            return;
        }
        if (errno != EEXIST) break;
    }
    throw ERegistryException(ErrorText(QStringLiteral("Cannot keep damaged file aside"), filePath, errno));
}

} // namespace

QString RegistryFilePath(RegistryRoot root) {
    const char* fileName = root == RegistryRoot::LocalMachine  ? "LocalMachine.json"
                           : root == RegistryRoot::ClassesRoot ? "ClassesRoot.json"
                                                               : "CurrentUser.json";
    QString folder;
    const QByteArray override = qgetenv("QUARRYMAPPER_CONFIG_DIR");
    if (!override.isEmpty()) {
        folder = QFile::decodeName(override);
    } else if (root == RegistryRoot::LocalMachine) {
        folder = QStringLiteral("/etc/xdg/KZRSoftware");
    } else {
        QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (config.isEmpty()) config = QFile::decodeName(qgetenv("HOME")) + QStringLiteral("/.config");
        folder = config + QStringLiteral("/KZRSoftware");
    }
    // Absolute, so that the folder of the file is always the part before its last slash.
    return QDir(folder).absoluteFilePath(QLatin1String(fileName));
}

RegistryStore::RegistryStore(RegistryRoot root)
    : RegistryStore(RegistryFilePath(root), root == RegistryRoot::LocalMachine) {}

RegistryStore::RegistryStore(QString filePath, bool machineWide)
    : FFilePath(std::move(filePath)), FFileMode(machineWide ? MachineFileMode : UserFileMode),
      FFolderMode(machineWide ? MachineFolderMode : UserFolderMode) {}

RegistryStore::FileIdentity RegistryStore::CurrentIdentity() const {
    struct stat info {};
    if (::stat(Native(FFilePath).constData(), &info) != 0) return {};
    return {
        true, info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

RegistryStore::LoadedFile RegistryStore::Load() const {
    LoadedFile loaded;
    loaded.tree = std::make_shared<RegistryKeyNode>();
    // Non-blocking, so a FIFO in place of the file cannot hang the program; anything but a
    // regular file is then damaged, kept aside by the first write.
    FileDescriptor fd(::open(Native(FFilePath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) {
        // A file we may not read is still there: it must not be replaced unseen.
        loaded.damaged = errno != ENOENT;
        loaded.identity.exists = loaded.damaged;
        return loaded;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > MaxFileSize) {
        loaded.damaged = true;
        loaded.identity.exists = true;
        return loaded;
    }
    loaded.identity = {
        true, info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
    QFile file;
    if (!file.open(fd.Get(), QIODevice::ReadOnly)) {
        loaded.damaged = true;
        return loaded;
    }
    const QByteArray data = file.readAll();
    if (data.trimmed().isEmpty()) return loaded;

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    const QJsonValue root = document.object().value(QLatin1String("root"));
    if (error.error != QJsonParseError::NoError || !document.isObject() || !root.isObject()) {
        loaded.damaged = true;
        return loaded;
    }
    loaded.tree = RegistryKeyNode::FromJson(QString(), root.toObject(), loaded.damaged);
    return loaded;
}

std::shared_ptr<const RegistryKeyNode> RegistryStore::Snapshot() {
    const FileIdentity identity = CurrentIdentity();
    if (!FCached || !(identity == FCachedIdentity)) {
        LoadedFile loaded = Load();
        FCached = std::move(loaded.tree);
        FCachedIdentity = loaded.identity;
    }
    return FCached;
}

bool RegistryStore::Modify(const std::function<bool(RegistryKeyNode&)>& change) {
    MakeFolders(FolderOf(FFilePath), FFolderMode);

    const QByteArray lockPath = Native(FFilePath) + ".lock";
    FileDescriptor lock(::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, FFileMode));
    if (lock.Get() < 0) throw ERegistryException(ErrorText(QStringLiteral("Cannot lock"), FFilePath, errno));
    while (::flock(lock.Get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            throw ERegistryException(ErrorText(QStringLiteral("Cannot lock"), FFilePath, errno));
    }
    // Closing the descriptor at the end releases the lock.

    LoadedFile loaded = Load();
    if (!change(*loaded.tree)) {
        FCached = loaded.tree;
        FCachedIdentity = loaded.identity;
        return false;
    }
    WriteFile(*loaded.tree, loaded.damaged && loaded.identity.exists);
    FCached = std::move(loaded.tree);
    FCachedIdentity = CurrentIdentity();
    return true;
}

void RegistryStore::WriteFile(const RegistryKeyNode& tree, bool keepOldAside) const {
    QJsonObject document;
    document.insert(QLatin1String("format"), FormatName);
    document.insert(QLatin1String("version"), FormatVersion);
    document.insert(QLatin1String("root"), tree.ToJson());
    const QByteArray data = QJsonDocument(document).toJson(QJsonDocument::Indented);

    // What could not be read is kept aside first: the new file never takes its place unseen,
    // and the write below then meets a path that is free (a FIFO or a link loop there would be
    // refused).
    if (keepOldAside) KeepAside(FFilePath);
    const QByteArray path = Native(FFilePath);
    QString message;
    // The store's own mode (private for a user's settings) from the file's creation on, whatever
    // mode the old file had or the umask gives. A linked file: the file it names.
    if (!ReplaceFileContents(path.toStdString(), std::string_view(data.constData(), size_t(data.size())),
                             &message, FFileMode))
        throw ERegistryException(message.toStdString());
}

} // namespace qm
