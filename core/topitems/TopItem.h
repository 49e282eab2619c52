// Base classes of the exploration tree's top items (the roots, computer, drives, network,
// manual, favourite and loaded explorations). Only what the item model itself relies on is
// here; the drive, network and loading behaviour builds on these classes.
#pragma once

#include "core/items/CanDoRules.h"
#include "core/items/FolderItem.h"

#include <sys/types.h>

namespace qm {

class TComputerRootItem;
class TNetworkRootItem;
class TPreferredRootItem;
class TManualRootItem;
class TLoadedRootItem;

class TTopItem : public TFolderItem {
  public:
    QString GetFullPath() const override;
    std::string GetFullPathUTF8() const override;
    uint8_t GetDriveKind() const override { return 0; }
    int32_t GetClusterSize() const override;

    char16_t SortChar = u' ';

  protected:
    explicit TTopItem(TFolderItem* parent) : TFolderItem(parent) { AddFlags(kFlagTop); }
};

// Common base of the tree root and the loaded explorations root. Either is the top of the
// exploration tree (the loaded explorations are in the viewer) and then writes the root record
// of a saved scan around everything marked below it.
class TRootTopItem : public TTopItem {
  public:
    // Writes the items marked for saving to a saved scan (SavedScanWriter.cpp); false on an
    // error or a cancel, and the file that was there before is left as it was.
    bool SaveToFile(const QString& fileName);
    // Why the last SaveToFile failed: the scan that could not be written, if one, and the
    // system's reason. Empty after a save that worked or was cancelled.
    const QString& LastSaveError() const { return FLastSaveError; }
    uint8_t GetRecordKind() const override;
    void SaveRecordFields(TStream& stream, uint8_t kind) override;
    // The loaded explorations of this tree; null when there are none and create is false.
    virtual TLoadedRootItem* LoadedExplorations(bool create) = 0;

  protected:
    explicit TRootTopItem(TFolderItem* parent) : TTopItem(parent) {}
    // The root record: its name, the marked file count, its folder part and what is marked.
    void SaveRootRecord(TStream& stream);

  private:
    QString FLastSaveError;
};

// The root of the exploration tree.
class TRootItem : public TRootTopItem {
  public:
    explicit TRootItem(TFolderItem* parent = nullptr) : TRootTopItem(parent) {}
    void SaveToStream(TStream& stream) override { SaveRootRecord(stream); }
    TLoadedRootItem* LoadedExplorations(bool create) override;
    int32_t GetClusterSize() const override { return 1; }
    bool CanDo(int action, bool multiple, bool fromList) const override;
    // Makes the five top items that are missing (the network node only while network file
    // systems are mounted), in the order computer, network, favourites, manual, loaded.
    bool Explore() override;
    void ListLevel(bool, bool) override { Explore(); }
    void ListChildrenLevel() override {}
    bool Refresh() override { return Explore(); }

    // The child of that kind (searched from the last child), or null.
    TComputerRootItem* GetComputerRoot() const;
    TNetworkRootItem* GetNetworkRoot() const;
    TPreferredRootItem* GetFavoritesRoot() const;
    TManualRootItem* GetManualRoot() const; // the manual root that is not the favourites root
    TLoadedRootItem* GetLoadedRoot() const;
    // The same, created and appended when missing. The network node is only made while
    // network file systems are mounted: null otherwise.
    TComputerRootItem* GetOrCreateComputerRoot();
    TNetworkRootItem* GetOrCreateNetworkRoot();
    TPreferredRootItem* GetOrCreateFavoritesRoot();
    TManualRootItem* GetOrCreateManualRoot();
    TLoadedRootItem* GetOrCreateLoadedRoot();
};

// A root whose children are added by whoever owns its list (loaded scans, manual
// explorations): it lists and explores nothing itself and saves all its children.
template <class Base> class TOwnedListRoot : public Base {
  public:
    using Base::Base;
    void SaveToStream(TStream& stream) override { this->SaveAllChildren(stream); }
    int32_t GetClusterSize() const override { return 1; }
    void ListLevel(bool, bool) override {}
    void ListChildrenLevel() override {}
    bool Explore() override { return true; }
    bool Refresh() override { return true; }
};

// "My Loaded Explorations": holds one TFileRootItem per loaded saved scan. Below the main
// program's root it writes no record of its own; as the viewer's tree root it writes the root
// record, so all the scans it holds are saved together in one file.
class TLoadedRootItem : public TOwnedListRoot<TRootTopItem> {
  public:
    explicit TLoadedRootItem(TFolderItem* parent);
    void SaveToStream(TStream& stream) override;
    TLoadedRootItem* LoadedExplorations(bool) override { return this; }
    bool CanDo(int action, bool multiple, bool fromList) const override;
    void Clear() override; // keeps listed and sub-level listed
};

// "My Manual Explorations" (the favourites root derives from it).
class TManualRootItem : public TOwnedListRoot<TTopItem> {
  public:
    explicit TManualRootItem(TFolderItem* parent);
    bool CanDo(int action, bool multiple, bool fromList) const override;
    void Clear() override; // keeps listed and sub-level listed
};

// One loaded saved scan; its creation date is the moment the file was saved.
class TFileRootItem : public TTopItem {
  public:
    TFileRootItem(TFolderItem* parent, const QString& filePath);
    // Reads a saved scan into this node (SavedScanReader.cpp): 0 or a negative result code
    // (TLoadResult); on failure the node may hold part of the tree and is freed by the caller.
    // foundKind receives what the name holds when it is no regular file (ReadSavedScan).
    int LoadFromFile(const QString& fileName, mode_t* foundKind = nullptr);
    void SaveToStream(TStream& stream) override { SaveAllChildren(stream); }
    // Reads the root record into this node.
    void LoadFromStream(TSavedScanInput& input, uint8_t flags, int version) override;
    QString GetFullPath() const override { return FFilePath; }
    std::string GetFullPathUTF8() const override { return FFilePath.toStdString(); }
    QString GetParentPath() const override;
    int32_t GetClusterSize() const override { return 1; }
    bool IsComplete() const override { return true; }
    const QString& GetFilePath() const { return FFilePath; }

  private:
    QString FFilePath;
};

} // namespace qm
