// Folders: totals of their subtree, state flags and the owning child list. TFileFolderItem
// is an ordinary folder made by the scanner or the saved-scan reader. The scanning
// operations (ListLevel, Explore, Refresh) are implemented in Scanner.cpp.
#pragma once

#include "core/items/Item.h"
#include "core/items/ItemList.h"

namespace qm {

enum : uint8_t {
    kStateMarkedForSave = 1,
    kStateListed = 2,
    kStateComplete = 4,
    kStateSubLevelListed = 8,
    kStateHasData = 16,
};

class TFolderItem : public TItem {
  public:
    ~TFolderItem() override = default;

    TDateTime GetModified() const override;
    TDateTime GetAccessed() const override;
    void SetSize(int64_t) override {} // totals are recomputed, never set from outside
    int64_t GetSize() const override { return FTotalSize; }
    int64_t GetCompressedSize() const override { return FTotalCompressed; }
    int64_t GetAllocatedSize() const override { return FTotalAllocated; }
    int64_t GetFileCount() const override { return FFileCount; }
    int64_t GetFolderCount() const override { return FFolderCount; }
    bool IsMarkedForSave() const override;
    void SetMarkedForSave(bool value) override { SetState(kStateMarkedForSave, value); }
    int64_t GetMarkedFileCount() const override;
    void ClearSaveMarks() override;
    bool CanDo(int action, bool multiple, bool fromList) const override;
    void UpdateIcon() override;
    void UpdateType() override { UpdateIcon(); }
    // A marked folder writes its record; an unmarked one passes the call on to the children
    // that are marked or hold marked folders (ItemRecords.cpp).
    void SaveToStream(TStream& stream) override;
    // Reads the folder part: complete byte, item part, child records, end marker.
    void LoadFromStream(TSavedScanInput& input, uint8_t flags, int version) override;
    // The record kind this folder writes itself as: 3, or 5 (folder root) when its parent is
    // not marked for saving. Roots, drives and the explorations saved with their path differ.
    virtual uint8_t GetRecordKind() const;
    // The record's fields between its name and its folder part (kind 5: path, cluster size).
    virtual void SaveRecordFields(TStream& stream, uint8_t kind);

    virtual TItem* GetChild(int index) const { return FChildren.GetItem(index); }
    virtual bool IsListed() const { return FState & kStateListed; }
    virtual void SetListed(bool value) { SetState(kStateListed, value); }
    virtual bool IsSubLevelListed() const { return FState & kStateSubLevelListed; }
    virtual void SetSubLevelListed(bool value) { SetState(kStateSubLevelListed, value); }
    virtual bool IsComplete() const { return FState & kStateComplete; }
    virtual void SetComplete(bool value);
    virtual bool HasData() const { return FState & kStateHasData; }
    virtual int GetStateIndex() const { return -1; }
    virtual int GetChildCount() const { return FChildren.GetCount(); }
    // Takes the child out without freeing it, then recomputes the tree's totals (deferred
    // while a TRecomputeBatch is open).
    virtual void RemoveChild(TItem* item);
    // Frees every child, clears listed, complete and sub-level listed, recomputes.
    virtual void Clear();
    virtual void RecomputeTotals();
    virtual void RecomputeFromTop();
    virtual void ListLevel(bool reset, bool alsoChildren);
    virtual void ListChildrenLevel();
    virtual bool Explore();
    virtual bool Refresh();

    TItemList& GetChildren() { return FChildren; }
    const TItemList& GetChildren() const { return FChildren; }
    // Appends a child whose parent is already this folder.
    void AddChild(TItem* item) { FChildren.Add(item); }
    // The child with exactly these name bytes (Linux names are case-sensitive), searched
    // from the last child.
    TItem* FindChild(std::string_view nameUtf8) const;
    TItem* FindChild(const QString& name) const;
    bool Contains(const TItem* item) const;
    // Folders first, then names in the user's collation ignoring case. With `pause`, a large
    // folder is sorted in steps with pause called between them (TItemList::Sort).
    void SortChildren(const std::function<void()>& pause = {});
    bool HasMarkedDescendant() const;
    void SetHasData(bool value);
    // Sets the size total directly (virtual folders).
    void SetTotalSize(int64_t value) { FTotalSize = value; }
    int32_t GetOpenIconIndex() const { return FOpenIconIndex; }
    void SetOpenIconIndex(int32_t value) { FOpenIconIndex = value; }
    uint8_t GetStateFlags() const { return FState; }
    // Why the last exploration could not list this folder (an errno value), 0 when it could.
    // Such a folder shows empty although it may hold anything, so the windows mark it. The
    // mark lives only in memory: saved scans do not carry it, and Clear drops it.
    int GetReadError() const { return FReadError; }
    void SetReadError(int error);

  protected:
    explicit TFolderItem(TFolderItem* parent) : TItem(parent) { AddFlags(kFlagFolder); }
    void SetState(uint8_t bit, bool value) { FState = value ? (FState | bit) : (FState & ~bit); }
    // The folder's own contribution to RecomputeTotals, shared with top items that refresh
    // something first.
    void SumChildren();
    // Writes flags, name, SaveRecordFields and the folder part.
    void SaveFolderRecord(TStream& stream, uint8_t kind);
    void SaveFolderPart(TStream& stream);
    // Pass-through saving of folders that write no record of their own: to every child, or
    // only to the files and the folders that hold data. Both stop when the user cancels.
    void SaveAllChildren(TStream& stream);
    void SaveChildrenWithData(TStream& stream);
    // Top records take the save time of the enclosing root (or now) as their creation date.
    void StampSaveDate();

  private:
    int64_t FTotalSize = 0;
    int64_t FFileCount = 0;
    int64_t FFolderCount = 0;
    int64_t FTotalAllocated = 0;
    int64_t FTotalCompressed = 0;
    TItemList FChildren;
    int32_t FOpenIconIndex = -1;
    uint8_t FState = 0;
    uint8_t FReadError = 0; // in the padding behind FState
};

class TFileFolderItem : public TFolderItem {
  public:
    explicit TFileFolderItem(TFolderItem* parent) : TFolderItem(parent) {}
    bool CanDo(int action, bool multiple, bool fromList) const override;
    // After a rename on disk: new name (its bytes as on disk), type and icons computed afresh.
    void Rename(std::string_view nameBytes);
    void Rename(const QString& newName) { Rename(std::string_view(newName.toUtf8())); }
};

static_assert(sizeof(TFileFolderItem) == 136, "TFileFolderItem layout grew; check docs/items-and-scanner.md");

// While one is open, RecomputeFromTop only notes which trees changed; the last batch to
// close recomputes each of them once. Wrap any operation that removes many items.
class TRecomputeBatch {
  public:
    TRecomputeBatch();
    ~TRecomputeBatch();
    TRecomputeBatch(const TRecomputeBatch&) = delete;
    TRecomputeBatch& operator=(const TRecomputeBatch&) = delete;
};

} // namespace qm
