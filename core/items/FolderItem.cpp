/*
 * Implements folder items: dates, save marks, icons and type indexes, the has-data and complete
 * flags, and the totals of sizes and file and folder counts. Every change to the children
 * recomputes totals from the tree's root down through SumChildren, each folder recursing into its
 * subfolders. While a TRecomputeBatch is open, roots are only queued, and each is recomputed once
 * when the outermost batch closes. A subscription to item-free notices drops queued roots freed in
 * the meantime. Command permissions come from two fixed rule rows, one for TFolderItem and one for
 * TFileFolderItem.
 */
#include "core/items/FolderItem.h"

#include "core/items/CanDoRules.h"
#include "core/items/FileItem.h"
#include "core/items/IconManager.h"
#include "core/items/ItemFreeNotifier.h"
#include "core/items/NameCollation.h"
#include "core/items/SaturatingSum.h"
#include "core/items/TypeList.h"

#include <algorithm>
#include <cerrno>
#include <vector>

namespace qm {

namespace {

using R = CanDoRule;
// Entries answer command codes 1 to 16 in order; a plain folder refuses every code from 8 on.
constexpr CanDoRow kFolderRow = {R::Yes,       R::NotLoaded, R::HasData, R::Yes, R::Single, R::Yes,
                                 R::NotLoaded, R::No,        R::No,      R::No,  R::No,     R::No,
                                 R::No,        R::No,        R::No,      R::No};
// Allows, outside the loaded explorations, codes a plain folder refuses; code 10 also needs files
// on the clipboard and code 16 explored data.
constexpr CanDoRow kFileFolderRow = {R::Yes,
                                     R::NotLoaded,
                                     R::HasData,
                                     R::Yes,
                                     R::Single,
                                     R::Yes,
                                     R::NotLoaded,
                                     R::NotLoaded,
                                     R::NotLoaded,
                                     R::ClipboardNotLoaded,
                                     R::NotLoaded,
                                     R::SingleNotLoaded,
                                     R::SingleNotLoaded,
                                     R::NotLoaded,
                                     R::NotLoaded,
                                     R::HasDataNotLoaded};

// Open batches and the trees whose recomputation they hold back.
int gBatchDepth = 0;
int gBatchSubscription = 0;
// Each root appears at most once, as RecomputeFromTop checks before appending.
std::vector<TFolderItem*>& PendingRoots() {
    static std::vector<TFolderItem*> roots;
    return roots;
}

} // namespace

// A folder neither complete nor holding data returns its own stamp. Otherwise the newest child
// date wins, and because the search starts at 0, children with only unknown or pre-1899 (negative)
// dates fall back to the folder's own date.
TDateTime TFolderItem::GetModified() const {
    if (!IsComplete() && !HasData()) return GetOwnModified();
    TDateTime newest = 0;
    for (int i = 0; i < GetChildCount(); ++i)
        if (const TItem* child = GetChild(i)) newest = std::max(newest, child->GetModified());
    return newest > 0 ? newest : GetOwnModified();
}

// Same rule as GetModified, applied to access dates.
TDateTime TFolderItem::GetAccessed() const {
    if (!IsComplete() && !HasData()) return GetOwnAccessed();
    TDateTime newest = 0;
    for (int i = 0; i < GetChildCount(); ++i)
        if (const TItem* child = GetChild(i)) newest = std::max(newest, child->GetAccessed());
    return newest > 0 ? newest : GetOwnAccessed();
}

// A mark on any ancestor marks the whole subtree, so marks are never copied down to children.
bool TFolderItem::IsMarkedForSave() const {
    if (FState & kStateMarkedForSave) return true;
    return GetParent() && GetParent()->IsMarkedForSave();
}

// Each file answers 1 when its parent chain is marked; the sum saturates instead of overflowing.
int64_t TFolderItem::GetMarkedFileCount() const {
    int64_t count = 0;
    for (int i = 0; i < GetChildCount(); ++i)
        if (const TItem* child = GetChild(i)) AddSaturated(count, child->GetMarkedFileCount());
    return count;
}

void TFolderItem::ClearSaveMarks() {
    SetState(kStateMarkedForSave, false);
    for (TItem* child : FChildren)
        child->ClearSaveMarks();
}

bool TFolderItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kFolderRow, *this, action, multiple, fromList);
}

void TFolderItem::UpdateIcon() {
    // -1 when there is no IconManager, which leaves an unset type index unset.
    const int folderType = IconManager ? IconManager->FolderType : -1;
    // Each index is filled only while it is still -1, so a later call keeps what an earlier one
    // found; the open icon falls back to the closed one.
    if (UseRealIcon(GetDriveKind())) {
        IIconProvider* provider = IconManager->GetSystemImageList();
        // The icon may come from the disk, but the type name stays the type table's
        // "Folder", so live and loaded explorations name folders alike.
        if (GetIconIndex() == -1) SetIconIndex(provider->PathIcon(GetFullPath(), false, nullptr));
        if (GetTypeIndex() == -1) SetTypeIndex(folderType);
        if (GetIconIndex() == -1) SetIconIndex(IconManager->DefaultFolderIcon);
        if (FOpenIconIndex == -1) {
            FOpenIconIndex = provider->PathIcon(GetFullPath(), true, nullptr);
            if (FOpenIconIndex == -1) FOpenIconIndex = GetIconIndex();
        }
        return;
    }
    if (GetIconIndex() == -1 && IconManager) SetIconIndex(IconManager->DefaultFolderIcon);
    if (FOpenIconIndex == -1 && IconManager) FOpenIconIndex = IconManager->DefaultOpenFolderIcon;
    if (GetTypeIndex() == -1) SetTypeIndex(folderType);
}

// Complete implies has-data, never the reverse; clearing complete leaves has-data as it is.
void TFolderItem::SetComplete(bool value) {
    SetState(kStateComplete, value);
    if (value) SetHasData(true);
}

void TFolderItem::SetHasData(bool value) {
    if (!value) {
        SetState(kStateHasData, false);
        return;
    }
    // Marking data walks to the root, so every ancestor reports HasData too; clearing touches only
    // this folder.
    for (TFolderItem* folder = this; folder; folder = folder->GetParent())
        folder->SetState(kStateHasData, true);
}

void TFolderItem::RemoveChild(TItem* item) {
    FChildren.Remove(item);
    // Every ancestor's totals include the removed item, so the whole tree is summed again.
    RecomputeFromTop();
}

void TFolderItem::Clear() {
    // Listeners hear of the subtree before its children are freed, so lists holding pointers into
    // it and queued batch roots drop them first; an empty folder sends no notice.
    if (FChildren.GetCount() > 0) {
        TFreedItems freed;
        freed.Add(this, true);
        ItemFreeNotifier::NotifyBeforeFree(freed);
    }
    FChildren.FreeAll();
    // The folder returns to unlisted and incomplete, but keeps its has-data flag.
    SetState(kStateListed | kStateComplete | kStateSubLevelListed, false);
    FReadError = 0;
    RecomputeFromTop();
}

void TFolderItem::SetReadError(int error) {
    // errno values are small; anything that would not fit a byte still marks the folder.
    FReadError = static_cast<uint8_t>(error > 0 && error < 256 ? error : (error == 0 ? 0 : EIO));
}

void TFolderItem::SumChildren() {
    // Totals restart at 0 and are rebuilt from the children, last to first.
    FTotalSize = FFileCount = FFolderCount = FTotalAllocated = FTotalCompressed = 0;
    // Read once for all files, which is why AllocatedSizeFor takes the cluster size as an
    // argument.
    const int32_t cluster = GetClusterSize();
    const auto& items = FChildren;
    for (auto it = items.end(); it != items.begin();) {
        TItem* child = *--it;
        if (child->IsFile()) {
            const auto* file = static_cast<const TFileItem*>(child);
            AddSaturated(FTotalSize, file->GetSize());
            AddSaturated(FTotalAllocated, file->AllocatedSizeFor(cluster));
            AddSaturated(FTotalCompressed, file->GetCompressedSize());
            ++FFileCount;
            continue;
        }
        // A subfolder is recomputed first, then counted itself unless it is a top item or is
        // incomplete and empty. For example, two files plus a subfolder holding three files give 5
        // files and 1 folder.
        if (child->IsFolder()) {
            auto* folder = static_cast<TFolderItem*>(child);
            folder->RecomputeTotals();
            if (!folder->IsTopItem() &&
                (folder->IsComplete() || folder->GetFileCount() > 0 || folder->GetFolderCount() > 0))
                ++FFolderCount;
        }
        // Reached for subfolders and for any child that is neither file nor folder.
        AddSaturated(FTotalSize, child->GetSize());
        AddSaturated(FTotalAllocated, child->GetAllocatedSize());
        AddSaturated(FTotalCompressed, child->GetCompressedSize());
        AddSaturated(FFileCount, child->GetFileCount());
        AddSaturated(FFolderCount, child->GetFolderCount());
    }
}

void TFolderItem::RecomputeTotals() {
    SumChildren();
}

// Climbs to the root so all ancestors are summed in one pass; inside a batch the root is queued
// instead.
void TFolderItem::RecomputeFromTop() {
    if (GetParent()) {
        GetParent()->RecomputeFromTop();
        return;
    }
    if (gBatchDepth > 0) {
        auto& pending = PendingRoots();
        if (std::find(pending.begin(), pending.end(), this) == pending.end()) pending.push_back(this);
        return;
    }
    RecomputeTotals();
}

TItem* TFolderItem::FindChild(std::string_view nameUtf8) const {
    // Compares UTF-8 bytes exactly, so the match is case-sensitive; with duplicate names the child
    // at the higher index is returned.
    for (int i = FChildren.GetCount() - 1; i >= 0; --i) {
        TItem* child = FChildren.GetItem(i);
        if (child->GetNameUTF8() == nameUtf8) return child;
    }
    return nullptr;
}

TItem* TFolderItem::FindChild(const QString& name) const {
    // The named byte array keeps the view's data alive during the search.
    const QByteArray utf8 = name.toUtf8();
    return FindChild(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

bool TFolderItem::Contains(const TItem* item) const {
    return item && item->IsWithin(this);
}

void TFolderItem::SortChildren(const std::function<void()>& pause) {
    FChildren.Sort(
        [](const TItem* a, const TItem* b) {
            // Folders sort before files, and within each group names sort case-insensitively.
            if (a->IsFolder() != b->IsFolder()) return a->IsFolder();
            return CompareNamesNoCase(a->GetNameUTF8(), b->GetNameUTF8()) < 0;
        },
        pause);
}

bool TFolderItem::HasMarkedDescendant() const {
    if (IsMarkedForSave()) return true;
    // Only folders are searched, since files take their mark from their folder chain.
    for (const TItem* child : FChildren)
        if (child->IsFolder() && static_cast<const TFolderItem*>(child)->HasMarkedDescendant()) return true;
    return false;
}

bool TFileFolderItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kFileFolderRow, *this, action, multiple, fromList);
}

void TFileFolderItem::Rename(std::string_view nameBytes) {
    // Icons and type are reset to -1 so they are computed afresh for the new name.
    SetNameUTF8(nameBytes);
    SetTypeIndex(-1);
    SetIconIndex(-1);
    SetOpenIconIndex(-1);
    UpdateType();
}

TRecomputeBatch::TRecomputeBatch() {
    // Only the outermost batch subscribes; nested batches only raise the depth.
    if (gBatchDepth++ > 0) return;
    // A tree freed while the batch is open must not be recomputed when it closes.
    gBatchSubscription = ItemFreeNotifier::Subscribe([](const TFreedItems& freed) {
        std::erase_if(PendingRoots(), [&](const TFolderItem* root) { return freed.Covers(root); });
    });
}

TRecomputeBatch::~TRecomputeBatch() {
    // Only the outermost close recomputes. With the depth back at 0, each queued root is
    // recomputed once, and the emptied list is ready for the next batch.
    if (--gBatchDepth > 0) return;
    ItemFreeNotifier::Unsubscribe(gBatchSubscription);
    std::vector<TFolderItem*> roots;
    roots.swap(PendingRoots());
    for (TFolderItem* root : roots)
        root->RecomputeTotals();
}

} // namespace qm
