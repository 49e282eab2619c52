// How items write their saved-scan records: which items are written (the save marks), the
// record of each class and the item part that ends every record.
#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"
#include "core/scanning/ProgressManager.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/savedscans/SavedScanRecords.h"
#include "core/streams/Stream.h"
#include "core/streams/StreamUtils.h"
#include "core/topitems/TopItem.h"

#include <cstring>

namespace qm {

namespace {

using namespace qmf;

bool SaveCancelled() {
    return ProgressManager && ProgressManager->IsCancelled();
}

// Appends value in `bytes` little-endian bytes (3 bytes: two low bytes, then the high one).
unsigned char* PutLittleEndian(unsigned char* at, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    return at + bytes;
}

unsigned char* PutDate(unsigned char* at, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return PutLittleEndian(at, bits, 8);
}

// The path of a folder root: its full path without the trailing separator.
std::string PathWithoutSeparator(std::string path) {
    if (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    return path;
}

} // namespace

void WriteItemPart(TStream& stream, TDateTime created, TDateTime accessed, TDateTime modified,
                   uint32_t attributes, int32_t ownerIndex) {
    unsigned char part[3 * 8 + 4 + 8];
    unsigned char* at = PutDate(part, created);
    at = PutDate(at, accessed);
    at = PutDate(at, modified);
    at = PutLittleEndian(at, attributes, 4);
    at = PutLittleEndian(at, static_cast<uint64_t>(int64_t{ownerIndex}),
                         OwnerWidthBytes(OwnerWidthFlag(ownerIndex)));
    stream.WriteBuffer(part, at - part);
}

void TItem::SaveToStream(TStream& stream) {
    WriteItemPart(stream, FCreated, FAccessed, FModified, FAttributes, FOwnerIndex);
}

void TFileItem::SaveToStream(TStream& stream) {
    SaveFileRecord(stream, false);
}

void TFileItem::SaveFileRecord(TStream& stream, bool compressed) {
    if (!IsMarkedForSave()) return;
    const int64_t size = SavedSize(GetSize());
    uint8_t sizeFlag = SizeWidthFlag(size);
    const int64_t compressedSize = compressed ? SavedSize(GetCompressedSize()) : 0;
    // Both sizes share one width: the smallest that holds either.
    if (compressed && SizeWidthBytes(SizeWidthFlag(compressedSize)) > SizeWidthBytes(sizeFlag))
        sizeFlag = SizeWidthFlag(compressedSize);
    const int width = SizeWidthBytes(sizeFlag);
    const uint8_t flags =
        (compressed ? kRecCompressedFile : kRecFile) | sizeFlag | OwnerWidthFlag(GetOwnerIndex());
    stream.WriteU8(flags);
    TStreamUtils::WriteUTF8String(stream, GetNameUTF8());
    unsigned char sizes[16];
    unsigned char* at = sizes;
    if (compressed) at = PutLittleEndian(at, static_cast<uint64_t>(compressedSize), width);
    at = PutLittleEndian(at, static_cast<uint64_t>(size), width);
    stream.WriteBuffer(sizes, at - sizes);
    TItem::SaveToStream(stream);
    if (ProgressManager) ProgressManager->StepIt();
}

void TFolderItem::SaveToStream(TStream& stream) {
    if (IsMarkedForSave()) {
        const uint8_t kind = GetRecordKind();
        // A plain folder saved on its own carries the save time, as the top records do.
        if (kind == kRecFolderRoot && !IsTopItem()) StampSaveDate();
        SaveFolderRecord(stream, kind);
        return;
    }
    for (TItem* child : FChildren) {
        if (SaveCancelled()) return;
        if (child->IsFolder() && static_cast<TFolderItem*>(child)->HasMarkedDescendant())
            child->SaveToStream(stream);
    }
}

uint8_t TFolderItem::GetRecordKind() const {
    return GetParent() && !GetParent()->IsMarkedForSave() ? kRecFolderRoot : kRecFolder;
}

void TFolderItem::SaveRecordFields(TStream& stream, uint8_t kind) {
    if (kind != kRecFolderRoot) return;
    TStreamUtils::WriteUTF8String(stream, PathWithoutSeparator(GetFullPathUTF8()));
    stream.WriteU32(static_cast<uint32_t>(GetClusterSize()));
}

void TFolderItem::SaveFolderRecord(TStream& stream, uint8_t kind) {
    const bool top = kind == kRecFolderRoot || kind == kRecDrive;
    try {
        stream.WriteU8(kind | OwnerWidthFlag(GetOwnerIndex()));
        // A folder root is named by its path with the separator, which readers take from the
        // path field: a path at the length limit is stored without it.
        const std::string_view name = GetNameUTF8();
        if (kind == kRecFolderRoot && name.size() > static_cast<size_t>(TStreamUtils::MaxStringLength))
            TStreamUtils::WriteUTF8String(stream, PathWithoutSeparator(std::string(name)));
        else
            TStreamUtils::WriteUTF8String(stream, name);
        SaveRecordFields(stream, kind);
        SaveFolderPart(stream);
    } catch (const EStreamError& error) {
        if (!top) throw;
        // The scan that could not be written is named before the reason.
        constexpr size_t kShownPath = 255;
        std::string path = GetFullPathUTF8();
        if (path.size() > kShownPath) path = path.substr(0, kShownPath) + "...";
        throw EStreamError(path + ": " + error.what());
    }
}

void TFolderItem::SaveFolderPart(TStream& stream) {
    stream.WriteU8(IsComplete() ? 1 : 0);
    TItem::SaveToStream(stream);
    for (TItem* child : FChildren) {
        if (SaveCancelled()) return;
        if (!child->IsFolder() || static_cast<TFolderItem*>(child)->HasData()) child->SaveToStream(stream);
    }
    stream.WriteU8(kEndOfList);
}

void TFolderItem::SaveAllChildren(TStream& stream) {
    for (int i = 0; i < GetChildCount(); ++i) {
        if (SaveCancelled()) return;
        if (TItem* child = GetChild(i)) child->SaveToStream(stream);
    }
}

void TFolderItem::SaveChildrenWithData(TStream& stream) {
    for (int i = 0; i < GetChildCount(); ++i) {
        if (SaveCancelled()) return;
        TItem* child = GetChild(i);
        if (child && (!child->IsFolder() || static_cast<TFolderItem*>(child)->HasData()))
            child->SaveToStream(stream);
    }
}

// The save date is the one the tree's root took when the save began: the main program's root,
// or the viewer's loaded explorations at the top of its tree.
void TFolderItem::StampSaveDate() {
    const TItem* top = this;
    while (top->GetParent())
        top = top->GetParent();
    const auto* root = dynamic_cast<const TRootTopItem*>(top);
    SetCreated(root ? root->GetCreated() : DateTimeNow());
}

void TRootTopItem::SaveRootRecord(TStream& stream) {
    SaveFolderRecord(stream, kRecRoot);
}

void TLoadedRootItem::SaveToStream(TStream& stream) {
    // Each loaded scan passes the save on to its drives and folders, so the tops of all of
    // them follow one another inside the one root record.
    if (GetParent())
        SaveAllChildren(stream);
    else
        SaveRootRecord(stream);
}

uint8_t TRootTopItem::GetRecordKind() const {
    return kRecRoot;
}

void TRootTopItem::SaveRecordFields(TStream& stream, uint8_t) {
    stream.WriteU64(static_cast<uint64_t>(GetMarkedFileCount()));
}

} // namespace qm
