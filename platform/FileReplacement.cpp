#include "platform/FileReplacement.h"

#include "platform/InterruptCleanup.h"
#include "platform/WriteAll.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// Small writes are gathered up to this size (writers such as the PDF engine hand over a few
// bytes at a time); a write at least this large goes straight to the file.
constexpr size_t kReplacementBufferSize = 64 * 1024;
// As many links as the system follows before it answers ELOOP.
constexpr int kMaxLinks = 40;
// "." + name + "." + 8 hex digits + ".tmp"
constexpr size_t kTempNameExtra = 14;

// The folder part of path with its trailing '/', empty for a bare name.
std::string FolderPrefix(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FolderOfPath(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOfPath(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ValidUtf8(const std::string& bytes) {
    const QByteArray raw = QByteArray::fromStdString(bytes);
    return QString::fromUtf8(raw).toUtf8() == raw;
}

// The target's name cut so that the temporary name fits the folder's name limit; a name in
// UTF-8 is cut between characters.
std::string TempNamePrefix(const std::string& folder, const std::string& name) {
    long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0) limit = NAME_MAX;
    const size_t room =
        static_cast<size_t>(limit) > kTempNameExtra ? static_cast<size_t>(limit) - kTempNameExtra : 0;
    if (name.size() <= room) return name;
    size_t cut = room;
    if (ValidUtf8(name))
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
    return name.substr(0, cut);
}

// The kernel's rule for links in shared folders (fs.protected_symlinks): a link in a sticky,
// world-writable folder is followed only when its owner is the folder's owner or the user.
bool PlantedLink(const std::string& link, const struct stat& linkInfo) {
    struct stat folder {};
    if (::stat(FolderOfPath(link).c_str(), &folder) != 0) return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && linkInfo.st_uid != folder.st_uid && linkInfo.st_uid != ::geteuid();
}

// Gives the new file the old one's permission bits (never set-user-id or set-group-id, which
// belong to the old content) and its owner and group where the process may set them.
void TakeOldMode(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return;
    mode_t mode = old.st_mode & 0777;
    // Owner and group first: a change of owner clears set-id bits. Only root may give a file
    // away; a member of the old group may still set that group. When the group stays another
    // one, its permission bits would speak for other people, so they are dropped.
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        const bool whole = ::fchown(fd, old.st_uid, old.st_gid) == 0;
        if (!whole && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) mode &= ~mode_t{070};
    }
    ::fchmod(fd, mode);
}

QString KindOfFile(mode_t kind) {
    switch (kind) {
    case S_IFDIR:
        return QStringLiteral("a folder");
    case S_IFIFO:
        return QStringLiteral("a FIFO");
    case S_IFSOCK:
        return QStringLiteral("a socket");
    case S_IFCHR:
        return QStringLiteral("a character device");
    case S_IFBLK:
        return QStringLiteral("a block device");
    default:
        return QStringLiteral("a special file");
    }
}

QString ShownPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

TFileReplacement::TFileReplacement(std::string target) : FTarget(std::move(target)) {}

TFileReplacement::~TFileReplacement() {
    Discard();
}

bool TFileReplacement::Fail(TFailure kind, int error, const std::string& where) {
    if (FError == 0) {
        FError = error ? error : EIO;
        FFailure = kind;
        FWhere = where;
    }
    return false;
}

bool TFileReplacement::Resolve() {
    std::string current = FTarget;
    for (int links = 0;;) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT) return Fail(TFailure::File, errno, current);
            FResolved = current;
            FKind = 0;
            return true;
        }
        if (S_ISLNK(info.st_mode)) {
            if (++links > kMaxLinks) return Fail(TFailure::File, ELOOP, FTarget);
            if (PlantedLink(current, info)) return Fail(TFailure::PlantedLink, EACCES, current);
            std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
            const ssize_t length = ::readlink(current.c_str(), link.data(), link.size());
            if (length < 0) return Fail(TFailure::File, errno, current);
            if (length == 0 || static_cast<size_t>(length) >= link.size())
                return Fail(TFailure::File, EIO, current);
            link.resize(static_cast<size_t>(length));
            current = link.front() == '/' ? link : FolderPrefix(current) + link;
            continue;
        }
        if (!S_ISREG(info.st_mode)) {
            FKind = info.st_mode & S_IFMT;
            return Fail(TFailure::NotRegular, S_ISDIR(info.st_mode) ? EISDIR : EINVAL, current);
        }
        FResolved = current;
        FKind = S_IFREG;
        FOld = info;
        return true;
    }
}

bool TFileReplacement::CreateTemp() {
    const std::string folder = FolderOfPath(FResolved);
    const std::string start = FolderPrefix(FResolved) + "." + TempNamePrefix(folder, NameOfPath(FResolved));
    // A replacement starts private and is opened up to the old file's mode before any byte
    // is written, never the other way round; a new file follows the umask.
    const mode_t mode = FKind == S_IFREG ? 0600 : 0666;
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
        FTempPath = start + suffix;
        // Entered before the file exists, so an interrupt can never leave it behind.
        FSlot = RegisterInterruptCleanup(FTempPath.c_str());
        FFd = ::open(FTempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        const int error = errno;
        if (FFd >= 0) {
            if (FKind == S_IFREG) TakeOldMode(FFd, FOld);
            if (FMode != static_cast<mode_t>(-1)) ::fchmod(FFd, FMode);
            return true;
        }
        ReleaseInterruptCleanup(FSlot);
        FSlot = -1;
        FTempPath.clear();
        if (error != EEXIST)
            return Fail(error == ENAMETOOLONG ? TFailure::File : TFailure::Folder, error,
                        error == ENAMETOOLONG ? FTarget : folder);
    }
    return Fail(TFailure::Folder, EEXIST, folder);
}

bool TFileReplacement::Open() {
    if (FFd >= 0 || FCommitted) return false;
    FError = 0;
    FFailure = TFailure::None;
    if (!Resolve() || !CreateTemp()) return false;
    FBuffer.reserve(kReplacementBufferSize);
    return true;
}

bool TFileReplacement::Flush() {
    if (FBuffer.empty() || FError) return FError == 0;
    const int error = WriteAll(FFd, FBuffer.data(), FBuffer.size());
    FBuffer.clear();
    return error ? Fail(TFailure::File, error, FTarget) : true;
}

bool TFileReplacement::Write(const char* data, size_t size) {
    if (FFd < 0 || FError) return false;
    if (FBuffer.size() + size > kReplacementBufferSize && !Flush()) return false;
    if (size >= kReplacementBufferSize) {
        if (const int error = WriteAll(FFd, data, size)) return Fail(TFailure::File, error, FTarget);
    } else {
        FBuffer.append(data, size);
    }
    return true;
}

bool TFileReplacement::WriteAt(uint64_t offset, const char* data, size_t size) {
    if (FFd < 0 || FError || !Flush()) return false;
    while (size > 0) {
        const ssize_t done = ::pwrite(FFd, data, size, static_cast<off_t>(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return Fail(TFailure::File, done < 0 ? errno : EIO, FTarget);
        data += done;
        offset += static_cast<uint64_t>(done);
        size -= static_cast<size_t>(done);
    }
    return true;
}

bool TFileReplacement::Commit() {
    if (FFd < 0) {
        Fail(TFailure::File, EBADF, FTarget);
        return false;
    }
    bool ok = Flush();
    if (ok && ::fsync(FFd) != 0) ok = Fail(TFailure::File, errno, FTarget);
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0 && errno != EINTR && ok) ok = Fail(TFailure::File, errno, FTarget);
    if (ok && ::rename(FTempPath.c_str(), FResolved.c_str()) != 0) ok = Fail(TFailure::File, errno, FTarget);
    if (!ok) {
        RemoveTemp();
        return false;
    }
    ReleaseInterruptCleanup(FSlot);
    FSlot = -1;
    FTempPath.clear();
    FCommitted = true;
    // The new name is only durable once the folder is: a crash now must not bring back the
    // old file or leave none. A file system that cannot sync a folder answers EINVAL.
    const std::string folder = FolderOfPath(FResolved);
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        const bool synced = ::fsync(folderFd) == 0 || errno == EINVAL;
        const int error = errno;
        ::close(folderFd);
        if (!synced) return Fail(TFailure::FolderSync, error, folder);
    }
    return true;
}

void TFileReplacement::RemoveTemp() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
    if (!FTempPath.empty()) ::unlink(FTempPath.c_str());
    ReleaseInterruptCleanup(FSlot);
    FSlot = -1;
    FTempPath.clear();
    FBuffer.clear();
}

void TFileReplacement::Discard() {
    if (!FCommitted) RemoveTemp();
}

QString TFileReplacement::Reason() const {
    const QString system = FError ? qt_error_string(FError) : QString();
    switch (FFailure) {
    case TFailure::None:
        return {};
    case TFailure::File:
        return system;
    case TFailure::Folder:
        return QStringLiteral("cannot create a file in the folder \"%1\": %2").arg(ShownPath(FWhere), system);
    case TFailure::NotRegular:
        return QStringLiteral("it is %1, not a regular file").arg(KindOfFile(FKind));
    case TFailure::PlantedLink:
        return QStringLiteral("\"%1\" is a symbolic link of another user in a shared folder, which is not "
                              "followed (%2)")
            .arg(ShownPath(FWhere), system);
    case TFailure::FolderSync:
        return QStringLiteral("its folder \"%1\" could not be synced: %2").arg(ShownPath(FWhere), system);
    }
    return {};
}

QString TFileReplacement::ErrorMessage() const {
    const QString where = ShownPath(FWhere);
    switch (FFailure) {
    case TFailure::None:
        return {};
    case TFailure::Folder:
        return QStringLiteral("Cannot create a file in the folder \"%1\": %2.")
            .arg(where, qt_error_string(FError));
    case TFailure::FolderSync:
        return QStringLiteral("\"%1\" was written, but %2.").arg(ShownPath(FTarget), Reason());
    case TFailure::PlantedLink:
        return QStringLiteral(
                   "Cannot write \"%1\": it is a symbolic link of another user in a shared folder, "
                   "which is not followed (%2).")
            .arg(where, qt_error_string(FError));
    default:
        return QStringLiteral("Cannot write \"%1\": %2.").arg(where, Reason());
    }
}

bool ReplaceFileContents(const std::string& target, std::string_view bytes, QString* message,
                         std::optional<mode_t> mode) {
    TFileReplacement file(target);
    if (mode) file.SetMode(*mode);
    const bool ok = file.Open() && file.Write(bytes) && file.Commit();
    if (!ok && message) *message = file.ErrorMessage();
    return ok;
}

} // namespace qm
