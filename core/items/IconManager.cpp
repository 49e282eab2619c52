/*
 * Keeps the global icon manager; installing a provider reloads the default icons, and with no
 * provider they stay -1.
 */
#include "core/items/IconManager.h"

#include "core/items/TypeList.h"

namespace qm {

TIconManager* IconManager = nullptr;

void TIconManager::LoadDefaultIcons() {
    DefaultFolderIcon = FProvider ? FProvider->DefaultFolderIcon(false) : -1;
    DefaultOpenFolderIcon = FProvider ? FProvider->DefaultFolderIcon(true) : -1;
    DefaultDriveIcon = FProvider ? FProvider->DefaultDriveIcon() : -1;
    // Without TypeList the folder and drive types keep their previous values.
    if (TypeList) {
        FolderType = TypeList->FindOrAddTypeName(QStringLiteral("Folder"));
        DriveType = TypeList->FindOrAddTypeName(QStringLiteral("Drive"));
    }
}

void TIconManager::SetProvider(IIconProvider* provider) {
    FProvider = provider;
    LoadDefaultIcons();
}

bool UseRealIcon(int driveKind) {
    if (!IconManager || !IconManager->GetSystemImageList()) return false;
    // Kind 1 reads the local option and 2 the removable one; any other kind, including 0, reads
    // the network one.
    if (driveKind == 1) return IconManager->UseLocalRealIcon;
    if (driveKind == 2) return IconManager->UseRemovableRealIcon;
    return IconManager->UseNetworkRealIcon;
}

} // namespace qm
