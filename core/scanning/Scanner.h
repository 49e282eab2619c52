// The directory scanner: turns folders on disk into items. It lists one level of
// subfolders for the tree, explores a folder completely, and refreshes an explored folder
// in place. The folder operations (TFolderItem::ListLevel, Explore, Refresh) call these
// workers; they report into ScanProgressForm when a scan window is open.
//
// Bounds: folders deeper than kMaxItemDepth below the tree root are shown complete and
// empty; at most kMaxOpenFolders descriptors are held however deep the walk goes (deeper
// ancestors are closed and opened again, by name, when the walk climbs back to them).
#pragma once

#include <QString>

#include <functional>
#include <string>

namespace qm {

class TFolderItem;

inline constexpr int kMaxOpenFolders = 64;

// Hosts an exploration in a newly opened scan window: shows the window with the caption
// "Exploring..." and the given path, runs the work, closes the window and sets
// ScanProgressForm back to null. Window code installs it; without one the work runs
// directly, without progress.
using ScanWindowRunner = std::function<void(const QString& captionPath, const std::function<void()>& work)>;
extern ScanWindowRunner RunInScanWindow;

// Lists the direct subfolders of the folder at path (no files, no progress).
void ListSubfolders(const std::string& path, TFolderItem* folder);
// Explores the folder at path into the item; false when the scan was cancelled.
bool ScanFolder(const std::string& path, TFolderItem* folder);
// Rescans the folder's own entries, keeping unchanged subfolders as they are; false when
// cancelled.
bool RefreshFolder(TFolderItem* folder);

} // namespace qm
