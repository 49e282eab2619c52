// An entry as a listing showed it, for the file operations to find again without being led
// somewhere else: its path, the part of the path the user chose (the exploration's folder;
// symlinks up to it are the user's choice and are followed) and the kind it was listed as.
// Every step below that folder is opened from the folder's descriptor without following a
// symlink, and the entry must still be of its kind: a folder swapped for a symlink after the
// listing is reported as changed on disk, never worked on through the link.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

#include <vector>

namespace qm {

enum class EntryKind {
    Any,        // not from a listing (a path from the clipboard or a drop)
    Folder,     // a real folder on the device of the chosen folder
    MountPoint, // a real folder where a file system is mounted
    File,       // neither a folder nor a symlink
    Link,       // a symlink; worked on as the link itself
};

struct ListedEntry {
    ListedEntry() = default;
    // A bare path: trusted as spelled up to the folder holding the entry, of any kind.
    ListedEntry(const QByteArray& entryPath) : path(entryPath) {} // NOLINT(google-explicit-constructor)
    ListedEntry(const char* entryPath) : path(entryPath) {}       // NOLINT(google-explicit-constructor)
    ListedEntry(const QByteArray& entryPath, qsizetype chosenLength, EntryKind entryKind)
        : path(entryPath), rootLength(chosenLength), kind(entryKind) {}

    QByteArray path;
    // How many leading bytes of `path` name the folder the user chose; -1 trusts everything
    // above the entry.
    qsizetype rootLength = -1;
    EntryKind kind = EntryKind::Any;
};

using ListedEntries = std::vector<ListedEntry>;

// The folder holding a listed entry, opened step by step as described above.
class ListedParent {
  public:
    explicit ListedParent(const ListedEntry& entry);
    ~ListedParent();
    ListedParent(const ListedParent&) = delete;
    ListedParent& operator=(const ListedParent&) = delete;

    // The folder's descriptor, or -1 when it could not be opened (Error() says why).
    int Fd() const { return FFd; }
    int Error() const { return FError; }
    // The entry's last step, and its path without trailing '/' or doubled '/'.
    const QByteArray& Name() const { return FName; }
    const QByteArray& Path() const { return FPath; }

    // Reads the entry's status without following a symlink and checks it is of the kind
    // listed: 0, or the errno (ESTALE when it changed on disk).
    int CheckEntry(struct stat& info) const;
    // Opens the entry as a folder (it must be one of the kind listed): a descriptor, or -1
    // with errno set.
    int OpenFolder() const;
    // Hands the folder's descriptor over to the caller.
    int TakeFd();

  private:
    void Open(const ListedEntry& entry);

    EntryKind FKind;
    int FFd = -1;
    int FError = 0;
    dev_t FRootDevice = 0;
    QByteArray FName;
    QByteArray FPath;
};

// The reason for an errno in words; ESTALE (what a swapped entry reports) asks for a refresh.
QString EntryErrorText(int error);

} // namespace qm
