// The steps of file operations on items that every window carrying them out shares (the list
// for its rows, the main window for its tree nodes): the path an item's operations get, the
// checks against the disk, the checked rename, and the message box they show. Deletes pass
// the gate (FileOpGate).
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
// The items below the folders (walked without recursion) whose entries are gone from disk,
// outermost only: what a delete or move stopped half way took from folders still there.
std::vector<TItem*> VanishedInside(const std::vector<TItem*>& folders);

// The program's message box (the skin form's); Cancel when there is none.
int AskUser(const QString& text, const QString& caption, int kind, int buttons);

// Starts the desktop's file manager or a terminal in the folder, handed over as an argument.
// A folder that is not on this disk (a loaded scan's, or one gone since) or a program that
// would not start gets a message box saying so.
enum class DesktopFolderTool { FileManager, Terminal };
void OpenFolderOnDesktop(IFileOperations& operations, const QByteArray& folder, DesktopFolderTool tool);

// The item's name as a name editor gets it: decoded losslessly, so that bytes which are not
// UTF-8 come back unchanged from an edit that did not touch them.
QString EditableName(const TItem* item);

// Renames a file or folder item on disk and then the item, after the name rules; never
// replaces an existing entry. The name is an edit of EditableName. A refused or failed rename
// says why and leaves the item alone.
bool RenameItemOnDisk(IFileOperations& operations, TItem* item, const QString& newName);

// Takes the items (those not inside another of them) out of their parents and frees them
// with one notice, the totals recomputed once. `before` sees each item first; items without
// a parent are not freed but handed to `loose`.
void FreeRemovedItems(const std::vector<TItem*>& items, const std::function<void(TItem*)>& before,
                      std::vector<TItem*>* loose);
// The items that lie below no other item of the list.
std::vector<TItem*> OutermostItems(const std::vector<TItem*>& items);

} // namespace qm
