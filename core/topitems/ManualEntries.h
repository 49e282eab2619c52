// The window-free side of the manual and favourite explorations the main window keeps: which
// paths name a drive, making a favourite from a path, the favourites root's complete flag
// and taking entries out. The window adds and deletes its tree nodes around these.
#pragma once

#include "platform/Volumes.h"

#include <optional>
#include <span>
#include <string_view>

namespace qm {

class TFolderItem;
class TItem;
class TPreferredRootItem;

// The mounted drive whose root the path names: the path is a mount point, with or without
// its trailing '/'. Linux drives have no letters, so a mount point is the only drive root.
std::optional<Volume> DriveOfRootPath(std::string_view path);
bool IsDriveRootPath(std::string_view path);

// Whether an item's path may become a favourite: an absolute path. A network server's node
// has only its name ("fileserver") and a "//server" form names no folder here, so neither is
// taken.
bool IsFavoritePath(std::string_view path);

// Makes a favourite for path and appends it to the favourites root without exploring it: a
// drive named by its mount point when the path is a drive's root, a folder otherwise.
TFolderItem* AddFavoriteByPath(TPreferredRootItem& root, std::string_view path, bool autoExplore);

// A manual exploration of a folder or a drive (favourites are of these kinds too).
bool IsManualEntry(const TItem* item);
// A favourite folder or drive; autoExplore, when given, receives its flag.
bool IsFavoriteEntry(const TItem* item, bool* autoExplore = nullptr);
// The favourites whose auto-explore flag is set.
int CountAutoExploreFavorites(const TPreferredRootItem& root);

// The favourites root is complete when every favourite is, and not complete without any;
// otherwise it keeps its flag.
void UpdateFavoritesComplete(TPreferredRootItem& root);

// Takes every manual entry among items out of its parent and frees them all after one
// item-free notice; a parent left without children is marked not complete and without data.
// Other items, and an entry given twice, are passed over. Returns how many were freed.
int RemoveManualEntries(std::span<TItem* const> items);

} // namespace qm
