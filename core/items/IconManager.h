// Icons of items and the options that decide when a file's own icon is asked for. Window
// code installs an icon provider that fills our own icon table; window-free programs have
// none, so every icon index stays -1 there.
#pragma once

#include <QString>

namespace qm {

// What the window code offers; indices refer to its icon table.
class IIconProvider {
  public:
    virtual ~IIconProvider() = default;
    // The icon (and, when known, the type name) of a file or folder on disk; -1 when none.
    virtual int PathIcon(const QString& path, bool open, QString* typeName) = 0;
    // The icon and type name of an extension given without its dot ("" = no extension),
    // found without touching the disk.
    virtual int ExtensionIcon(const QString& extension, QString* typeName) = 0;
    virtual int DefaultFolderIcon(bool open) = 0;
    virtual int DefaultDriveIcon() = 0;
};

class TIconManager {
  public:
    // Sets the default icons and the folder and drive types (needs TypeList).
    void LoadDefaultIcons();
    // The provider in use, or null (no icons). Installing one reloads the default icons.
    IIconProvider* GetSystemImageList() const { return FProvider; }
    void SetProvider(IIconProvider* provider);

    int DefaultFolderIcon = -1;
    int DefaultOpenFolderIcon = -1;
    int DefaultDriveIcon = -1;
    int FolderType = -1;
    int DriveType = -1;
    bool UseLocalRealIcon = true;
    bool UseRemovableRealIcon = false;
    bool UseNetworkRealIcon = false;

  private:
    IIconProvider* FProvider = nullptr;
};

// Created by the program's start-up routine; null before and after.
extern TIconManager* IconManager;

// Whether an item on a drive of this kind (0 unknown, 1 fixed, 2 removable, 3 network)
// asks for its own icon rather than its type's.
bool UseRealIcon(int driveKind);

} // namespace qm
