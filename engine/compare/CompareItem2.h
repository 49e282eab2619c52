// The compare tree: the merged tree of two saved scans. Every file, folder, drive and
// explored folder of either scan is one node holding the values of both sides (side 0 the
// first, older scan; side 1 the second) and a status: Removed, Added, Changed, Not Changed.
// A folder owns its children; freeing the root frees the whole tree. The compare loader
// (CompareLoader.cpp) builds the tree; columns, comparators and the compare windows read it.
#pragma once

#include "core/formatting/DateTime.h"
#include "core/savedscans/SavedScanInput.h"
#include "engine/columns/ColumnObject.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace qm {

class TCompareFolderItem;
class TCompareRootItem;

enum TCompareStatus : uint8_t {
    kStatusRemoved = 0, // only on side 0
    kStatusAdded = 1,   // only on side 1
    kStatusChanged = 2,
    kStatusNotChanged = 3,
};

// Bits of Options->CompareMode().
enum : int32_t {
    kCompareSizes = 1,
    kCompareModified = 2,
    kCompareCreated = 4,
    kCompareAttributes = 8,
    kCompareAnyBasePath = 16,
};
// Attribute bits a comparison looks at: read-only, hidden, system, archive, normal,
// temporary, compressed, offline.
inline constexpr uint32_t kCompareAttributeMask = 0x19A7;

// What one side's record reading needs besides the stream.
struct TCompareSideReader {
    TSavedScanInput& Input;
    int Side;
    int32_t Mode;
};

// The values each side keeps of a node: dates, attributes, owner, as a record gives them.
using TCompareSideValues = TRecordItemPart;

class TCompareItem : public TColumnRow {
  public:
    explicit TCompareItem(std::string_view name);
    ~TCompareItem() override;
    // Nodes and their names come from the item memory pools: a compare holds millions.
    static void* operator new(size_t bytes);
    static void operator delete(void* block, size_t bytes);
    TCompareItem(const TCompareItem&) = delete;
    TCompareItem& operator=(const TCompareItem&) = delete;

    virtual uint8_t GetStatus() const { return FStatus; }
    uint8_t GetNodeStatus() const { return FStatus; }
    void SetNodeStatus(uint8_t status) { FStatus = status; }
    QString GetStatusText() const;
    // Whether the node exists on the side (side 0: not Added; side 1: not Removed).
    bool ExistsOn(int side) const { return FStatus != (side == 0 ? kStatusAdded : kStatusRemoved); }

    void SetName(const QString& name);
    void SetNameUTF8(std::string_view name);
    QString GetName() const;
    std::string_view GetNameUTF8() const { return {FName, FNameLength}; }
    virtual QString GetFullPath() const;
    virtual std::string GetFullPathUTF8() const;
    QString GetParentPath() const;
    TCompareFolderItem* GetParent() const { return FParent; }
    void SetParent(TCompareFolderItem* parent) { FParent = parent; }

    virtual bool IsFolder() const { return false; }
    virtual bool IsFile() const { return false; }
    virtual bool IsTopItem() const { return false; }
    virtual bool IsDrive() const { return false; }

    virtual TDateTime GetModified(int side) const { return Side(side).Modified; }
    virtual TDateTime GetAccessed(int side) const { return Side(side).Accessed; }
    TDateTime GetCreated(int side) const { return Side(side).Created; }
    TDateTime GetModifiedReal(int side) const { return Side(side).Modified; }
    TDateTime GetAccessedReal(int side) const { return Side(side).Accessed; }
    uint32_t GetAttributes(int side) const { return Side(side).Attributes; }
    int32_t GetOwnerIndex(int side) const { return Side(side).OwnerIndex; }
    QString GetOwnerName(int side) const;
    QString GetOwnerDomain(int side) const;
    QString GetOwnerFullName(int side) const;
    const TCompareSideValues& Side(int side) const { return FSides[side & 1]; }
    TCompareSideValues& Side(int side) { return FSides[side & 1]; }

    virtual void SetSize(int side, int64_t value) = 0;
    virtual int64_t GetSize(int side) const = 0;
    virtual int64_t GetCompressedSize(int side) const { return GetSize(side); }
    virtual void SetCompressedSize(int, int64_t) {}
    virtual int32_t GetClusterSize(int side) const;
    virtual int64_t GetAllocatedSize(int side) const;
    double GetPercentOfParent(int side) const;
    int64_t GetSlack(int side) const { return GetAllocatedSize(side) - GetCompressedSize(side); }
    double GetSlackPercent(int side) const;
    int64_t GetCompressionGain(int side) const { return GetSize(side) - GetCompressedSize(side); }
    double GetCompressionPercent(int side) const;
    virtual int64_t GetFileCount(int side) const = 0;
    virtual int64_t GetFolderCount(int side) const = 0;

    // Sets the node status of a node read on side 1 from the enabled tests of mode.
    virtual void Compare(int32_t mode);
    virtual void UpdateIcon() = 0;
    virtual void UpdateType() = 0;
    int32_t GetIconIndex() const { return FIconIndex; }
    void SetIconIndex(int32_t index) { FIconIndex = index; }
    int32_t GetTypeIndex() const { return FTypeIndex; }
    void SetTypeIndex(int32_t index) { FTypeIndex = index; }
    QString GetTypeName();
    // The name's extension from its last dot, or the translated "none".
    QString GetExtensionText() const;

    // Reads the rest of a record for the side (after its flags, name and lookup fields).
    virtual void LoadFromStream(TCompareSideReader& reader, uint8_t flags);
    // Stores the record fields of drives and folder roots; nodes without them ignore them,
    // so a record of either kind read into a node of the other keeps the stream in step.
    virtual void SetClusterSize(int, int32_t) {}
    virtual void SetSpace(int, int64_t /*free*/, int64_t /*total*/) {}

  protected:
    // Reads the fields a record kind carries before the item part.
    void ReadKindFields(TCompareSideReader& reader, uint8_t flags);
    void ReadItemPart(TCompareSideReader& reader, uint8_t flags);

  private:
    TCompareFolderItem* FParent = nullptr;
    char* FName = nullptr;
    uint32_t FNameLength = 0;
    int32_t FIconIndex = -1;
    int32_t FTypeIndex = -1;
    uint8_t FStatus = kStatusRemoved;
    TCompareSideValues FSides[2];
};

class TCompareFileItem : public TCompareItem {
  public:
    using TCompareItem::TCompareItem;
    bool IsFile() const override { return true; }
    int64_t GetFileCount(int side) const override { return ExistsOn(side) ? 1 : 0; }
    int64_t GetFolderCount(int) const override { return 0; }
    void Compare(int32_t mode) override;
    void UpdateIcon() override;
    void UpdateType() override;
    void LoadFromStream(TCompareSideReader& reader, uint8_t flags) override;
    // Whether the node keeps 64-bit sizes, and a compressed size of its own.
    virtual bool IsWide() const = 0;
    virtual bool IsCompressed() const { return false; }
};

class TCompareFileItem4 : public TCompareFileItem {
  public:
    using TCompareFileItem::TCompareFileItem;
    void SetSize(int side, int64_t value) override { FSize[side & 1] = static_cast<uint32_t>(value); }
    int64_t GetSize(int side) const override { return FSize[side & 1]; }
    bool IsWide() const override { return false; }

  private:
    uint32_t FSize[2] = {0, 0};
};

class TCompareFileItem8 : public TCompareFileItem {
  public:
    using TCompareFileItem::TCompareFileItem;
    void SetSize(int side, int64_t value) override { FSize[side & 1] = value; }
    int64_t GetSize(int side) const override { return FSize[side & 1]; }
    bool IsWide() const override { return true; }

  private:
    int64_t FSize[2] = {0, 0};
};

class TCompareCompressedFileItem : public TCompareFileItem {
  public:
    using TCompareFileItem::TCompareFileItem;
    bool IsCompressed() const override { return true; }
    int64_t GetAllocatedSize(int side) const override { return GetCompressedSize(side); }
};

class TCompareCompressedFileItem4 : public TCompareCompressedFileItem {
  public:
    using TCompareCompressedFileItem::TCompareCompressedFileItem;
    void SetSize(int side, int64_t value) override { FSize[side & 1] = static_cast<uint32_t>(value); }
    int64_t GetSize(int side) const override { return FSize[side & 1]; }
    void SetCompressedSize(int side, int64_t value) override {
        FCompressed[side & 1] = static_cast<uint32_t>(value);
    }
    int64_t GetCompressedSize(int side) const override { return FCompressed[side & 1]; }
    bool IsWide() const override { return false; }

  private:
    uint32_t FCompressed[2] = {0, 0};
    uint32_t FSize[2] = {0, 0};
};

class TCompareCompressedFileItem8 : public TCompareCompressedFileItem {
  public:
    using TCompareCompressedFileItem::TCompareCompressedFileItem;
    void SetSize(int side, int64_t value) override { FSize[side & 1] = value; }
    int64_t GetSize(int side) const override { return FSize[side & 1]; }
    void SetCompressedSize(int side, int64_t value) override { FCompressed[side & 1] = value; }
    int64_t GetCompressedSize(int side) const override { return FCompressed[side & 1]; }
    bool IsWide() const override { return true; }

  private:
    int64_t FCompressed[2] = {0, 0};
    int64_t FSize[2] = {0, 0};
};

// An ordered list of nodes; it owns them.
class TCompareItemList {
  public:
    TCompareItemList() = default;
    ~TCompareItemList();
    TCompareItemList(const TCompareItemList&) = delete;
    TCompareItemList& operator=(const TCompareItemList&) = delete;

    void Insert(int index, TCompareItem* node);
    void Append(TCompareItem* node) { FItems.push_back(node); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TCompareItem* Item(int index) const { return FItems[static_cast<size_t>(index)]; }
    // Takes the node out without freeing it.
    void Remove(TCompareItem* node);
    std::vector<TCompareItem*>& Items() { return FItems; }
    const std::vector<TCompareItem*>& Items() const { return FItems; }

  private:
    std::vector<TCompareItem*> FItems;
};

class TCompareFolderItem : public TCompareItem {
  public:
    using TCompareItem::TCompareItem;
    uint8_t GetStatus() const override { return FAggregateStatus; }
    void SetAggregateStatus(uint8_t status) { FAggregateStatus = status; }
    bool IsFolder() const override { return true; }
    TDateTime GetModified(int side) const override;
    TDateTime GetAccessed(int side) const override;
    void SetSize(int, int64_t) override {}
    int64_t GetSize(int side) const override { return FTotals[side & 1].Size; }
    int64_t GetFileCount(int side) const override { return FTotals[side & 1].Files; }
    int64_t GetFolderCount(int side) const override { return FTotals[side & 1].Folders; }
    bool IsComplete(int side) const { return FComplete[side & 1] != 0; }
    void SetComplete(int side, bool complete) { FComplete[side & 1] = complete ? 1 : 0; }
    void UpdateIcon() override;
    void UpdateType() override;
    int32_t GetOpenIconIndex() const { return FOpenIconIndex; }
    void LoadFromStream(TCompareSideReader& reader, uint8_t flags) override;

    virtual TCompareItem* GetChild(int index) const { return FChildren.Item(index); }
    virtual int GetChildCount() const { return FChildren.Count(); }
    // Recomputes both sides' totals, newest dates and the aggregate status below the folder.
    virtual void CalcTotals();
    virtual void CalcTotalsFromTop();

    TCompareItemList& Children() { return FChildren; }
    const TCompareItemList& Children() const { return FChildren; }
    // The child of that name (ignoring case) or null; index is where it is or would go.
    TCompareItem* FindChild(std::string_view name, int& index) const;
    TCompareItem* FindChildByName(std::string_view name) const;
    // The last child whose full path, upper-cased, equals the path upper-cased.
    TCompareItem* FindChildByPath(const QString& path) const;
    // Inserts at the sorted place of the node's name (before an equal name).
    void AddChild(TCompareItem* node);
    // Sorts the children by name ignoring case (equal names by their bytes).
    void SortChildren();
    // After side 1 read the children: pairs the nodes found only on side 0 with those found
    // only on side 1 that the exact names did not match (their names equal ignoring case),
    // gives "~" to a side-1 node whose name clashes with a node of another kind, sorts the
    // children and sets the aggregate status from the node status.
    void FinishSideOne(int32_t mode);

  protected:
    void ReadFolderPart(TCompareSideReader& reader, uint8_t flags);
    int32_t FOpenIconIndex = -1;

  private:
    struct Totals {
        int64_t Size = 0;
        int64_t Files = 0;
        int64_t Folders = 0;
        TDateTime NewestModified = 0;
        TDateTime NewestAccessed = 0;
    };
    TCompareItemList FChildren;
    Totals FTotals[2];
    uint8_t FAggregateStatus = kStatusRemoved;
    uint8_t FComplete[2] = {0, 0};
};

// Every ordinary folder.
class TCompareFileFolderItem : public TCompareFolderItem {
  public:
    using TCompareFolderItem::TCompareFolderItem;
};

// Base of the top-level nodes (drives and explored folders) and of the root.
class TCompareTopItem : public TCompareFolderItem {
  public:
    using TCompareFolderItem::TCompareFolderItem;
    bool IsTopItem() const override { return true; }
    QString GetFullPath() const override;
    std::string GetFullPathUTF8() const override { return std::string(GetNameUTF8()); }
};

class TCompareRootItem : public TCompareTopItem {
  public:
    // An empty root; its name is the caption's part after the last backslash or colon.
    explicit TCompareRootItem(const QString& caption);
    uint8_t GetStatus() const override { return kStatusNotChanged; }
    QString GetFullPath() const override { return FCaption; }
    void UpdateIcon() override {}
    std::string GetFullPathUTF8() const override { return FCaption.toStdString(); }
    // Reads one saved scan as the side: 0 or a TLoadResult code. Load side 0 first, side 1
    // only after side 0 gave 0; free the root when either fails. foundKind receives what the
    // name holds when it is no regular file (ReadSavedScan).
    int LoadFromFile(const QString& fileName, int side, mode_t* foundKind = nullptr);
    QString GetFileName(int side) const { return FFileNames[side & 1]; }
    const QString& Caption() const { return FCaption; }
    void LoadFromStream(TCompareSideReader& reader, uint8_t flags) override;

  private:
    QString FCaption;
    QString FFileNames[2];
};

// A folder saved with its full path.
class TCompareFolderRootItem : public TCompareTopItem {
  public:
    // The name and base path are the path (ending with its separator).
    explicit TCompareFolderRootItem(std::string_view path) : TCompareTopItem(path) {}
    int32_t GetClusterSize(int side) const override { return FClusterSize[side & 1]; }
    void SetClusterSize(int side, int32_t size) override { FClusterSize[side & 1] = size; }

  private:
    int32_t FClusterSize[2] = {1, 1};
};

class TCompareDriveItem : public TCompareTopItem {
  public:
    TCompareDriveItem(std::string_view name, char letter) : TCompareTopItem(name), FLetter(letter) {}
    bool IsDrive() const override { return true; }
    // "C:\"; a Linux drive (no letter) its mount point with a trailing '/'.
    QString GetFullPath() const override { return QString::fromStdString(GetFullPathUTF8()); }
    std::string GetFullPathUTF8() const override;
    char GetLetter() const { return FLetter; }
    int32_t GetClusterSize(int side) const override { return FClusterSize[side & 1]; }
    void SetClusterSize(int side, int32_t size) override { FClusterSize[side & 1] = size; }
    void SetSpace(int side, int64_t freeSpace, int64_t totalSpace) override {
        FFree[side & 1] = freeSpace;
        FTotal[side & 1] = totalSpace;
    }
    int64_t UsedSpace(int side) const { return FTotal[side & 1] - FFree[side & 1]; }
    int64_t FreeSpace(int side) const { return FFree[side & 1]; }
    int64_t TotalSpace(int side) const { return FTotal[side & 1]; }
    void UpdateIcon() override;
    void UpdateType() override;

  private:
    char FLetter = ' ';
    int64_t FFree[2] = {0, 0};
    int64_t FTotal[2] = {0, 0};
    int32_t FClusterSize[2] = {1, 1};
};

// Compare nodes are small: a million files fit in well under 200 MB.
static_assert(sizeof(TCompareFileItem8) <= 128 && sizeof(TCompareCompressedFileItem8) <= 144,
              "compare file nodes grew");

// Seconds since the date epoch of a date value, for comparing dates to the second.
int64_t WholeSeconds(TDateTime value);

} // namespace qm
