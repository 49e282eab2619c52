/*
 * Checks a new name and renames a listed entry within its own folder without replacing anything.
 * RenameEntry starts as Refused, checks the name and then the path, builds the new path by
 * swapping the last component, and only then renames through the listed parent's open folder,
 * turning the errno into a message.
 */
#include "core/shell/EntryRename.h"

#include "core/shell/ListedEntry.h"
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

FileOpEntry RenameEntry(const ListedEntry& listed, const QByteArray& newName) {
    const QByteArray& path = listed.path;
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
    // For "/home/a/old.txt", lastIndexOf('/') is 7, left(8) gives "/home/a/", and "new.txt" makes
    // "/home/a/new.txt".
    const QByteArray target = tidy.left(tidy.lastIndexOf('/') + 1) + newName;
    // The same name is not an error: Unchanged, with the old path still as destination.
    if (target == tidy) {
        entry.status = FileOpStatus::Unchanged;
        return entry;
    }
    const ListedParent parent(listed);
    struct stat info {};
    // A nonzero result from the parent's entry check is reported as Failed without trying the
    // rename.
    int error = parent.CheckEntry(info);
    if (error == 0) {
        // Both sides use the parent's descriptor, so the entry stays in that folder;
        // RENAME_NOREPLACE makes a taken name fail with EEXIST instead of being overwritten.
        if (renameat2(parent.Fd(), parent.Name().constData(), parent.Fd(), newName.constData(),
                      RENAME_NOREPLACE) == 0) {
            entry.status = FileOpStatus::Done;
            entry.destination = target;
            return entry;
        }
        error = errno;
    }
    entry.status = FileOpStatus::Failed;
    entry.error = error;
    if (entry.error == EEXIST)
        entry.message = QStringLiteral("An entry with this name already exists.");
    else if (entry.error == EINVAL)
        // The file system cannot promise not to replace an existing entry.
        entry.message =
            QStringLiteral("This file system cannot rename without risking to replace another entry.");
    else
        entry.message = EntryErrorText(entry.error);
    return entry;
}

} // namespace qm
