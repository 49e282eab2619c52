// Saved-scan records of the top items: drives (kind 2) and the explorations saved with
// their full path (kind 5), and the item each child record becomes when it is read back.
#include "core/topitems/DriveItem.h"
#include "core/items/FileItem.h"
#include "core/topitems/LoadedItems.h"
#include "core/topitems/ManualItems.h"
#include "core/topitems/NetworkItems.h"
#include "core/savedscans/SavedScanFormat.h"
#include "core/savedscans/SavedScanInput.h"
#include "core/savedscans/SavedScanRecords.h"
#include "core/items/TypeList.h"

#include <QString>

#include <string>

namespace qm {

using namespace qmf;

// Chooses the item type from the kind bits of a record's flags. For files and compressed files, a
// size width of kSize8 gives the 8-byte variant and any other width gives the 4-byte one. An
// unknown kind returns null.
TItem* NewRecordChild(TFolderItem* parent, uint8_t flags, std::string_view name) {
    const bool wide = (flags & kSizeWidthMask) == kSize8;
    switch (flags & kKindMask) {
    case kRecDrive:
        return TItem::Create<TLoadedDriveItem>(name, parent);
    case kRecFolder:
        return TItem::Create<TFileFolderItem>(name, parent);
    case kRecFile:
        // The cast gives both branches of the conditional the common type TItem*.
        return wide ? static_cast<TItem*>(TItem::Create<TFileItem8>(name, parent))
                    : TItem::Create<TFileItem4>(name, parent);
    case kRecFolderRoot:
        return TItem::Create<TLoadedFolderRootItem>(name, parent);
    case kRecCompressedFile:
        return wide ? static_cast<TItem*>(TItem::Create<TCompressedFileItem8>(name, parent))
                    : TItem::Create<TCompressedFileItem4>(name, parent);
    default:
        return nullptr;
    }
}

void TDriveItem::SaveToStream(TStream& stream) {
    // A drive that is marked for saving but holds no files writes no record at all.
    if (IsMarkedForSave() && GetFileCount() == 0) return;
    TTopItem::SaveToStream(stream);
}

uint8_t TDriveItem::GetRecordKind() const {
    return kRecDrive;
}

void TDriveItem::SaveRecordFields(TStream& stream, uint8_t) {
    StampSaveDate();
    // A Linux drive has no letter: the blank tells a reader to take its path from the name.
    stream.WriteU8(static_cast<uint8_t>(FLetter));
    // The order letter, free space, total space, cluster size must match the order in which
    // LoadFromStream reads them.
    stream.WriteU64(static_cast<uint64_t>(FFreeSpace));
    stream.WriteU64(static_cast<uint64_t>(FTotalSpace));
    stream.WriteU32(static_cast<uint32_t>(GetClusterSize()));
}

void TDriveItem::LoadFromStream(TSavedScanInput& input, uint8_t flags, int version) {
    // Fields are read in the order they were written. The cluster size is only present from
    // version 7 on; older files get 1.
    FLetter = input.Byte();
    FFreeSpace = input.Space();
    FTotalSpace = input.Space();
    FClusterSize = version >= 7 ? static_cast<int32_t>(input.Unsigned(4)) : 1;
    TTopItem::LoadFromStream(input, flags, version);
}

uint8_t TManualItem::GetRecordKind() const {
    return kRecFolderRoot;
}

uint8_t TNetworkDriveItem::GetRecordKind() const {
    return kRecFolderRoot;
}

void TNetworkDriveItem::SaveRecordFields(TStream& stream, uint8_t kind) {
    // The save date is stamped before the network item writes its fields.
    StampSaveDate();
    TNetworkItem::SaveRecordFields(stream, kind);
}

uint8_t TLoadedFolderRootItem::GetRecordKind() const {
    return kRecFolderRoot;
}

void TLoadedFolderRootItem::LoadFromStream(TSavedScanInput& input, uint8_t flags, int version) {
    // Worked examples: "/home/a" becomes "/home/a/", "C:\Data" becomes "C:\Data\", and an empty
    // path becomes "/".
    std::string path(input.String());
    // Linux paths end with '/', the Windows paths of scans made there with '\'.
    const char separator = path.empty() || path.front() == '/' ? '/' : '\\';
    if (path.empty() || path.back() != separator) path += separator;
    SetNameUTF8(path);
    FClusterSize = version >= 7 ? static_cast<int32_t>(input.Unsigned(4)) : 1;
    TTopItem::LoadFromStream(input, flags, version);
}

int LoadedTypeIndex(std::string_view name) {
    // A buffer kept per thread and reused, so each call avoids a fresh allocation.
    thread_local std::string upper;
    const std::string_view extension = FileNameExtension(name);
    upper.assign(extension);
    bool ascii = true;
    // Uppercases ASCII letters in place, so "txt" becomes "TXT"; any byte of 0x80 or above marks
    // the extension as not ASCII.
    for (char& c : upper) {
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    // A non-ASCII extension is uppercased as a whole through QString's Unicode rules, replacing
    // the byte-wise result, so "é" becomes "É".
    if (!ascii)
        upper = QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()))
                    .toUpper()
                    .toStdString();
    // Returns the type's index for the uppercased extension, adding the extension when it is not
    // yet known.
    return TypeList->FindOrAddExtensionUTF8(upper);
}

} // namespace qm
