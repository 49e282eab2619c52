#include "gui/main/PopupMenuChoice.h"

#include "core/items/FolderItem.h"
#include "core/topitems/ComputerRootItem.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/NetworkItems.h"
#include "core/topitems/TopItem.h"

namespace qm {

namespace {

PopupChoice PlainChoice(MainPopupId menu) {
    return {true, menu, false};
}

PopupChoice Merged(MainPopupId menu) {
    return {true, menu, true};
}

template <class T> bool IsKind(const TItem* item) {
    return dynamic_cast<const T*>(item) != nullptr;
}

bool IsFavoriteItem(const TItem* item) {
    return IsKind<TPreferredItem>(item) || IsKind<TPreferredDriveItem>(item);
}

// The nodes both sides answer alike: favourites, the group roots and loaded scans. The
// tree alone also meets the exploration root, which the list never shows as a row.
bool ChooseForTopItem(const TItem* item, PopupChoice& choice) {
    if (IsFavoriteItem(item))
        choice = PlainChoice(MainPopupId::Pref);
    else if (IsKind<TManualRootItem>(item) || IsKind<TLoadedRootItem>(item)) // favourites root too
        choice = PlainChoice(MainPopupId::Manual);
    else if (IsKind<TRootItem>(item) || IsKind<TComputerRootItem>(item) ||
             IsKind<TNetworkContainerItem>(item))
        choice = PlainChoice(MainPopupId::Folder);
    else if (IsKind<TFileRootItem>(item))
        choice = PlainChoice(MainPopupId::LoadFolder);
    else
        return false;
    return true;
}

} // namespace

PopupChoice TreeNodePopup(const TItem* item) {
    if (!item) return {};
    PopupChoice choice;
    if (ChooseForTopItem(item, choice)) return choice;
    if (item->IsInLoadedRoot()) return PlainChoice(MainPopupId::LoadFolder);
    // Manual and favourite explorations are lists of our own: no system entries for them.
    if (item->IsInManualRoot()) return PlainChoice(MainPopupId::Folder);
    return Merged(MainPopupId::Folder);
}

PopupChoice ListRowPopup(const TItem* item, int selectedCount) {
    if (selectedCount >= 2) {
        if (item && item->IsInLoadedRoot()) return PlainChoice(MainPopupId::LoadFile);
        const bool topLevel = item && IsKind<TRootItem>(item->GetParent());
        return {true, MainPopupId::File, !topLevel};
    }
    if (!item) return PlainChoice(MainPopupId::Explore);
    PopupChoice choice;
    if (ChooseForTopItem(item, choice)) return choice;
    const bool loaded = item->IsInLoadedRoot();
    if (IsKind<TFolderItem>(item))
        return loaded ? PlainChoice(MainPopupId::LoadFolder) : Merged(MainPopupId::Folder);
    return loaded ? PlainChoice(MainPopupId::LoadFile) : Merged(MainPopupId::File);
}

} // namespace qm
