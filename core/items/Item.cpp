/*
 * Implements the item base: a name kept in the slot behind the object or on the heap, paths built
 * by walking parents, size percentages, an extension swapped into the icon and type fields,
 * lookups up the parent chain, and type and owner text read from the global tables. An item's
 * block is the object plus its name slot, so deletion goes through the destroying operator delete,
 * which recovers that size. FreeItems announces every root in one TFreedItems notice before
 * deleting any.
 */
#include "core/items/Item.h"

#include "core/items/FileItem.h"
#include "core/items/FileListFolderItem.h"
#include "core/items/FolderItem.h"
#include "core/items/ItemExtension.h"
#include "core/items/ItemFreeNotifier.h"
#include "core/language/KZRWLang.h"
#include "core/items/OwnerList.h"
#include "core/topitems/TopItem.h"
#include "core/items/TypeList.h"

namespace qm {

namespace {

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

// The separator a path uses: '\' for paths rooted the Windows way (loaded scans), else '/'.
char SeparatorOfPath(std::string_view path) {
    // A trailing separator decides; otherwise a path not starting with '/' that holds a '\' uses
    // '\'. Example: C:\Data gives '\', /home gives '/'.
    if (!path.empty() && IsSeparator(path.back())) return path.back();
    if (!path.empty() && path.front() != '/' && path.find('\\') != std::string_view::npos) return '\\';
    return '/';
}

} // namespace

void TItem::operator delete(TItem* item, std::destroying_delete_t) {
    // This is read before the destructor runs: Create sets FNameOffset to sizeof(T), so offset
    // plus capacity is exactly the allocated block.
    const size_t bytes = static_cast<size_t>(item->FNameOffset) + item->FNameCapacity;
    item->~TItem();
    FreeItemMemory(item, bytes);
}

TItem::~TItem() {
    DetachExtension();
    FreeHeapName();
}

void TItem::FreeHeapName() {
    if (!(FFlags & kFlagNameOnHeap)) return;
    char* heap = nullptr;
    // The slot's first bytes hold the heap pointer, copied out byte by byte.
    std::memcpy(&heap, NameSlot(), sizeof heap);
    std::free(heap);
    FFlags &= ~kFlagNameOnHeap;
}

void TItem::SetNameUTF8(std::string_view name) {
    // The new name may be a view of the old one: copy it before the old storage goes.
    std::string copy;
    const std::string_view current = GetNameUTF8();
    // The overlap test counts the byte just past the old name (its terminating zero), so a view
    // reaching into that byte is copied too.
    if (name.data() < current.data() + current.size() + 1 && current.data() < name.data() + name.size()) {
        copy.assign(name);
        name = copy;
    }
    FreeHeapName();
    // The name fits inline when it and its zero fit the slot: with capacity 8, a 7-byte name stays
    // inline and an 8-byte one moves to the heap.
    if (name.size() + 1 <= FNameCapacity) {
        std::memcpy(NameSlot(), name.data(), name.size());
        NameSlot()[name.size()] = 0;
        // FNameLength is kept only for inline names; the capacity is at most 255, so any size that
        // fits also fits in a byte.
        FNameLength = static_cast<uint8_t>(name.size());
        return;
    }
    char* heap = static_cast<char*>(std::malloc(name.size() + 1));
    if (!heap) throw std::bad_alloc();
    std::memcpy(heap, name.data(), name.size());
    heap[name.size()] = 0;
    std::memcpy(NameSlot(), &heap, sizeof heap);
    FFlags |= kFlagNameOnHeap;
}

void TItem::SetName(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    SetNameUTF8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

std::string_view TItem::GetNameUTF8() const {
    if (FFlags & kFlagNameOnHeap) {
        const char* heap = nullptr;
        std::memcpy(&heap, NameSlot(), sizeof heap);
        return heap;
    }
    return std::string_view(NameSlot(), FNameLength);
}

QString TItem::GetName() const {
    const std::string_view name = GetNameUTF8();
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::string TItem::GetFullPathUTF8() const {
    // This recurses to the top; a top item picks the separator from its own name, and every other
    // item picks it from its parent's path.
    std::string path = FParent ? FParent->GetFullPathUTF8() : std::string();
    const char separator = SeparatorOfPath(path.empty() ? GetNameUTF8() : std::string_view(path));
    path += GetNameUTF8();
    if (path.empty() || !IsSeparator(path.back())) path += separator;
    return path;
}

QString TItem::GetFullPath() const {
    const std::string path = GetFullPathUTF8();
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

QString TItem::GetParentPath() const {
    return FParent ? FParent->GetFullPath() : QString();
}

uint8_t TItem::GetDriveKind() const {
    return FParent ? FParent->GetDriveKind() : 0;
}

int32_t TItem::GetClusterSize() const {
    // Without a parent the cluster is 1, so the base GetAllocatedSize returns the size unchanged.
    return FParent ? FParent->GetClusterSize() : 1;
}

int64_t TItem::GetAllocatedSize() const {
    const int64_t size = GetSize();
    const int64_t cluster = GetClusterSize();
    // This rounds up to whole clusters: size 5000 with cluster 4096 gives (1 + 1) * 4096 = 8192; a
    // non-positive cluster leaves the size as is.
    if (cluster <= 0 || size % cluster == 0) return size;
    return (size / cluster + 1) * cluster;
}

double TItem::GetPercentOfParent() const {
    if (!FParent) return 0;
    const int64_t parentSize = FParent->GetSize();
    // A zero-sized parent gives 0 rather than dividing by zero.
    if (parentSize == 0) return 0;
    // Widened so sizes above 2^63 / 100 don't overflow.
    return static_cast<double>(static_cast<__int128>(GetSize()) * 100) / static_cast<double>(parentSize);
}

double TItem::GetSlackPercent() const {
    const int64_t allocated = GetAllocatedSize();
    return allocated == 0 ? 0 : static_cast<double>(GetSlack()) * 100 / static_cast<double>(allocated);
}

double TItem::GetCompressionPercent() const {
    const int64_t size = GetSize();
    return size == 0 ? 0 : static_cast<double>(GetCompressionGain()) * 100 / static_cast<double>(size);
}

bool TItem::CanDo(int, bool, bool) const {
    return false;
}

QString TItem::GetRelativePath(const TItem* base) const {
    const QString path = GetFullPath();
    if (!base) return path;
    const QString basePath = base->GetFullPath();
    if (basePath.isEmpty() || !path.startsWith(basePath, Qt::CaseSensitive)) return path;
    // Example: base /a/ and path /a/b/c/ give /b/c/; when the path does not start with the base,
    // the full path comes back.
    const QChar separator = IsSeparator(basePath.back().toLatin1()) ? basePath.back() : QChar(u'/');
    return separator + path.mid(basePath.size());
}

void TItem::AttachExtension(TItemExtension* extension) {
    // Any extension already attached is deleted first; a null one just detaches.
    DetachExtension();
    if (!extension) return;
    extension->SavedIconIndex = FIconIndex;
    extension->SavedTypeIndex = FTypeIndex;
    // The marker goes into FIconIndex before FExtension overwrites FTypeIndex, which shares its
    // storage; the real indices live in the extension meanwhile.
    FIconIndex = kExtensionMarker;
    FExtension = extension;
}

void TItem::DetachExtension() {
    if (FIconIndex != kExtensionMarker) return;
    // The pointer is taken out first, because restoring FTypeIndex overwrites the union that holds
    // it.
    TItemExtension* extension = FExtension;
    FIconIndex = extension->SavedIconIndex;
    FTypeIndex = extension->SavedTypeIndex;
    // The item owns the extension, so detaching frees it.
    delete extension;
}

TItemExtension* TItem::GetExtension() const {
    return FIconIndex == kExtensionMarker ? FExtension : nullptr;
}

int32_t TItem::GetIconIndex() const {
    return FIconIndex == kExtensionMarker ? FExtension->SavedIconIndex : FIconIndex;
}

void TItem::SetIconIndex(int32_t value) {
    if (FIconIndex == kExtensionMarker)
        FExtension->SavedIconIndex = value;
    else
        FIconIndex = value;
}

int32_t TItem::GetTypeIndex() const {
    return FIconIndex == kExtensionMarker ? FExtension->SavedTypeIndex : FTypeIndex;
}

void TItem::SetTypeIndex(int32_t value) {
    if (FIconIndex == kExtensionMarker)
        FExtension->SavedTypeIndex = value;
    else
        FTypeIndex = value;
}

bool TItem::IsWithin(const TItem* folder) const {
    for (const TItem* item = this; item; item = item->FParent)
        if (item == folder) return true;
    return false;
}

int TItem::GetDepth(const TItem* ancestor) const {
    int depth = 0;
    // This counts the folders strictly between the item and the ancestor, never the tree's top: a
    // file under P under a parentless R has depth 1 with a null ancestor and depth 0 with ancestor
    // P.
    for (const TItem* folder = FParent; folder && folder != ancestor && folder->FParent;
         folder = folder->FParent)
        ++depth;
    return depth;
}

namespace {

template <class T> T* NearestOfClass(const TItem* start) {
    for (const TItem* item = start; item; item = item->GetParent())
        if (auto* found = dynamic_cast<const T*>(item)) return const_cast<T*>(found);
    return nullptr;
}

// The type-table entry of the item's extension: its type's own entry, except for a link,
// whose type is the link type while its name has an extension like any file's.
int ExtensionIndex(TItem& item) {
    // The type index is computed lazily on first use.
    if (item.GetTypeIndex() == -1) item.UpdateType();
    if (!item.IsLink() || !TypeList) return item.GetTypeIndex();
    // A link's type index is the link type, so its extension is looked up from the name.
    return TypeList->FindOrAddExtensionUTF8(FileNameExtension(item.GetNameUTF8()));
}

} // namespace

TRootItem* TItem::GetRootItem() const {
    return NearestOfClass<TRootItem>(this);
}
TFileRootItem* TItem::GetFileRootItem() const {
    return NearestOfClass<TFileRootItem>(this);
}
bool TItem::IsInManualRoot() const {
    return NearestOfClass<TManualRootItem>(this) != nullptr;
}
bool TItem::IsInLoadedRoot() const {
    return NearestOfClass<TLoadedRootItem>(this) != nullptr;
}
bool TItem::IsInFileList() const {
    return NearestOfClass<TFileListFolderItem>(this) != nullptr;
}

TDateTime TItem::GetScanDate() const {
    const TFileRootItem* fileRoot = GetFileRootItem();
    return fileRoot ? fileRoot->GetCreated() : DateTimeNow();
}

QString TItem::GetTypeExtension() {
    const int index = ExtensionIndex(*this);
    const QString extension = TypeList ? TypeList->GetExtension(index) : QString();
    return extension.isEmpty() ? Translate(QStringLiteral("none")) : extension;
}

QString TItem::GetTypeName() {
    if (GetTypeIndex() == -1) UpdateType();
    return TypeList ? TypeList->GetTypeName(GetTypeIndex()) : QString();
}

int TItem::GetExtensionRank() {
    const int index = ExtensionIndex(*this);
    return TypeList ? TypeList->GetExtensionRank(index) : -1;
}

int TItem::GetTypeNameRank() {
    if (GetTypeIndex() == -1) UpdateType();
    return TypeList ? TypeList->GetTypeNameRank(GetTypeIndex()) : -1;
}

QString TItem::GetOwnerName() const {
    return OwnerList ? OwnerList->GetOwnerName(FOwnerIndex) : QString();
}
QString TItem::GetOwnerDomain() const {
    return OwnerList ? OwnerList->GetOwnerDomain(FOwnerIndex) : QString();
}
QString TItem::GetOwnerFullName() const {
    return OwnerList ? OwnerList->GetOwnerFullName(FOwnerIndex) : QString();
}
int TItem::GetOwnerNameRank() const {
    return OwnerList ? OwnerList->GetNameRank(FOwnerIndex) : -1;
}
int TItem::GetOwnerDomainRank() const {
    return OwnerList ? OwnerList->GetDomainRank(FOwnerIndex) : -1;
}
int TItem::GetOwnerFullNameRank() const {
    return OwnerList ? OwnerList->GetFullNameRank(FOwnerIndex) : -1;
}

void FreeItem(TItem* item) {
    FreeItems(std::span<TItem* const>(&item, 1));
}

void FreeItems(std::span<TItem* const> items) {
    TFreedItems freed;
    for (const TItem* item : items)
        freed.Add(item);
    // Every holder hears of the whole batch before any item is deleted, while the pointers still
    // lead to live items.
    ItemFreeNotifier::NotifyBeforeFree(freed);
    for (TItem* item : items)
        if (item) delete item;
}

} // namespace qm
