// The base of every row the program shows: files, folders, virtual folders and the top
// items of the exploration tree. An item belongs to its parent folder's child list (or,
// for a root, to whoever created it); it owns its name bytes and its extension.
//
// Items are made with TItem::Create<T>(name, constructor args...), which places the name
// bytes right behind the object in the same allocation, and freed with FreeItem (which
// tells the holders of item references first). Plain `new` is refused on purpose.
#pragma once

#include "core/formatting/DateTime.h"
#include "core/items/ItemMemory.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace qm {

class TFolderItem;
class TItemExtension;
class TRootItem;
class TFileRootItem;
class TStream;
class TSavedScanInput;

// The deepest a folder may lie below the root of its tree. Deeper folders are shown
// complete and empty and are never entered, so that recursive walks over the tree
// (totals, freeing, saving) keep a bounded stack.
inline constexpr int kMaxItemDepth = 4096;

// Windows attribute values, which files and filters store.
enum : uint32_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
    kAttrNormal = 0x80,
    kAttrTemporary = 0x100,
    kAttrSparse = 0x200,
    kAttrReparsePoint = 0x400,
    kAttrCompressed = 0x800,
    kAttrOffline = 0x1000,
    kAttrEncrypted = 0x4000,
};

// Commands asked of CanDo.
enum TItemAction : int {
    kActUp = 1,
    kActRefresh = 2,
    kActTools = 3,
    kActExplorer = 4,
    kActOpen = 5,
    kActSave = 6,
    kActAddFavorite = 7,
    kActCut = 8,
    kActCopy = 9,
    kActPaste = 10,
    kActDelete = 11,
    kActRename = 12,
    kActProperties = 13,
    kActDrop = 14,
    kActContextMenu = 15,
    kActCompressOrHash = 16,
};

// Icon index kept while an extension is attached.
inline constexpr int32_t kExtensionMarker = -5000;

class TItem {
  public:
    // Allocates a T with room for the name behind it and constructs it with args.
    template <class T, class... Args> static T* Create(std::string_view nameUtf8, Args&&... args);
    template <class T, class... Args> static T* Create(const char* nameUtf8, Args&&... args) {
        return Create<T>(std::string_view(nameUtf8), std::forward<Args>(args)...);
    }
    template <class T, class... Args> static T* Create(const QString& name, Args&&... args) {
        const QByteArray utf8 = name.toUtf8();
        return Create<T>(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                         std::forward<Args>(args)...);
    }

    virtual ~TItem();
    TItem(const TItem&) = delete;
    TItem& operator=(const TItem&) = delete;

    static void* operator new(std::size_t) = delete;
    // The block's size is known only to the item (object plus name slot), so the item
    // destroys itself and then returns exactly that block.
    static void operator delete(TItem* item, std::destroying_delete_t);

    // Name: raw bytes (UTF-8 by convention); GetName decodes them lossily for display.
    void SetName(const QString& name);
    void SetNameUTF8(std::string_view name);
    QString GetName() const;
    std::string_view GetNameUTF8() const;

    TFolderItem* GetParent() const { return FParent; }

    // Paths for display; folders end with the separator of their root ('/' or '\').
    virtual QString GetFullPath() const;
    // The same path as raw bytes, for file-system calls.
    virtual std::string GetFullPathUTF8() const;
    virtual QString GetParentPath() const;

    virtual TDateTime GetModified() const { return FModified; }
    virtual TDateTime GetAccessed() const { return FAccessed; }
    TDateTime GetCreated() const { return FCreated; }
    // The stored dates themselves (folders answer GetModified from their children).
    TDateTime GetOwnModified() const { return FModified; }
    TDateTime GetOwnAccessed() const { return FAccessed; }
    void SetCreated(TDateTime value) { FCreated = value; }
    void SetModified(TDateTime value) { FModified = value; }
    void SetAccessed(TDateTime value) { FAccessed = value; }

    uint32_t GetAttributes() const { return FAttributes; }
    void SetAttributes(uint32_t value) { FAttributes = value; }
    int32_t GetOwnerIndex() const { return FOwnerIndex; }
    void SetOwnerIndex(int32_t value) { FOwnerIndex = value; }

    virtual uint8_t GetDriveKind() const;
    virtual int32_t GetClusterSize() const;

    virtual void SetSize(int64_t value) = 0;
    virtual int64_t GetSize() const = 0;
    virtual int64_t GetCompressedSize() const { return GetSize(); }
    virtual void SetCompressedSize(int64_t) {}
    virtual int64_t GetAllocatedSize() const;
    virtual double GetPercentOfParent() const;
    virtual int64_t GetSlack() const { return GetAllocatedSize() - GetCompressedSize(); }
    virtual double GetSlackPercent() const;
    virtual int64_t GetCompressionGain() const { return GetSize() - GetCompressedSize(); }
    virtual double GetCompressionPercent() const;
    virtual int64_t GetFileCount() const = 0;
    virtual int64_t GetFolderCount() const = 0;

    virtual bool IsMarkedForSave() const = 0;
    virtual void SetMarkedForSave(bool value) = 0;
    virtual int64_t GetMarkedFileCount() const = 0;
    virtual void ClearSaveMarks() { SetMarkedForSave(false); }

    virtual bool CanDo(int action, bool multiple, bool fromList) const;
    virtual QString GetRelativePath(const TItem* base) const;
    virtual void UpdateIcon() = 0;
    virtual void UpdateType() = 0;
    // Saved-scan records (ItemRecords.cpp). TItem writes and reads the item part (dates,
    // attributes, owner) that ends every record; subclasses write their whole record.
    virtual void SaveToStream(TStream& stream);
    virtual void LoadFromStream(TSavedScanInput& input, uint8_t flags, int version);

    // Extension handling: while one is attached the icon field holds kExtensionMarker and
    // the type place holds the extension; these accessors always see the real indices.
    void AttachExtension(TItemExtension* extension);
    void DetachExtension();
    TItemExtension* GetExtension() const;
    int32_t GetIconIndex() const;
    void SetIconIndex(int32_t value);
    int32_t GetTypeIndex() const;
    void SetTypeIndex(int32_t value);
    int32_t GetRawIconIndex() const { return FIconIndex; }

    bool IsFolder() const { return FFlags & kFlagFolder; }
    bool IsTopItem() const { return FFlags & kFlagTop; }
    bool IsFile() const { return FFlags & kFlagFile; }
    // A symbolic link (a reparse point that is not a folder; mount points are folders). The
    // scanner never resolves a link, so it is shown as a link, not as what it points at.
    bool IsLink() const { return (FAttributes & (kAttrReparsePoint | kAttrDirectory)) == kAttrReparsePoint; }

    bool IsWithin(const TItem* folder) const;
    int GetDepth(const TItem* ancestor) const;
    TRootItem* GetRootItem() const;
    TFileRootItem* GetFileRootItem() const;
    bool IsInManualRoot() const;
    bool IsInLoadedRoot() const;
    bool IsInFileList() const;
    TDateTime GetScanDate() const;

    QString GetTypeExtension();
    QString GetTypeName();
    int GetExtensionRank();
    int GetTypeNameRank();
    QString GetOwnerName() const;
    QString GetOwnerDomain() const;
    QString GetOwnerFullName() const;
    int GetOwnerNameRank() const;
    int GetOwnerDomainRank() const;
    int GetOwnerFullNameRank() const;

  protected:
    enum : uint8_t {
        kFlagNameOnHeap = 1, // the inline name slot holds a pointer to a heap copy
        kFlagFolder = 2,
        kFlagTop = 4,
        kFlagFile = 8,
    };

    explicit TItem(TFolderItem* parent) : FParent(parent) {}
    void AddFlags(uint8_t flags) { FFlags |= flags; }

  private:
    char* NameSlot() const { return reinterpret_cast<char*>(const_cast<TItem*>(this)) + FNameOffset; }
    void FreeHeapName();

    // Field order keeps the object at 64 bytes; see docs/items-and-scanner.md.
    TFolderItem* FParent;
    union {
        int32_t FTypeIndex = -1;
        TItemExtension* FExtension;
    };
    TDateTime FCreated = 0;
    TDateTime FAccessed = 0;
    TDateTime FModified = 0;
    int32_t FIconIndex = -1;
    uint32_t FAttributes = 0;
    int32_t FOwnerIndex = 0;
    uint8_t FNameOffset = 0;   // where the name slot starts, counted from `this`
    uint8_t FNameCapacity = 0; // bytes in the inline slot
    uint8_t FFlags = 0;
    uint8_t FNameLength = 0; // bytes of an inline name (a heap name is measured)
    static constexpr size_t kMaxInlineName = 255;
};

static_assert(sizeof(TItem) == 64, "TItem layout grew; check docs/items-and-scanner.md");

// Frees an item and its subtree after telling every holder of item references.
void FreeItem(TItem* item);
// Frees several items (each already taken out of its owner's list, none inside another)
// after one notice that announces them all.
void FreeItems(std::span<TItem* const> items);

template <class T, class... Args> T* TItem::Create(std::string_view nameUtf8, Args&&... args) {
    static_assert(sizeof(T) < 256, "the name offset is one byte");
    const size_t wanted = nameUtf8.size() + 1;
    // The slot is at least a pointer wide so that a later, longer name can move to the heap.
    const size_t slot = wanted > kMaxInlineName ? sizeof(char*) : std::max(wanted, sizeof(char*));
    void* memory = AllocateItemMemory(sizeof(T) + slot);
    T* item;
    try {
        item = ::new (memory) T(std::forward<Args>(args)...);
    } catch (...) {
        FreeItemMemory(memory, sizeof(T) + slot);
        throw;
    }
    item->FNameOffset = static_cast<uint8_t>(sizeof(T));
    item->FNameCapacity = static_cast<uint8_t>(slot);
    item->SetNameUTF8(nameUtf8);
    return item;
}

} // namespace qm
