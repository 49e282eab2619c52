#include "core/shell/TrashCan.h"

#include "core/shell/PathGuard.h"
#include "platform/Process.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

#include <cerrno>

namespace qm {

namespace {

// The trash of the home folder lives in the data folder; when that folder does not exist
// yet the trash cannot be made, so it is made first.
void MakeDataFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty()) QDir().mkpath(data);
}

FileOpEntry TrashOne(const QByteArray& path) {
    FileOpEntry entry{path, {}, FileOpStatus::Refused, 0, {}};
    if (const PathRefusal refusal = CheckRemovablePath(path); refusal != PathRefusal::None) {
        entry.message = RefusalText(refusal);
        return entry;
    }
    const QByteArray tidy = TidyPath(path);
    const QString name = QFile::decodeName(tidy);
    // The name round-trips only when it is valid UTF-8; otherwise the decoded name would be
    // that of another file (with U+FFFD in place of the odd bytes).
    if (QFile::encodeName(name) != tidy) {
        entry.status = FileOpStatus::Failed;
        entry.error = EILSEQ;
        entry.message = QStringLiteral("Names that are not valid UTF-8 cannot be moved to the trash.");
        return entry;
    }
    struct stat info {};
    if (lstat(tidy.constData(), &info) != 0) {
        entry.status = FileOpStatus::Failed;
        entry.error = errno;
        entry.message = QString::fromStdString(ErrorText(entry.error));
        return entry;
    }
    MakeDataFolder();
    QString inTrash;
    if (QFile::moveToTrash(name, &inTrash)) {
        entry.status = FileOpStatus::Done;
        entry.destination = QFile::encodeName(inTrash);
    } else {
        entry.status = FileOpStatus::Failed;
        entry.message = QStringLiteral("The trash cannot take this entry.");
    }
    return entry;
}

} // namespace

FileOpReport TrashPaths(const QByteArrayList& paths, const FileOpProgress& progress) {
    FileOpReport report;
    uint64_t done = 0;
    for (const QByteArray& path : paths) {
        report.cancelled = report.cancelled || (progress && !progress(path, done));
        if (report.cancelled) {
            report.entries.push_back({path, {}, FileOpStatus::Cancelled, 0, {}});
            continue;
        }
        report.entries.push_back(TrashOne(path));
        ++done;
    }
    return report;
}

} // namespace qm
