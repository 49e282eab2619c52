// The one gate every delete, trash and move of items passes, whatever started it (a key, a
// command, a popup menu, a drag, the cut a paste carries out): it decides what may be touched,
// asks, runs the work in the progress window with Cancel and shows one report of what failed.
// Manual and favourite explorations are entries of the program's own lists: removing one takes
// the entry off its list and never touches its folder, and they are never offered for a move.
#pragma once

#include "core/shell/FileOperations.h"

#include <functional>
#include <vector>

class QWidget;

namespace qm {

class IProgressWindow;
class TItem;

enum class RemovalKind {
    None,    // some item may not be removed from where it was asked
    Entries, // manual or favourite explorations: only their entries leave their list
    Disk,    // files and folders: to the trash or deleted for good
};

// What a delete of the items (asked from the list or from the tree) may touch.
RemovalKind DecideRemoval(const std::vector<TItem*>& items, bool fromList);

// Whether the items may leave their folders (a cut, a drag offering Move): no list entry, no
// item of a loaded exploration, no read-only entry and no item inside another of them.
bool MayMoveAway(const std::vector<TItem*>& items, bool fromList);

enum class DeleteOutcome {
    None,     // nothing may be removed from here; nothing was asked
    Refused,  // a path is one no operation may take away; the user was told why
    Declined, // the user said no; nothing was touched
    Entries,  // list entries left their list; the disk was not touched
    Ran,      // the delete ran; the disk tells what went
};

struct DeleteRequest {
    std::vector<TItem*> items;
    bool allowUndo = true; // to the trash; false deletes for good
    bool fromList = false;
    QWidget* owner = nullptr; // of the progress window and the message boxes
    // Takes list entries off their lists, when the removal is of entries.
    std::function<void(const std::vector<TItem*>&)> removeEntries;
};

// The delete every window calls. Entries leave their lists after the question; files and
// folders pass the path guard and the question, then go to the trash (what the trash will not
// take is offered for deletion for good) or for good, in the progress window. Whatever failed
// is shown in one message, per entry with the reason.
DeleteOutcome DeleteThroughGate(IFileOperations& operations, const DeleteRequest& request);

// The progress callback of a file operation running in the window: shows the current path
// under the caption and answers the window's Cancel.
FileOpProgress WindowProgress(IProgressWindow& window, const QString& caption);

// Runs the work in the modal progress window (or in the one already open).
void RunFileWork(QWidget* owner, const QString& caption, const std::function<void(IProgressWindow&)>& work);

} // namespace qm
