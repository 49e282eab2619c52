// The steps of file operations on items that every window carrying them out shares (the list
// for its rows, the main window for its tree nodes): the path an item's operations get, the
// checks against the disk, the guarded and confirmed delete, the checked rename, and the
// message box they show.
#pragma once

#include "core/shell/FileOperations.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

#include <functional>
#include <vector>

namespace qm {

class TItem;

// The path the file operations get for the item: a folder's without its trailing '/'.
QByteArray ItemPath(const TItem* item);
QByteArrayList ItemPaths(const std::vector<TItem*>& items);
// The item as the operations that change it get it: its path, the folder of its exploration
// (the one the user chose) and its kind, so the disk is checked against what was listed.
ListedEntry ItemEntry(const TItem* item);
ListedEntries ItemEntries(const std::vector<TItem*>& items);
// Something (of any kind, a dangling symlink too) is still at the item's path.
bool StillOnDisk(const TItem* item);
bool IsDirectoryPath(const QByteArray& path);

// The program's message box (the skin form's); Cancel when there is none.
int AskUser(const QString& text, const QString& caption, int kind, int buttons);

enum class DeleteOutcome {
    Refused,  // a path is one no operation may take away; the user was told why
    Declined, // the user said no; nothing was touched
    Ran,      // the delete ran; the disk tells what went
};

// Deletes the items' paths after the path guard allowed every one and the user agreed: to the
// trash when allowUndo (what the trash will not take is offered for deletion for good), else
// for good.
DeleteOutcome AskAndDelete(IFileOperations& operations, const std::vector<TItem*>& items, bool allowUndo);

// Renames a file or folder item on disk and then the item, after the name rules; never
// replaces an existing entry. A refused or failed rename says why and leaves the item alone.
bool RenameItemOnDisk(IFileOperations& operations, TItem* item, const QString& newName);

// Takes the items (those not inside another of them) out of their parents and frees them
// with one notice, the totals recomputed once. `before` sees each item first; items without
// a parent are not freed but handed to `loose`.
void FreeRemovedItems(const std::vector<TItem*>& items, const std::function<void(TItem*)>& before,
                      std::vector<TItem*>* loose);
// The items that lie below no other item of the list.
std::vector<TItem*> OutermostItems(const std::vector<TItem*>& items);

} // namespace qm
