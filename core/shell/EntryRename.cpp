#include "core/shell/EntryRename.h"

#include "core/shell/PathGuard.h"
#include "platform/Process.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

namespace qm {

QString CheckNewName(const QByteArray& name) {
    if (name.isEmpty()) return QStringLiteral("The name is empty.");
    if (name == "." || name == "..") return QStringLiteral("\".\" and \"..\" are not names of files.");
    if (name.contains('/')) return QStringLiteral("A name cannot hold \"/\".");
    if (name.contains('\0')) return QStringLiteral("A name cannot hold a zero character.");
    return {};
}

FileOpEntry RenameEntry(const QByteArray& path, const QByteArray& newName) {
    FileOpEntry entry;
    entry.source = path;
    entry.destination = path;
    entry.status = FileOpStatus::Refused;
    if (const QString why = CheckNewName(newName); !why.isEmpty()) {
        entry.message = why;
        return entry;
    }
    if (const PathRefusal refusal = CheckRemovablePath(path); refusal != PathRefusal::None) {
        entry.message = RefusalText(refusal);
        return entry;
    }
    const QByteArray tidy = TidyPath(path);
    const QByteArray target = tidy.left(tidy.lastIndexOf('/') + 1) + newName;
    if (target == tidy) {
        entry.status = FileOpStatus::Unchanged;
        return entry;
    }
    if (renameat2(AT_FDCWD, tidy.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0) {
        entry.status = FileOpStatus::Done;
        entry.destination = target;
        return entry;
    }
    entry.status = FileOpStatus::Failed;
    entry.error = errno;
    if (entry.error == EEXIST)
        entry.message = QStringLiteral("An entry with this name already exists.");
    else if (entry.error == EINVAL)
        // The file system cannot promise not to replace an existing entry.
        entry.message = QStringLiteral("This file system cannot rename without risking to replace another entry.");
    else
        entry.message = QString::fromStdString(ErrorText(entry.error));
    return entry;
}

} // namespace qm
