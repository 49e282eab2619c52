// What a loaded saved scan holds under its TFileRootItem: the drives and the folder roots
// it was saved with. Both are filled by the saved-scan reader and never touch the disk for
// their figures: everything they show was stored in the file.
#pragma once

#include "core/topitems/DriveItem.h"

namespace qm {

// A drive record of a saved scan; created complete, listed and sub-level listed.
class TLoadedDriveItem : public TDriveItem {
  public:
    explicit TLoadedDriveItem(TFolderItem* parent);
    bool CanDo(int action, bool multiple, bool fromList) const override;
    // The default drive icon and type; never asks for the drive's own.
    void UpdateIcon() override;
};

// A folder explored on its own (a manual exploration) as a saved scan holds it; its name
// is its full path.
class TLoadedFolderRootItem : public TTopItem {
  public:
    explicit TLoadedFolderRootItem(TFolderItem* parent) : TTopItem(parent) {}
    // Folder-root records (TopItemRecords.cpp): the stored path becomes path and name.
    uint8_t GetRecordKind() const override;
    void LoadFromStream(TSavedScanInput& input, uint8_t flags, int version) override;

    QString GetFullPath() const override { return GetName(); }
    std::string GetFullPathUTF8() const override { return std::string(GetNameUTF8()); }
    int32_t GetClusterSize() const override { return FClusterSize; }

    // The stored full path (with its trailing separator), which is also the name.
    void SetPath(const QString& path) { SetName(path); }
    void SetClusterSize(int32_t value) { FClusterSize = value; }

  private:
    int32_t FClusterSize = 1;
};

} // namespace qm
