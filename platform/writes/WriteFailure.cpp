/*
 * Records the first failure of a write (its errno, its kind and the path involved) and turns it
 * into the texts the user reads. Once FError is nonzero, no Set changes anything, so the first
 * failure is the one kept. Reason builds the cause from KindReason and adds any temporary file
 * left behind. ErrorMessage puts the shown path in front of that reason, except for Folder and
 * PlantedLink, whose own texts already name the path.
 */
#include "platform/writes/WriteFailure.h"

#include "platform/FileKindReason.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace qm {

namespace {

QString ShownPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

} // namespace

QString WithOldFileKept(const QString& reason) {
    return QStringLiteral("%1 (the old file is kept)").arg(reason);
}

// An error of 0 is stored as EIO, so Failed() still reports the failure. Any kind other than File
// drops an earlier KeepOldFile note, which only the File reason shows.
bool TWriteFailure::Set(TKind kind, int error, const std::string& where) {
    if (FError == 0) {
        if (kind != TKind::File) FOldFileKept = false;
        FError = error ? error : EIO;
        FKind = kind;
        FWhere = where;
    }
    return false;
}

// Only the first file left behind is kept, and an error of 0 becomes EIO, as in Set.
void TWriteFailure::TemporaryFileLeft(const std::string& path, int error) {
    if (FTempLeft.empty()) {
        FTempLeft = path;
        FTempError = error ? error : EIO;
    }
}

bool TWriteFailure::Set(const TWriteTarget& refused) {
    switch (refused.Failure) {
    // Only this case answers true, so a caller can return the result whether or not the walk was
    // refused.
    case TWriteTargetFailure::None:
        return true;
    case TWriteTargetFailure::NotRegular:
        // The file kind is taken only while no failure is set, so it stays with the failure that
        // NotRegularFileReason later explains.
        if (FError == 0) FFileKind = refused.Kind;
        return Set(TKind::NotRegular, refused.Error, refused.Where);
    case TWriteTargetFailure::PlantedLink:
        return Set(TKind::PlantedLink, refused.Error, refused.Where);
    case TWriteTargetFailure::LinkElsewhere:
        return Set(TKind::LinkElsewhere, refused.Error, refused.Where);
    case TWriteTargetFailure::File:
        return Set(TKind::File, refused.Error, refused.Where);
    case TWriteTargetFailure::Folder:
        return Set(TKind::Folder, refused.Error, refused.Where);
    }
    return false;
}

QString TWriteFailure::Reason() const {
    QString reason = KindReason();
    if (!FTempLeft.empty())
        reason += QStringLiteral(" (the temporary file \"%1\" could not be removed: %2)")
                      .arg(ShownPath(FTempLeft), qt_error_string(FTempError));
    return reason;
}

QString TWriteFailure::KindReason() const {
    // FError is zero only while FKind is None, since Set turns 0 into EIO; the check keeps
    // qt_error_string from being asked about 0.
    const QString system = FError ? qt_error_string(FError) : QString();
    switch (FKind) {
    case TKind::None:
        return {};
    case TKind::File:
        return FOldFileKept ? WithOldFileKept(system) : system;
    case TKind::StickyFolder:
        return QStringLiteral("only its owner or the folder's owner may replace a file in this shared "
                              "folder (%1)")
            .arg(system);
    case TKind::ProtectedFile:
        return QStringLiteral("it belongs to another user in a shared folder, where the system lets only "
                              "its owner or the folder's owner write to it (%1)")
            .arg(system);
    case TKind::AppendOnlyFolder:
        return QStringLiteral("its folder is append-only, so the saved file could not take its name (%1)")
            .arg(system);
    case TKind::LinkElsewhere:
        return QStringLiteral("it is a link to a file that this program cannot replace by name");
    case TKind::Locked:
        return QStringLiteral("another program has locked the file (%1)").arg(system);
    case TKind::NameRefused:
        return QStringLiteral("the file system does not take this name (%1)").arg(system);
    case TKind::Folder:
        return QStringLiteral("cannot create a file in the folder \"%1\": %2").arg(ShownPath(FWhere), system);
    case TKind::NotRegular:
        return NotRegularFileReason(FFileKind);
    case TKind::PlantedLink:
        return QStringLiteral("\"%1\" is a symbolic link of another user in a shared folder, which is not "
                              "followed (%2)")
            .arg(ShownPath(FWhere), system);
    }
    return {};
}

QString TWriteFailure::ErrorMessage() const {
    const QString where = ShownPath(FWhere);
    switch (FKind) {
    case TKind::None:
        return {};
    case TKind::Folder:
        return QStringLiteral("Cannot create a file in the folder \"%1\": %2.")
            .arg(where, qt_error_string(FError));
    case TKind::PlantedLink:
        return QStringLiteral(
                   "Cannot write \"%1\": it is a symbolic link of another user in a shared folder, "
                   "which is not followed (%2).")
            .arg(where, qt_error_string(FError));
    // Every other kind, File included, gives "Cannot write" with the path, then the full Reason,
    // which may end with the old-file note and any temporary file left behind.
    default:
        return QStringLiteral("Cannot write \"%1\": %2.").arg(where, Reason());
    }
}

} // namespace qm
