// The directory scanner: turns folders on disk into items. It lists one level of
// subfolders for the tree, explores a folder completely, and refreshes an explored folder
// in place. The folder operations (TFolderItem::ListLevel, Explore, Refresh) call these
// workers; they report into ScanProgressForm when a scan window is open.
//
// The folders are read through the walk the report generator shares (FolderWalk.h): folders
// deeper than kMaxItemDepth below the tree root are shown complete and empty, mount points
// and other devices are never entered, no symlink below the top of the tree is followed.
#pragma once

#include <QString>

#include <functional>
#include <string>

namespace qm {

class TFolderItem;

// Hosts an exploration in a newly opened scan window: shows the window with the caption
// "Exploring..." and the given path, runs the work, closes the window and sets
// ScanProgressForm back to null. Window code installs it; without one the work runs
// directly, without progress.
using ScanWindowRunner = std::function<void(const QString& captionPath, const std::function<void()>& work)>;
extern ScanWindowRunner RunInScanWindow;

// Lists the direct subfolders of the folder (no files, no progress).
void ListSubfolders(TFolderItem* folder);
// Explores the folder at path, as the user named it, into the item; false when the scan was
// cancelled.
bool ScanFolder(const std::string& path, TFolderItem* folder);
// Explores the item's folder, reached from the top of its tree; false when cancelled.
bool ExploreFolder(TFolderItem* folder);
// Rescans the folder's own entries, keeping unchanged subfolders as they are; false when
// cancelled.
bool RefreshFolder(TFolderItem* folder);

} // namespace qm
