#include "platform/writes/FileReplacement.h"

#include "platform/FileDescriptor.h"
#include "platform/writes/FileAccess.h"
#include "platform/writes/InterruptCleanup.h"
#include "platform/writes/SharedFolderRules.h"
#include "platform/writes/WriteAll.h"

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
// "." + name + "." + 8 hex digits + ".tmp"
constexpr size_t kTempNameExtra = 14;
// No Linux file system takes longer names, whatever a FUSE or vfat folder's limit claims.
constexpr long kNameLimit = 255;

bool ValidUtf8(const std::string& bytes) {
    const QByteArray raw = QByteArray::fromStdString(bytes);
    return QString::fromUtf8(raw).toUtf8() == raw;
}

// The target's name cut so that the temporary name fits the folder's name limit; a name in
// UTF-8 is cut between characters.
std::string TempNamePrefix(int folder, const std::string& name) {
    long limit = ::fpathconf(folder, _PC_NAME_MAX);
    if (limit <= 0 || limit > kNameLimit) limit = kNameLimit;
    const size_t room =
        static_cast<size_t>(limit) > kTempNameExtra ? static_cast<size_t>(limit) - kTempNameExtra : 0;
    if (name.size() <= room) return name;
    size_t cut = room;
    if (ValidUtf8(name))
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
    return name.substr(0, cut);
}

// Errors with which file systems refuse a name they cannot store, rather than the folder.
bool NameMayBeAtFault(int error) {
    return error == EINVAL || error == EPERM || error == ENOENT || error == EILSEQ;
}

// ".xxxxxxxx.tmp", the part of a temporary name that keeps it apart from every other.
std::string TempSuffix(std::mt19937& random) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    return suffix;
}

// Creates name (a new file) in folder. It is entered in the interrupt table before it exists,
// so an interrupt can never leave it behind; slot is the entry, or -1 when the create failed
// (then errno says why).
int CreateEntered(int folder, const std::string& name, mode_t mode, int& slot) {
    slot = RegisterInterruptRemoval(folder, name.c_str());
    const int fd = ::openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        const int error = errno;
        ReleaseInterruptCleanup(slot);
        slot = -1;
        errno = error;
    }
    return fd;
}

// Whether the folder takes a file at all, when it refused the temporary file's name: a file
// system that refuses certain names (':' and '?' on vfat and exFAT) answers with an error that
// reads like a fault of the folder. A plain name of our own is tried and removed at once.
bool FolderTakesPlainNames(int folder, std::mt19937& random) {
    int slot = -1;
    const std::string name = ".qm" + TempSuffix(random);
    const int fd = CreateEntered(folder, name, 0600, slot);
    if (fd < 0) return false;
    ::close(fd);
    ::unlinkat(folder, name.c_str(), 0);
    ReleaseInterruptCleanup(slot);
    return true;
}

// Syncing a folder is best effort: the rename it makes durable has happened, so nothing the
// sync answers can make the save undone (file systems that cannot sync a folder answer EINVAL,
// ENOTSUP, ENOSYS or EIO).
void SyncFolder(int folder) {
    FileDescriptor opened(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.Get() >= 0) ::fsync(opened.Get());
}

} // namespace

TFileReplacement::TFileReplacement(std::string target) : FTarget(std::move(target)) {}

TFileReplacement::~TFileReplacement() {
    Discard();
}

bool TFileReplacement::Fail(TFailure kind, int error, const std::string& where) {
    // Once the temporary file exists the old file is only replaced by a successful rename:
    // a failure from here on leaves it as it was, and the user is told so.
    if (!FFailure.Failed() && ReplacesAFile() && !FTempName.empty()) FFailure.KeepOldFile();
    return FFailure.Set(kind, error, where);
}

bool TFileReplacement::Resolve() {
    FPlace = ResolveWriteTarget(FTarget);
    if (FPlace.Failure != TWriteTargetFailure::None) {
        FKind = FPlace.Kind;
        return FFailure.Set(FPlace);
    }
    FKind = FPlace.Exists ? S_IFREG : 0;
    if (FPlace.Exists && !MayReplace(FPlace.Info)) return false;
    if (FolderIsAppendOnly(FPlace.Folder.Get())) return Fail(TFailure::AppendOnlyFolder, EPERM, FPlace.Path);
    return true;
}

bool TFileReplacement::MayReplace(const struct stat& file) {
    const int folder = FPlace.Folder.Get();
    // Writing in place would be refused for another user's file in a shared folder, and would
    // need write permission on the file; a replacement must not let anyone replace what they
    // could not have overwritten.
    if (ProtectedRegularForbids(folder, file)) return Fail(TFailure::ProtectedFile, EACCES, FPlace.Path);
    if (::faccessat(folder, FPlace.Name.c_str(), W_OK, AT_EACCESS) != 0)
        return Fail(TFailure::File, errno, FPlace.Path);
    // The kernel would refuse the rename only after the whole write, and then perhaps also the
    // removal of the temporary file: both are asked about first.
    if (StickyFolderForbids(folder, file)) return Fail(TFailure::StickyFolder, EPERM, FPlace.Path);
    return true;
}

bool TFileReplacement::CreateTemp() {
    const int folder = FPlace.Folder.Get();
    const std::string start = "." + TempNamePrefix(folder, FPlace.Name);
    // A replacement stays private while it is written and takes the old file's access only
    // just before the rename (TakeAccessAtRename); a new file follows the umask.
    const mode_t mode = FKind == S_IFREG ? 0600 : 0666;
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        FTempName = start + TempSuffix(random);
        FFd = CreateEntered(folder, FTempName, mode, FSlot);
        const int error = errno;
        if (FFd >= 0) {
            if (FKind == S_IFREG)
                KeepPrivate(FFd);
            else if (OwnMode())
                ::fchmod(FFd, *OwnMode());
            return true;
        }
        FTempName.clear();
        if (error == ENAMETOOLONG) return Fail(TFailure::File, error, FPlace.Path);
        if (error != EEXIST) {
            if (NameMayBeAtFault(error) && FolderTakesPlainNames(folder, random))
                return Fail(TFailure::NameRefused, error, FPlace.Path);
            return Fail(TFailure::Folder, error, FPlace.FolderPath);
        }
    }
    return Fail(TFailure::Folder, EEXIST, FPlace.FolderPath);
}

bool TFileReplacement::Open() {
    if (FFd >= 0 || FCommitted) return false;
    FFailure.Clear();
    if (!Resolve() || !CreateTemp()) return false;
    FBuffer.reserve(kReplacementBufferSize);
    return true;
}

bool TFileReplacement::Flush() {
    if (FBuffer.empty() || FFailure.Failed()) return !FFailure.Failed();
    const int error = WriteAll(FFd, FBuffer.data(), FBuffer.size());
    FBuffer.clear();
    return error ? Fail(TFailure::File, error, FTarget) : true;
}

bool TFileReplacement::Write(const char* data, size_t size) {
    if (FFd < 0 || FFailure.Failed()) return false;
    if (FBuffer.size() + size > kReplacementBufferSize && !Flush()) return false;
    if (size >= kReplacementBufferSize) {
        if (const int error = WriteAll(FFd, data, size)) return Fail(TFailure::File, error, FTarget);
    } else {
        FBuffer.append(data, size);
    }
    return true;
}

bool TFileReplacement::WriteAt(uint64_t offset, const char* data, size_t size) {
    if (FFd < 0 || FFailure.Failed() || !Flush()) return false;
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
    if (ok) ok = TakeAccessAtRename();
    const int fd = FFd;
    FFd = -1;
    if (::close(fd) != 0 && errno != EINTR && ok) ok = Fail(TFailure::File, errno, FTarget);
    const int folder = FPlace.Folder.Get();
    if (ok && !RenameIntoPlace()) ok = Fail(TFailure::File, errno, FTarget);
    if (!ok) {
        RemoveTemp();
        return false;
    }
    ReleaseInterruptCleanup(FSlot);
    FSlot = -1;
    FTempName.clear();
    FCommitted = true;
    // The new name is only durable once the folder is: a crash now must not bring back the
    // old file or leave none.
    SyncFolder(folder);
    FPlace.Folder = FileDescriptor();
    return true;
}

bool TFileReplacement::TakeAccessAtRename() {
    const int folder = FPlace.Folder.Get();
    struct stat now {};
    if (::fstatat(folder, FPlace.Name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) return Fail(TFailure::File, errno, FPlace.Path);
        // The file is gone (or, for a new file, the name is still free): the save makes a new
        // file. Nothing tells what access a vanished file's successor should have, so it keeps
        // the writer-private mode it was written with, or the writer's own.
        if (ReplacesAFile() && OwnMode()) ::fchmod(FFd, *OwnMode());
        return true;
    }
    if (!S_ISREG(now.st_mode)) {
        // Something else took the name (a FIFO, a device, a folder or a link): it is refused as
        // the walk refuses it, and nothing is renamed over it.
        TWriteTarget refused;
        refused.Failure = TWriteTargetFailure::NotRegular;
        refused.Error = S_ISDIR(now.st_mode) ? EISDIR : EINVAL;
        refused.Where = FPlace.Path;
        refused.Kind = now.st_mode & S_IFMT;
        return FFailure.Set(refused);
    }
    // Another program saved its own file there meanwhile (or made one where this new file was
    // to go): its access is taken, once it passed the checks the walk's file passed.
    const bool sameFile =
        ReplacesAFile() && now.st_dev == FPlace.Info.st_dev && now.st_ino == FPlace.Info.st_ino;
    if (!sameFile && !MayReplace(now)) return false;
    if (!ReplacesAFile()) {
        KeepPrivate(FFd); // written under the umask, it now takes that file's access instead
        FKind = S_IFREG;
    }
    TakeOldAccess(FFd, folder, FPlace.Name, now, OwnMode());
    return true;
}

bool TFileReplacement::RenameIntoPlace() {
    const int folder = FPlace.Folder.Get();
    // A new file never takes the place of what appeared at its name after the last look (a
    // FIFO, another program's file): the rename then fails with "File exists". File systems
    // without the flag answer EINVAL, and get the plain rename.
    if (!ReplacesAFile()) {
        if (::renameat2(folder, FTempName.c_str(), folder, FPlace.Name.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL) return false;
    }
    return ::renameat(folder, FTempName.c_str(), folder, FPlace.Name.c_str()) == 0;
}

void TFileReplacement::RemoveTemp() {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
    if (!FTempName.empty() && FPlace.Folder.Get() >= 0 &&
        ::unlinkat(FPlace.Folder.Get(), FTempName.c_str(), 0) != 0)
        FFailure.TemporaryFileLeft(TempPath(), errno);
    ReleaseInterruptCleanup(FSlot);
    FSlot = -1;
    FTempName.clear();
    FBuffer.clear();
}

std::string TFileReplacement::TempPath() const {
    const std::string& folder = FPlace.FolderPath;
    return folder.empty() || folder.back() == '/' ? folder + FTempName : folder + "/" + FTempName;
}

void TFileReplacement::Discard() {
    if (!FCommitted) RemoveTemp();
}

QString TFileReplacement::Reason() const {
    return FFailure.Reason();
}

QString TFileReplacement::ErrorMessage() const {
    return FFailure.ErrorMessage();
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
