#include "core/shell/TrashCan.h"

#include "core/shell/ListedEntry.h"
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

FileOpEntry TrashOne(const ListedEntry& listed) {
    const QByteArray& path = listed.path;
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
    // The trash works by path: the entry is checked to be the one listed first, so a folder
    // swapped for a symlink since cannot send another folder's entry to the trash.
    struct stat info {};
    if (const int error = ListedParent(listed).CheckEntry(info); error != 0) {
        entry.status = FileOpStatus::Failed;
        entry.error = error;
        entry.message = EntryErrorText(error);
        return entry;
    }
    MakeDataFolder();
    QFile file(name);
    errno = 0;
    if (file.moveToTrash()) {
        entry.status = FileOpStatus::Done;
        entry.destination = QFile::encodeName(file.fileName());
        return entry;
    }
    // The system's reason: the error of the step that failed (a rename across file systems,
    // a folder that may not be written...).
    entry.status = FileOpStatus::Failed;
    entry.error = errno != 0 ? errno : EIO;
    entry.message = file.errorString();
    if (entry.message.isEmpty()) entry.message = EntryErrorText(entry.error);
    return entry;
}

} // namespace

FileOpReport TrashPaths(const ListedEntries& entries, const FileOpProgress& progress) {
    FileOpReport report;
    uint64_t done = 0;
    for (const ListedEntry& listed : entries) {
        report.cancelled = report.cancelled || (progress && !progress(listed.path, done));
        if (report.cancelled) {
            report.entries.push_back({listed.path, {}, FileOpStatus::Cancelled, 0, {}});
            continue;
        }
        report.entries.push_back(TrashOne(listed));
        ++done;
    }
    return report;
}

} // namespace qm
