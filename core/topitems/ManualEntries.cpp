/*
 * Answers path and item questions for manual and favourite entries. A drive root is found by
 * comparing a path with each mounted volume's mount point. A favourite is built as either a drive
 * item or a folder item, and entries are told apart by their dynamic type. It also keeps the
 * favourites root's complete flag and removes entries in bulk; items are freed only after every
 * one has been detached.
 */
#include "core/topitems/ManualEntries.h"

#include "core/items/Item.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/MountedVolumes.h"

#include <unordered_set>
#include <vector>

namespace qm {

namespace {

std::string_view WithoutTrailingSeparators(std::string_view path) {
    // Keeps at least one character so "/" stays "/"; "/mnt/usb//" becomes "/mnt/usb".
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

std::optional<Volume> DriveOfRootPath(std::string_view path) {
    if (path.empty() || path.front() != '/') return std::nullopt;
    // Both sides are stripped, so "/mnt/usb/" matches a mount point stored as "/mnt/usb", and the
    // reverse.
    const std::string_view mountPoint = WithoutTrailingSeparators(path);
    for (const Volume& volume : MountedVolumes())
        if (WithoutTrailingSeparators(volume.mountPoint) == mountPoint) return volume;
    return std::nullopt;
}

bool IsDriveRootPath(std::string_view path) {
    return DriveOfRootPath(path).has_value();
}

bool IsFavoritePath(std::string_view path) {
    // "/home" is taken; "//srv/share" and "fileserver" are not.
    return path.starts_with('/') && !path.starts_with("//");
}

TFolderItem* AddFavoriteByPath(TPreferredRootItem& root, std::string_view path, bool autoExplore) {
    // The drive root is checked first, so a mount point never becomes a plain folder favourite.
    if (const auto volume = DriveOfRootPath(path)) {
        // Not listed yet, as a favourite folder is not: opening or exploring it lists it.
        auto* drive = TItem::Create<TPreferredDriveItem>(std::string_view(volume->mountPoint), &root,
                                                         DriveKindOf(volume->kind));
        drive->SetAutoExplore(autoExplore);
        root.AddChild(drive);
        return drive;
    }
    auto* favourite = TManualItem::Add<TPreferredItem>(&root, path);
    favourite->SetAutoExplore(autoExplore);
    return favourite;
}

bool IsManualEntry(const TItem* item) {
    return dynamic_cast<const TManualItem*>(item) || dynamic_cast<const TManualDriveItem*>(item);
}

bool IsFavoriteEntry(const TItem* item, bool* autoExplore) {
    bool flag = false;
    if (const auto* favourite = dynamic_cast<const TPreferredItem*>(item))
        flag = favourite->GetAutoExplore();
    else if (const auto* drive = dynamic_cast<const TPreferredDriveItem*>(item))
        flag = drive->GetAutoExplore();
    else
        return false;
    if (autoExplore) *autoExplore = flag;
    return true;
}

int CountAutoExploreFavorites(const TPreferredRootItem& root) {
    int count = 0;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        bool flag = false;
        if (IsFavoriteEntry(root.GetChild(i), &flag) && flag) ++count;
    }
    return count;
}

void UpdateFavoritesComplete(TPreferredRootItem& root) {
    if (root.GetChildCount() == 0) {
        root.SetComplete(false);
        return;
    }
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const TItem* child = root.GetChild(i);
        // A child that is not a favourite never blocks the flag; one incomplete favourite returns
        // early and leaves the flag as it was.
        if (IsFavoriteEntry(child) && !static_cast<const TFolderItem*>(child)->IsComplete()) return;
    }
    root.SetComplete(true);
}

int RemoveManualEntries(std::span<TItem* const> items) {
    std::vector<TItem*> removed;
    std::unordered_set<const TItem*> seen;
    {
        // The batch's scope closes before FreeItems runs, so the items are freed only after the
        // batch has ended.
        TRecomputeBatch batch;
        for (TItem* item : items) {
            TFolderItem* parent = item ? item->GetParent() : nullptr;
            // A null, parentless or non-manual item is skipped, as is a repeat of one already
            // taken; the set insert comes last, so only manual entries are recorded.
            if (!parent || !IsManualEntry(item) || !seen.insert(item).second) continue;
            parent->RemoveChild(item);
            if (parent->GetChildCount() == 0) {
                parent->SetComplete(false);
                parent->SetHasData(false);
            }
            removed.push_back(item);
        }
    }
    FreeItems(removed);
    return static_cast<int>(removed.size());
}

} // namespace qm
