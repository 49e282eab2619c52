/*
 * Answers class questions about tree items. The top-item checks test IsTopItem before any
 * dynamic_cast to a top-item class, and the folder checks test IsFolder before a static_cast to
 * TFolderItem. A null item gives false or 0 everywhere.
 */
#include "engine/columns/ItemFacts.h"

#include "core/topitems/DriveItem.h"
#include "core/topitems/LoadedItems.h"
#include "core/topitems/NetworkItems.h"
#include "core/topitems/TopItem.h"

namespace qm {

bool GetDriveFacts(const TItem* item, DriveFacts& facts) {
    // When this returns false, facts are left untouched and keep their defaults.
    if (!item || !item->IsTopItem()) return false;
    const auto* drive = dynamic_cast<const TDriveItem*>(item);
    if (!drive) return false;
    // The figures are copied even when the drive is not listed; callers check listed before they
    // trust them.
    facts.listed = drive->IsListed();
    facts.letter = drive->GetLetter();
    facts.used = drive->GetUsedSpace();
    facts.total = drive->GetTotalSpace();
    facts.free = drive->GetFreeSpace();
    facts.clusterSize = drive->GetClusterSize();
    return true;
}

bool IsDrive(const TItem* item) {
    DriveFacts facts;
    return GetDriveFacts(item, facts);
}

bool IsUnexplored(const TItem* item) {
    if (!item || !item->IsFolder()) return false;
    const auto* folder = static_cast<const TFolderItem*>(item);
    // With IsPartial, this splits incomplete folders by HasData. A complete folder is neither
    // unexplored nor partial.
    return !folder->IsComplete() && !folder->HasData();
}

bool IsPartial(const TItem* item) {
    if (!item || !item->IsFolder()) return false;
    const auto* folder = static_cast<const TFolderItem*>(item);
    return !folder->IsComplete() && folder->HasData();
}

bool IsBlankRoot(const TItem* item) {
    if (!item || !item->IsTopItem()) return false;
    return dynamic_cast<const TManualRootItem*>(item) || dynamic_cast<const TLoadedRootItem*>(item);
}

bool IsNetworkRoot(const TItem* item) {
    return item && item->IsTopItem() && dynamic_cast<const TNetworkRootItem*>(item);
}

bool IsLoadedFolderRoot(const TItem* item) {
    return item && item->IsTopItem() && dynamic_cast<const TLoadedFolderRootItem*>(item);
}

bool IsInFileRootTop(const TItem* item) {
    // The test is on the parent's class, not the item's own.
    const TItem* parent = item ? item->GetParent() : nullptr;
    return parent && parent->IsTopItem() && dynamic_cast<const TFileRootItem*>(parent);
}

uint8_t TopSortChar(const TItem* item) {
    if (!item || !item->IsTopItem()) return 0;
    // The static_cast relies on the IsTopItem check just above.
    return static_cast<uint8_t>(static_cast<const TTopItem*>(item)->SortChar);
}

int AncestorCount(const TItem* item) {
    int count = 0;
    // For example, an item whose parent has no parent counts 1; a null item counts 0.
    for (const TItem* parent = item ? item->GetParent() : nullptr; parent; parent = parent->GetParent())
        ++count;
    return count;
}

} // namespace qm
