// Drives of the exploration tree. A Linux drive is a mounted file system: it has no letter
// (the letter stays a space), its name is its mount point and its path the mount point with
// a trailing '/'. Drives read from a Windows scan keep their letter and "C:\" paths.
// TLocalDriveItem and its manual and favourite forms are owned by the computer node or the
// manual and favourites roots; their space figures come from the file system.
#pragma once

#include "core/topitems/TopItem.h"
#include "platform/Volumes.h"

namespace qm {

class TDriveItem : public TTopItem {
  public:
    QString GetFullPath() const override;
    std::string GetFullPathUTF8() const override;
    // The cluster size once the drive is listed; 1 before.
    int32_t GetClusterSize() const override { return IsListed() ? FClusterSize : 1; }
    // Drive records (TopItemRecords.cpp): a marked drive without files writes nothing.
    void SaveToStream(TStream& stream) override;
    uint8_t GetRecordKind() const override;
    void SaveRecordFields(TStream& stream, uint8_t kind) override;
    void LoadFromStream(TSavedScanInput& input, uint8_t flags, int version) override;

    void SetDisplayName(const QString& text) { SetName(text); }
    // Bytes, -1 while the drive is not listed; used = total - free.
    int64_t GetUsedSpace() const { return IsListed() ? FTotalSpace - FFreeSpace : -1; }
    int64_t GetFreeSpace() const { return IsListed() ? FFreeSpace : -1; }
    int64_t GetTotalSpace() const { return IsListed() ? FTotalSpace : -1; }

    // The stored values, as the saved-scan writer and reader see them.
    char16_t GetLetter() const { return FLetter; }
    void SetLetter(char16_t letter) { FLetter = letter; }
    int64_t GetStoredFreeSpace() const { return FFreeSpace; }
    int64_t GetStoredTotalSpace() const { return FTotalSpace; }
    int32_t GetStoredClusterSize() const { return FClusterSize; }
    void SetSpace(int64_t freeSpace, int64_t totalSpace) {
        FFreeSpace = freeSpace;
        FTotalSpace = totalSpace;
    }
    void SetClusterSize(int32_t value) { FClusterSize = value; }

  protected:
    explicit TDriveItem(TFolderItem* parent) : TTopItem(parent) {}

  private:
    int64_t FFreeSpace = 0;
    int64_t FTotalSpace = 0;
    int32_t FClusterSize = 0;
    char16_t FLetter = u' ';
};

// A mounted file system of this machine.
class TLocalDriveItem : public TDriveItem {
  public:
    TLocalDriveItem(TFolderItem* parent, uint8_t kind) : TDriveItem(parent), FKind(kind) {}

    // Creates the drive of a volume (named by its mount point) and appends it to parent.
    // A fixed drive lists its first level at once, so its top folders always show; other
    // drives are listed when opened.
    template <class T = TLocalDriveItem> static T* Add(TFolderItem* parent, const Volume& volume);

    uint8_t GetDriveKind() const override { return FKind; }
    // Refreshes the space figures first. A network drive that did not answer last time is
    // not asked again here (each unanswered question leaves a thread waiting on the server)
    // but only by the next UpdateDiskSpace, when the computer is explored again.
    void RecomputeTotals() override;
    void UpdateIcon() override;
    bool CanDo(int action, bool multiple, bool fromList) const override;

    // Free space, total space and cluster size from the file system while the drive has
    // children (cluster size 1 when they cannot be read); free and total 0 without children.
    // Network drives are asked with a time limit.
    void UpdateDiskSpace();

  private:
    static void ListWhenFixed(TLocalDriveItem* drive);

    uint8_t FKind;
    bool FSpaceUnanswered = false;
};

template <class T> T* TLocalDriveItem::Add(TFolderItem* parent, const Volume& volume) {
    T* drive = TItem::Create<T>(std::string_view(volume.mountPoint), parent, DriveKindOf(volume.kind));
    parent->AddChild(drive);
    ListWhenFixed(drive);
    return drive;
}

// A drive entered as a manual exploration.
class TManualDriveItem : public TLocalDriveItem {
  public:
    using TLocalDriveItem::TLocalDriveItem;
    // Stamps the exploration with the current time first.
    bool Explore() override;
    bool CanDo(int action, bool multiple, bool fromList) const override;
};

// A drive among the favourite explorations.
class TPreferredDriveItem : public TManualDriveItem {
  public:
    using TManualDriveItem::TManualDriveItem;
    bool CanDo(int action, bool multiple, bool fromList) const override;
    // State image: 1 explored automatically at start-up, 2 not.
    int GetStateIndex() const override { return FAutoExplore ? 1 : 2; }
    bool GetAutoExplore() const { return FAutoExplore; }
    void SetAutoExplore(bool value) { FAutoExplore = value; }

  private:
    bool FAutoExplore = false;
};

} // namespace qm
