/*
 * Gives a saved scan's drive a fixed state. It is built already complete, listed and sub-level
 * listed, and takes its allowed actions from one constant rule row. Its icons come from the
 * default drive icon, and only those still unset (-1) are filled.
 */
#include "core/topitems/LoadedItems.h"

#include "core/items/CanDoRules.h"
#include "core/items/IconManager.h"

namespace qm {

namespace {

using R = CanDoRule;
constexpr CanDoRow kLoadedDriveRow = {R::Yes, R::No, R::HasData, R::FromTree, R::Yes, R::Yes, R::No, R::No,
                                      R::No,  R::No, R::No,      R::No,       R::No,  R::No,  R::No, R::No};

} // namespace

TLoadedDriveItem::TLoadedDriveItem(TFolderItem* parent) : TDriveItem(parent) {
    SetComplete(true);
    SetListed(true);
    SetSubLevelListed(true);
}

bool TLoadedDriveItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kLoadedDriveRow, *this, action, multiple, fromList);
}

void TLoadedDriveItem::UpdateIcon() {
    if (!IconManager) return;
    if (GetIconIndex() == -1) SetIconIndex(IconManager->DefaultDriveIcon);
    if (GetTypeIndex() == -1) SetTypeIndex(IconManager->DriveType);
    // The open icon copies the closed icon index, so this line must follow the one above, which
    // may have just set it.
    if (GetOpenIconIndex() == -1) SetOpenIconIndex(GetIconIndex());
}

} // namespace qm
