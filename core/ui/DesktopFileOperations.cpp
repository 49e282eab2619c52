/*
 * Implements the file-operation interface for a Linux desktop by passing trash, delete, copy,
 * move, rename, file-manager, terminal and properties calls on to the matching shell and UI
 * helpers. Only Open does its own work: it checks the path, builds a file URI from the raw bytes
 * and asks the desktop to open it. Open returns an empty string on success and a message to show
 * otherwise.
 */
#include "core/ui/DesktopFileOperations.h"

#include "core/shell/DesktopPrograms.h"
#include "core/shell/EntryRename.h"
#include "core/shell/FileTransfer.h"
#include "core/shell/FileUris.h"
#include "core/shell/TrashCan.h"
#include "core/shell/TreeRemoval.h"
#include "core/ui/ShellUtilUi.h"

#include <QDesktopServices>
#include <QUrl>

#include <sys/stat.h>

namespace qm {

FileOpReport DesktopFileOperations::Trash(const ListedEntries& entries, const FileOpProgress& progress) {
    return TrashPaths(entries, progress);
}

FileOpReport DesktopFileOperations::Delete(const ListedEntries& entries, const FileOpProgress& progress) {
    return DeletePaths(entries, progress);
}

FileOpReport DesktopFileOperations::Copy(const QByteArrayList& sources, const ListedEntry& folder,
                                         const FileOpProgress& progress) {
    return CopyPaths(sources, folder, progress);
}

FileOpReport DesktopFileOperations::Move(const QByteArrayList& sources, const ListedEntry& folder,
                                         const FileOpProgress& progress) {
    return MovePaths(sources, folder, progress);
}

FileOpEntry DesktopFileOperations::Rename(const ListedEntry& entry, const QByteArray& newName) {
    return RenameEntry(entry, newName);
}

QString DesktopFileOperations::Open(const QByteArray& path) {
    struct stat info {};
    // Only an absolute path that stat can reach is handed to the desktop. A relative path, or a
    // file that is missing or cannot be reached, gets the message without trying any handler; stat
    // follows symbolic links.
    if (!path.startsWith('/') || stat(path.constData(), &info) != 0)
        return QStringLiteral("This file does not exist or cannot be accessed from this computer.");
    // Built from the bytes, so a name that is not UTF-8 still names this file.
    const QUrl url = QUrl::fromEncoded(FileUriOfPath(path), QUrl::StrictMode);
    // QDesktopServices::openUrl returns false when the desktop could not open the URL, and that
    // becomes the no-program message.
    if (QDesktopServices::openUrl(url)) return {};
    return QStringLiteral("No program to open this file was found.");
}

QString DesktopFileOperations::ShowInFileManager(const QByteArray& folder) {
    return StartFileManager(folder);
}

QString DesktopFileOperations::OpenTerminal(const QByteArray& folder) {
    return StartTerminal(folder);
}

// Nothing is returned, so callers get no sign of whether the dialog appeared.
void DesktopFileOperations::ShowProperties(const QByteArrayList& paths) {
    TShellUtilUi::ShowProperties(paths);
}

} // namespace qm
