// Why a write of a file failed, kept as the first failure met, and the texts the user reads:
// they name the file the user chose (or the folder or link that failed), never a temporary
// file. Shared by the replacement of a file and the append to one.
#pragma once

#include "platform/writes/WriteTarget.h"

#include <QString>

#include <sys/types.h>

#include <string>

namespace qm {

// reason, with the note that the file it would have replaced is still there as it was.
QString WithOldFileKept(const QString& reason);

class TWriteFailure {
  public:
    enum class TKind {
        None,
        File,
        Folder,
        NotRegular,
        PlantedLink,
        StickyFolder,     // the sticky bit keeps this user from renaming over the file
        ProtectedFile,    // fs.protected_regular keeps this user from writing the file
        AppendOnlyFolder, // the folder takes new names but lets none be renamed or removed
        NameRefused,
        LinkElsewhere, // a /proc link whose text no longer leads to the file it refers to
        Locked,        // another program holds a lock on the file
    };

    // Keeps the first failure only; always answers false, for `return Fail(...)`.
    bool Set(TKind kind, int error, const std::string& where);
    // The refusal the walk to a target met (nothing when it met none).
    bool Set(const TWriteTarget& refused);
    void Clear() { *this = TWriteFailure(); }
    // The failure (set next) left an existing file as it was: the reason says so.
    void KeepOldFile() { FOldFileKept = true; }
    // The temporary file at path could not be removed after the failure (error says why): the
    // reason names it, so that the user can remove it.
    void TemporaryFileLeft(const std::string& path, int error);

    bool Failed() const { return FError != 0; }
    int Error() const { return FError; }
    mode_t FileKind() const { return FFileKind; }
    // The reason alone; the file (or folder or link) and the reason.
    QString Reason() const;
    QString ErrorMessage() const;

  private:
    QString KindReason() const;

    TKind FKind = TKind::None;
    int FError = 0;
    std::string FWhere;
    mode_t FFileKind = 0;
    bool FOldFileKept = false;
    std::string FTempLeft;
    int FTempError = 0;
};

} // namespace qm
