// The file operations the item lists carry out on the disk (trash, delete, copy, move, rename,
// open, file manager, terminal, properties), behind one small interface so windows can be
// tested with a fake. Paths are raw file-system bytes; a folder path may end with '/'. What
// a listing showed (the entries to trash, delete or rename, and the folder to copy or move
// into) comes as a ListedEntry, so a folder swapped for a symlink since never leads elsewhere;
// copy and move sources come from the clipboard or a drop, as paths.
#pragma once

#include "core/shell/ListedEntry.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace qm {

enum class FileOpStatus {
    Done,      // carried out; `destination` names the result of a copy, move or rename
    Unchanged, // nothing to do (a move into the folder the entry is already in)
    Refused,   // not attempted: the path or name is not allowed (see `message`)
    Failed,    // attempted and failed; the disk holds what it held before, or `message` says what is left
    Cancelled, // not carried out, or undone, because the user cancelled
};

// What became of one source path.
struct FileOpEntry {
    QByteArray source;
    QByteArray destination; // copy, move and rename: the path the entry has now
    FileOpStatus status = FileOpStatus::Cancelled;
    int error = 0;   // errno of the failure, 0 when none
    QString message; // why, for people (the system's reason where it gave one); empty when done
};

struct FileOpReport {
    std::vector<FileOpEntry> entries; // one per source, in the order given
    bool cancelled = false;

    bool AllDone() const {
        for (const FileOpEntry& entry : entries)
            if (entry.status != FileOpStatus::Done && entry.status != FileOpStatus::Unchanged) return false;
        return !cancelled;
    }
};

// Called between entries and between blocks of file data: the path being worked on and the
// amount done so far (bytes copied, or entries deleted). Answering false cancels.
using FileOpProgress = std::function<bool(const QByteArray& currentPath, uint64_t bytesDone)>;

class IFileOperations {
  public:
    virtual ~IFileOperations() = default;

    // Moves each entry to the desktop's trash; the progress is asked before each entry.
    virtual FileOpReport Trash(const ListedEntries& entries, const FileOpProgress& progress) = 0;
    // Deletes each entry for good; a folder with everything in it, symlinks removed as links.
    virtual FileOpReport Delete(const ListedEntries& entries, const FileOpProgress& progress) = 0;
    // Copies or moves each source into the folder, never replacing anything there: a taken
    // name becomes "name (2).ext", "name (3).ext"...
    virtual FileOpReport Copy(const QByteArrayList& sources, const ListedEntry& folder,
                              const FileOpProgress& progress) = 0;
    virtual FileOpReport Move(const QByteArrayList& sources, const ListedEntry& folder,
                              const FileOpProgress& progress) = 0;
    // Gives the entry a new name in its folder; never replaces an existing entry.
    virtual FileOpEntry Rename(const ListedEntry& entry, const QByteArray& newName) = 0;
    // Opens the file or folder with the desktop's program for it. These three answer why
    // they could not, or an empty text when the program was started.
    virtual QString Open(const QByteArray& path) = 0;
    // Opens the folder in the desktop's file manager.
    virtual QString ShowInFileManager(const QByteArray& folder) = 0;
    // Starts a terminal working in the folder.
    virtual QString OpenTerminal(const QByteArray& folder) = 0;
    // Asks the file manager for its properties dialog of the paths; failures are silent.
    virtual void ShowProperties(const QByteArrayList& paths) = 0;
};

} // namespace qm
