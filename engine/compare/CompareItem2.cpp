/*
 * Implements the compare tree's nodes: names held in item memory pools, paths built by walking up
 * parent links, per-side sizes and percentages derived from stored values, the status test, and
 * folder upkeep. A file node's status comes from Compare, which checks dates and attributes first
 * and then sizes. A folder's totals and aggregate status come from CalcTotals, which recurses
 * through subfolders; CalcTotalsFromTop first climbs to the topmost node. The children of every
 * folder must stay sorted by CompareNamesNoCase, because FindChild searches them by halving;
 * AddChild and SortChildren keep that order.
 */
#include "engine/compare/CompareItem2.h"

#include "core/items/FileItem.h"
#include "core/items/IconManager.h"
#include "core/items/ItemMemory.h"
#include "core/language/KZRWLang.h"
#include "core/items/NameCollation.h"
#include "core/items/OwnerList.h"
#include "core/items/SaturatingSum.h"
#include "core/savedscans/SavedScanRecords.h"
#include "core/shell/ShellUtil.h"
#include "core/items/TypeList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace qm {

namespace {

// Rounds toward negative infinity, where C++ division truncates toward zero: -1500 / 1000 gives
// -1, the remainder is nonzero and the value negative, so the result is -2. This keeps instants
// before the epoch in the right second.
int64_t FloorDivide(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

} // namespace

int64_t WholeSeconds(TDateTime value) {
    // Dates are kept to the millisecond: round to it first, so that the same instant stored
    // twice never falls on two sides of a second.
    const double ms = std::round(value * 86400000.0);
    // Dates that are not finite or are beyond the int64 range give 0, so the cast is always
    // defined; 9e18 stays below the int64 maximum of about 9.22e18.
    if (!std::isfinite(ms) || std::fabs(ms) > 9e18) return 0;
    // Example: 1.5 days is 129600000 ms, which gives 129600 seconds.
    return FloorDivide(static_cast<int64_t>(ms), 1000);
}

// --- TCompareItem ---

TCompareItem::TCompareItem(std::string_view name) {
    SetNameUTF8(name);
}

TCompareItem::~TCompareItem() {
    // The pool is freed with the same length the name was allocated with.
    if (FName) FreeItemMemory(FName, FNameLength);
}

void* TCompareItem::operator new(size_t bytes) {
    return AllocateItemMemory(bytes);
}

// Sized delete hands the byte count back to the pool, which needs it to free the block.
void TCompareItem::operator delete(void* block, size_t bytes) {
    FreeItemMemory(block, bytes);
}

QString TCompareItem::GetStatusText() const {
    // GetStatus is virtual, so a folder reports its aggregate status here. Any value that is not
    // one of the first three reads as Not Changed.
    switch (GetStatus()) {
    case kStatusRemoved:
        return Translate(QStringLiteral("Removed"));
    case kStatusAdded:
        return Translate(QStringLiteral("Added"));
    case kStatusChanged:
        return Translate(QStringLiteral("Changed"));
    default:
        return Translate(QStringLiteral("Not Changed"));
    }
}

void TCompareItem::SetName(const QString& name) {
    SetNameUTF8(name.toStdString());
}

void TCompareItem::SetNameUTF8(std::string_view name) {
    // An empty name allocates nothing: FName becomes null with length 0. The copy is made before
    // the old buffer is freed, so a view into the node's own current name can still be read during
    // the copy.
    char* bytes = name.empty() ? nullptr : static_cast<char*>(AllocateItemMemory(name.size()));
    if (bytes) std::memcpy(bytes, name.data(), name.size());
    if (FName) FreeItemMemory(FName, FNameLength);
    FName = bytes;
    FNameLength = static_cast<uint32_t>(name.size());
}

QString TCompareItem::GetName() const {
    const std::string_view name = GetNameUTF8();
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::string TCompareItem::GetFullPathUTF8() const {
    // Recurses up to a top item, whose GetFullPathUTF8 returns its own name. Folders end with a
    // separator, so each name is simply appended. Example: parent "/home/" plus folder "docs"
    // gives "/home/docs/".
    std::string path = FParent ? FParent->GetFullPathUTF8() : std::string();
    // The separator follows the path's root: '/' under a Linux path, '\' under a Windows one.
    const char separator = !path.empty() && path.front() == '/' ? '/' : '\\';
    path += GetNameUTF8();
    if (IsFolder()) path += separator;
    return path;
}

QString TCompareItem::GetFullPath() const {
    return QString::fromStdString(GetFullPathUTF8());
}

QString TCompareItem::GetParentPath() const {
    return FParent ? FParent->GetFullPath() : QString();
}

QString TCompareItem::GetOwnerName(int side) const {
    return OwnerList ? OwnerList->GetOwnerName(GetOwnerIndex(side)) : QString();
}

QString TCompareItem::GetOwnerDomain(int side) const {
    return OwnerList ? OwnerList->GetOwnerDomain(GetOwnerIndex(side)) : QString();
}

QString TCompareItem::GetOwnerFullName(int side) const {
    return OwnerList ? OwnerList->GetOwnerFullName(GetOwnerIndex(side)) : QString();
}

int32_t TCompareItem::GetClusterSize(int side) const {
    // Only drives and folder roots store a cluster size. Other nodes ask their parent up to one of
    // these; a node with no parent uses 1.
    return FParent ? FParent->GetClusterSize(side) : 1;
}

int64_t TCompareItem::GetAllocatedSize(int side) const {
    const int64_t size = GetSize(side);
    const int64_t cluster = GetClusterSize(side);
    // Rounds up to whole clusters: size 5000 with cluster 4096 gives (1 + 1) * 4096 = 8192. A zero
    // or negative cluster returns the size unchanged.
    if (cluster <= 0 || size % cluster == 0) return size;
    return (size / cluster + 1) * cluster;
}

double TCompareItem::GetPercentOfParent(int side) const {
    // Measured against the parent's size on the same side; a node without a parent, or a parent of
    // size 0, gives 0.
    if (!FParent) return 0;
    const int64_t parentSize = FParent->GetSize(side);
    return parentSize == 0 ? 0 : static_cast<double>(GetSize(side)) * 100.0 / static_cast<double>(parentSize);
}

double TCompareItem::GetSlackPercent(int side) const {
    const int64_t allocated = GetAllocatedSize(side);
    return allocated == 0 ? 0 : static_cast<double>(GetSlack(side)) * 100.0 / static_cast<double>(allocated);
}

double TCompareItem::GetCompressionPercent(int side) const {
    const int64_t size = GetSize(side);
    return size == 0 ? 0 : static_cast<double>(GetCompressionGain(side)) * 100.0 / static_cast<double>(size);
}

void TCompareItem::Compare(int32_t mode) {
    // Added nodes keep their status. Every other status, Removed included, is reset to Not Changed
    // and then set to Changed if any enabled test differs. Dates are compared to the whole second.
    if (FStatus == kStatusAdded) return;
    FStatus = kStatusNotChanged;
    const TCompareSideValues& a = FSides[0];
    const TCompareSideValues& b = FSides[1];
    if (((mode & kCompareModified) && WholeSeconds(a.Modified) != WholeSeconds(b.Modified)) ||
        ((mode & kCompareCreated) && WholeSeconds(a.Created) != WholeSeconds(b.Created)) ||
        ((mode & kCompareAttributes) &&
         (a.Attributes & kCompareAttributeMask) != (b.Attributes & kCompareAttributeMask)))
        FStatus = kStatusChanged;
}

QString TCompareItem::GetTypeName() {
    // The type is resolved on first request; -1 means it has not been resolved yet.
    if (FTypeIndex == -1) UpdateType();
    return TypeList ? TypeList->GetTypeName(FTypeIndex) : QString();
}

QString TCompareItem::GetExtensionText() const {
    const std::string_view extension = FileNameExtension(GetNameUTF8());
    if (extension.empty()) return Translate(QStringLiteral("none"));
    return QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()));
}

// --- files ---

void TCompareFileItem::Compare(int32_t mode) {
    TCompareItem::Compare(mode);
    // The size test runs only when the base tests left the node Not Changed, so an Added node
    // stays Added.
    if (GetNodeStatus() == kStatusNotChanged && (mode & kCompareSizes) && GetSize(0) != GetSize(1))
        SetNodeStatus(kStatusChanged);
}

void TCompareFileItem::UpdateType() {
    // Without a TypeList the index stays -1, and the lookup is tried again on the next call.
    if (GetTypeIndex() == -1 && TypeList) SetTypeIndex(LoadedTypeIndex(GetNameUTF8()));
}

void TCompareFileItem::UpdateIcon() {
    // Once an icon is set it is kept; only -1 triggers the lookup.
    if (GetIconIndex() != -1) return;
    UpdateType();
    if (TypeList) SetIconIndex(TypeList->GetIcon(GetTypeIndex()));
}

// --- lists and folders ---

TCompareItemList::~TCompareItemList() {
    // The list owns its nodes. Deleting a folder deletes its child list, which deletes its
    // children in turn, so the whole subtree goes through the pool's operator delete.
    for (TCompareItem* node : FItems)
        delete node;
}

void TCompareItemList::Insert(int index, TCompareItem* node) {
    // The index must lie between 0 and Count(); Count() appends at the end.
    FItems.insert(FItems.begin() + index, node);
}

void TCompareItemList::Remove(TCompareItem* node) {
    // Removes only the first occurrence and does not free the node.
    const auto it = std::find(FItems.begin(), FItems.end(), node);
    if (it != FItems.end()) FItems.erase(it);
}

TDateTime TCompareFolderItem::GetModified(int side) const {
    // A folder shows the newest date found below it. A value of 0 means no child supplied one,
    // either because CalcTotals has not run or the folder is empty, and then the folder's own
    // record date is used.
    const TDateTime newest = FTotals[side & 1].NewestModified;
    return newest != 0 ? newest : TCompareItem::GetModified(side);
}

TDateTime TCompareFolderItem::GetAccessed(int side) const {
    const TDateTime newest = FTotals[side & 1].NewestAccessed;
    return newest != 0 ? newest : TCompareItem::GetAccessed(side);
}

void TCompareFolderItem::UpdateIcon() {
    if (GetIconIndex() != -1 || !IconManager) return;
    SetIconIndex(IconManager->DefaultFolderIcon);
    FOpenIconIndex = IconManager->DefaultOpenFolderIcon;
}

void TCompareFolderItem::UpdateType() {
    if (GetTypeIndex() == -1 && IconManager) SetTypeIndex(IconManager->FolderType);
}

void TCompareFolderItem::CalcTotals() {
    // Resets both sides. A Changed or Not Changed aggregate returns to Not Changed, while Removed
    // and Added are kept.
    for (Totals& totals : FTotals)
        totals = Totals{};
    if (FAggregateStatus >= kStatusChanged) FAggregateStatus = kStatusNotChanged;
    const auto& children = FChildren.Items();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        TCompareItem* child = *it;
        if (child->IsFolder()) {
            // Subfolders count in this folder's Folders on each side where they exist; top items
            // are not counted. The recursion runs before the child's totals are added, so those
            // totals are current. Example: one subfolder present on both sides that holds two
            // folders gives Folders = 1 + 2 = 3.
            if (!child->IsTopItem()) {
                if (child->GetNodeStatus() != kStatusAdded) ++FTotals[0].Folders;
                if (child->GetNodeStatus() != kStatusRemoved) ++FTotals[1].Folders;
            }
            static_cast<TCompareFolderItem*>(child)->CalcTotals();
        }
        for (int side = 0; side < 2; ++side) {
            Totals& totals = FTotals[side];
            AddSaturated(totals.Size, child->GetSize(side));
            AddSaturated(totals.Files, child->GetFileCount(side));
            AddSaturated(totals.Folders, child->GetFolderCount(side));
            totals.NewestModified = std::max(totals.NewestModified, child->GetModified(side));
            totals.NewestAccessed = std::max(totals.NewestAccessed, child->GetAccessed(side));
        }
        // Any child that is Removed, Added or Changed marks the folder Changed, but only when the
        // folder itself started as Not Changed.
        if (FAggregateStatus == kStatusNotChanged && child->GetStatus() < kStatusNotChanged)
            FAggregateStatus = kStatusChanged;
    }
}

void TCompareFolderItem::CalcTotalsFromTop() {
    // A change deep in the tree alters every ancestor's totals, so the whole tree is recalculated
    // from the topmost node.
    TCompareFolderItem* top = this;
    while (top->GetParent())
        top = top->GetParent();
    top->CalcTotals();
}

namespace {

bool NameBefore(const TCompareItem* a, const TCompareItem* b) {
    // Case is ignored first, and ties are broken by byte order. This makes the order strict and
    // repeatable, so "ABC" always sorts before "abc".
    const int order = CompareNamesNoCase(a->GetNameUTF8(), b->GetNameUTF8());
    return order != 0 ? order < 0 : a->GetNameUTF8() < b->GetNameUTF8();
}

} // namespace

TCompareItem* TCompareFolderItem::FindChild(std::string_view name, int& index) const {
    // On a hit, index is where the match sits, which may be any one of several equal names. On a
    // miss, low is the insertion point. Example: for children "a" and "c", searching "b" checks
    // "a" (low=1) and then "c" (high=0), and returns null with index 1.
    const auto& children = FChildren.Items();
    int low = 0;
    int high = static_cast<int>(children.size()) - 1;
    while (high >= low) {
        const int middle = low + (high - low) / 2;
        const int order = CompareNamesNoCase(children[static_cast<size_t>(middle)]->GetNameUTF8(), name);
        if (order < 0) {
            low = middle + 1;
        } else if (order > 0) {
            high = middle - 1;
        } else {
            index = middle;
            return children[static_cast<size_t>(middle)];
        }
    }
    index = low;
    return nullptr;
}

TCompareItem* TCompareFolderItem::FindChildByName(std::string_view name) const {
    int index = 0;
    return FindChild(name, index);
}

TCompareItem* TCompareFolderItem::FindChildByPath(const QString& path) const {
    // Searches linearly from the end, so the last match is returned.
    const QString wanted = path.toUpper();
    const auto& children = FChildren.Items();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->GetFullPath().toUpper() == wanted) return *it;
    return nullptr;
}

void TCompareFolderItem::AddChild(TCompareItem* node) {
    int index = 0;
    FindChild(node->GetNameUTF8(), index);
    // Before every equal name: step back over them.
    auto& children = FChildren.Items();
    // FindChild may land on any of several equal names, so this steps back to just before the
    // first of them.
    while (index > 0 && CompareNamesNoCase(children[static_cast<size_t>(index - 1)]->GetNameUTF8(),
                                           node->GetNameUTF8()) == 0)
        --index;
    FChildren.Insert(index, node);
    // The parent link is needed for full paths and for cluster sizes.
    node->SetParent(this);
}

void TCompareFolderItem::SortChildren() {
    auto& children = FChildren.Items();
    // Usually only a tail of newly added nodes is out of order.
    size_t sorted = 1;
    while (sorted < children.size() && !NameBefore(children[sorted], children[sorted - 1]))
        ++sorted;
    if (sorted >= children.size()) return;
    const auto middle = children.begin() + static_cast<std::ptrdiff_t>(sorted);
    std::sort(middle, children.end(), NameBefore);
    std::inplace_merge(children.begin(), middle, children.end(), NameBefore);
}

// --- top items ---

QString TCompareTopItem::GetFullPath() const {
    // A top item's name is already its full path.
    return GetName();
}

namespace {

QString AfterLastSeparator(const QString& text) {
    // lastIndexOf gives -1 when neither character is present, so mid(0) keeps the whole text.
    // Example: "C:\scans\a.scan" gives "a.scan". A '/' is not treated as a separator.
    const qsizetype at = std::max(text.lastIndexOf(QLatin1Char('\\')), text.lastIndexOf(QLatin1Char(':')));
    return text.mid(at + 1);
}

} // namespace

TCompareRootItem::TCompareRootItem(const QString& caption)
    : TCompareTopItem(AfterLastSeparator(caption).toStdString()), FCaption(caption) {
    // The root uses the program icon both closed and open.
    SetIconIndex(TShellUtil::GetProgramIcon());
    FOpenIconIndex = GetIconIndex();
}

std::string TCompareDriveItem::GetFullPathUTF8() const {
    // A letter of ' ' means no letter. 'D' gives "D:\". Otherwise the name gets a trailing '/':
    // "/mnt/data" becomes "/mnt/data/", and an empty name gives "/".
    if (FLetter != ' ') return std::string{FLetter, ':', '\\'};
    std::string path(GetNameUTF8());
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

void TCompareDriveItem::UpdateIcon() {
    if (GetIconIndex() != -1 || !IconManager) return;
    // A drive's open icon is the same as its closed icon.
    SetIconIndex(IconManager->DefaultDriveIcon);
    FOpenIconIndex = GetIconIndex();
}

void TCompareDriveItem::UpdateType() {
    if (GetTypeIndex() == -1 && IconManager) SetTypeIndex(IconManager->DriveType);
}

} // namespace qm
