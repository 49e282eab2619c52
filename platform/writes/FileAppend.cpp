#include "platform/writes/FileAppend.h"

#include "platform/FileDescriptor.h"
#include "platform/writes/InterruptCleanup.h"
#include "platform/writes/SharedFolderRules.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

TFileAppend::TFileAppend(std::string target) : FTarget(std::move(target)) {}

TFileAppend::~TFileAppend() {
    Abandon();
}

TFileAppend::TOpen TFileAppend::Open() {
    if (FFd >= 0) return TOpen::Failed;
    FFailure.Clear();
    const TWriteTarget place = ResolveWriteTarget(FTarget);
    if (place.Failure != TWriteTargetFailure::None) {
        FFailure.Set(place);
        return TOpen::Failed;
    }
    if (!place.Exists) return TOpen::NoFile;
    // The kernel keeps `>>` from another user's file in a shared folder; an open without
    // O_CREAT, as this one is, would not be asked.
    if (ProtectedRegularForbids(place.Folder.Get(), place.Info)) {
        FFailure.Set(TWriteFailure::TKind::ProtectedFile, EACCES, place.Path);
        return TOpen::Failed;
    }
    // Non-blocking, without following a link, so that an entry swapped since the walk cannot
    // hang the export or redirect it; the descriptor must be the file the walk found. O_APPEND
    // puts every write at the end the file has at that moment, whoever else appends to it, and
    // is what an append-only file accepts.
    FileDescriptor file(::openat(place.Folder.Get(), place.Name.c_str(),
                                 O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat opened {};
    if (file.Get() < 0) {
        FFailure.Set(TWriteFailure::TKind::File, errno, place.Path);
        return TOpen::Failed;
    }
    if (::fstat(file.Get(), &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != place.Info.st_dev ||
        opened.st_ino != place.Info.st_ino) {
        FFailure.Set(TWriteFailure::TKind::File, EAGAIN, place.Path);
        return TOpen::Failed;
    }
    // Nobody else of ours writes to the file while we append to it. A lock held elsewhere may
    // be another program's, which `>>` would not see; it is still respected, and said so.
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        FFailure.Set(error == EWOULDBLOCK ? TWriteFailure::TKind::Locked : TWriteFailure::TKind::File, error,
                     place.Path);
        return TOpen::Failed;
    }
    const off_t end = ::lseek(file.Get(), 0, SEEK_END);
    if (end < 0) {
        FFailure.Set(TWriteFailure::TKind::File, errno, place.Path);
        return TOpen::Failed;
    }
    FFd = file.Release();
    FOldLength = end;
    FAppended = 0;
    // An interrupt from here on cuts the file back as a cancel would.
    FSlot = RegisterInterruptCutBack(FFd, FOldLength);
    return TOpen::Opened;
}

bool TFileAppend::Write(std::string_view bytes) {
    if (FFd < 0 || FFailure.Failed()) return false;
    const char* data = bytes.data();
    size_t count = bytes.size();
    while (count > 0) {
        // A signal may land while part of this write is on the disk: the interrupt table is told
        // how far this run's bytes may reach until the write answers how many it took.
        NoteInterruptAppend(FSlot, FAppended, static_cast<off_t>(count));
        const ssize_t done = ::write(FFd, data, count);
        const int error = done < 0 ? errno : EIO;
        if (done > 0) {
            FAppended += done;
            data += done;
            count -= static_cast<size_t>(done);
        }
        NoteInterruptAppend(FSlot, FAppended, 0);
        if (done <= 0 && error != EINTR) return Fail(error);
    }
    return true;
}

bool TFileAppend::Commit() {
    if (FFd < 0 || FFailure.Failed()) return false;
    if (::fdatasync(FFd) != 0 && errno != EINVAL) return Fail(errno);
    ReleaseInterruptCleanup(FSlot);
    FSlot = -1;
    // The bytes are on the disk: what close answers now cannot undo them. Also releases the lock.
    Close();
    return true;
}

void TFileAppend::Abandon() {
    if (FFd < 0) return;
    // Cut back what this run added; the earlier contents were never touched, and what another
    // program appended since is not ours to take back.
    CutBackOwnAppend(FFd, FOldLength, FAppended, FAppended);
    Close();
}

void TFileAppend::Close() {
    ReleaseInterruptCleanup(FSlot);
    FSlot = -1;
    ::close(FFd);
    FFd = -1;
}

QString TFileAppend::Reason() const {
    return FFailure.Reason();
}

QString TFileAppend::ErrorMessage() const {
    return FFailure.ErrorMessage();
}

} // namespace qm
