// How items read their saved-scan records back: the item part, file and folder records and
// the root record of a loaded file. Every read is bounds-checked by TSavedScanInput; values
// that no writer produces (negative sizes, sizes beyond the format's bound) make the file corrupt.
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/scanning/ProgressManager.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/savedscans/SavedScanInput.h"
#include "core/savedscans/SavedScanRecords.h"
#include "core/streams/StreamUtils.h"
#include "core/topitems/TopItem.h"
#include "core/items/TypeList.h"

#include <QString>

#include <algorithm>
#include <string>

namespace qm {

using namespace qmf;

void TItem::LoadFromStream(TSavedScanInput& input, uint8_t flags, int) {
    const TRecordItemPart part = input.ItemPart(flags);
    FCreated = part.Created;
    FAccessed = part.Accessed;
    FModified = part.Modified;
    FAttributes = part.Attributes;
    FOwnerIndex = part.OwnerIndex;
}

void TFileItem::LoadFromStream(TSavedScanInput& input, uint8_t flags, int version) {
    const int width = SizeWidthBytes(flags);
    if ((flags & kKindMask) == kRecCompressedFile) {
        SetCompressedSize(input.FileSize(width));
    }
    SetSize(input.FileSize(width));
    TItem::LoadFromStream(input, flags, version);
    if (TypeList) {
        SetTypeIndex(LoadedTypeIndex(GetNameUTF8()));
        SetIconIndex(TypeList->GetIcon(GetTypeIndex()));
    }
    if (ProgressManager) ProgressManager->StepIt();
}

void TFolderItem::LoadFromStream(TSavedScanInput& input, uint8_t flags, int version) {
    input.EnterFolder();
    SetComplete(input.Byte() != 0);
    SetListed(true);
    SetSubLevelListed(true);
    TItem::LoadFromStream(input, flags, version);
    for (;;) {
        const uint8_t childFlags = input.Byte();
        if ((childFlags & kEndMask) == kEndOfList) break;
        const std::string_view name = input.String();
        TItem* child = NewRecordChild(this, childFlags, name);
        if (!child) break;
        // Owned by this folder before it reads, so a failing read frees it with the tree.
        AddChild(child);
        child->LoadFromStream(input, childFlags, version);
        if (input.CheckCancelled()) break;
    }
    if (!input.Cancelled) SortChildren();
    input.LeaveFolder();
}

void TFileRootItem::LoadFromStream(TSavedScanInput& input, uint8_t flags, int version) {
    // A saved scan starts with its root record; anything else is not a tree we wrote.
    if ((flags & kKindMask) != kRecRoot) throw ECorruptRecord("Saved scan does not start with a root record");
    input.String(); // the saving program's root name: the node keeps the file's path
    const int64_t fileCount = input.Sized(8);
    if (version <= 2 && ProgressManager) ProgressManager->SetMax(std::max<int64_t>(fileCount, 0));
    TFolderItem::LoadFromStream(input, flags, version);
}

} // namespace qm
