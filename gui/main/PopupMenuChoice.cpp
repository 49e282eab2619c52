#include "gui/main/PopupMenuChoice.h"

#include "core/items/FolderItem.h"
#include "core/topitems/ComputerRootItem.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/NetworkItems.h"
#include "core/topitems/TopItem.h"

namespace qm {

namespace {

PopupChoice Plain(MainPopupId menu) {
    return {true, menu, false};
}

PopupChoice Merged(MainPopupId menu) {
    return {true, menu, true};
}

template <class T> bool Is(const TItem* item) {
    return dynamic_cast<const T*>(item) != nullptr;
}

bool IsFavorite(const TItem* item) {
    return Is<TPreferredItem>(item) || Is<TPreferredDriveItem>(item);
}

// The nodes both sides answer alike: favourites, the group roots and loaded scans. The
// tree alone also meets the exploration root, which the list never shows as a row.
bool ChooseForTopItem(const TItem* item, PopupChoice& choice) {
    if (IsFavorite(item))
        choice = Plain(MainPopupId::Pref);
    else if (Is<TManualRootItem>(item) || Is<TLoadedRootItem>(item)) // favourites root too
        choice = Plain(MainPopupId::Manual);
    else if (Is<TRootItem>(item) || Is<TComputerRootItem>(item) || Is<TNetworkContainerItem>(item))
        choice = Plain(MainPopupId::Folder);
    else if (Is<TFileRootItem>(item))
        choice = Plain(MainPopupId::LoadFolder);
    else
        return false;
    return true;
}

} // namespace

PopupChoice TreeNodePopup(const TItem* item) {
    if (!item) return {};
    PopupChoice choice;
    if (ChooseForTopItem(item, choice)) return choice;
    if (item->IsInLoadedRoot()) return Plain(MainPopupId::LoadFolder);
    // Manual and favourite explorations are lists of our own: no system entries for them.
    if (item->IsInManualRoot()) return Plain(MainPopupId::Folder);
    return Merged(MainPopupId::Folder);
}

PopupChoice ListRowPopup(const TItem* item, int selectedCount) {
    if (selectedCount >= 2) {
        if (item && item->IsInLoadedRoot()) return Plain(MainPopupId::LoadFile);
        const bool topLevel = item && Is<TRootItem>(item->GetParent());
        return {true, MainPopupId::File, !topLevel};
    }
    if (!item) return Plain(MainPopupId::Explore);
    PopupChoice choice;
    if (ChooseForTopItem(item, choice)) return choice;
    const bool loaded = item->IsInLoadedRoot();
    if (Is<TFolderItem>(item)) return loaded ? Plain(MainPopupId::LoadFolder) : Merged(MainPopupId::Folder);
    return loaded ? Plain(MainPopupId::LoadFile) : Merged(MainPopupId::File);
}

} // namespace qm
