// How items read their saved-scan records back: the item part, file and folder records and
// the root record of a loaded file. Every read is bounds-checked by TSavedScanInput; values
// that no writer produces (negative sizes, sums beyond any volume) make the file corrupt.
#include "core/FileItem.h"
#include "core/FolderItem.h"
#include "core/ProgressManager.h"
#include "core/SavedScanFormat.h"
#include "core/SavedScanInput.h"
#include "core/SavedScanRecords.h"
#include "core/StreamUtils.h"
#include "core/TopItem.h"
#include "core/TypeList.h"

#include <QString>

#include <algorithm>
#include <string>

namespace qm {

namespace {

using namespace qmf;

// The coded attribute byte of formats 2 to 7, bit by bit.
constexpr uint32_t kCodedAttributes[8] = {kAttrArchive, kAttrCompressed, kAttrHidden, kAttrNormal,
                                          kAttrOffline, kAttrReadOnly,   kAttrSystem, kAttrTemporary};

uint32_t DecodeAttributes(uint8_t coded) {
    uint32_t attributes = 0;
    for (int bit = 0; bit < 8; ++bit)
        if (coded & (1u << bit)) attributes += kCodedAttributes[bit];
    return attributes;
}

// Loaded files are typed by their upper-cased extension.
int LoadedTypeIndex(std::string_view name) {
    thread_local std::string upper;
    const std::string_view extension = FileNameExtension(name);
    upper.assign(extension);
    bool ascii = true;
    for (char& c : upper) {
        if (static_cast<unsigned char>(c) >= 0x80)
            ascii = false;
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    if (!ascii)
        upper = QString::fromUtf8(extension.data(), static_cast<qsizetype>(extension.size()))
                    .toUpper()
                    .toStdString();
    return TypeList->FindOrAddExtensionUTF8(upper);
}

bool LoadCancelled(TSavedScanInput& input) {
    if (!input.Cancelled && ProgressManager && ProgressManager->IsCancelled()) input.Cancelled = true;
    return input.Cancelled;
}

} // namespace

void TItem::LoadFromStream(TSavedScanInput& input, uint8_t flags, int version) {
    auto date = [&](uint8_t packedFlag) {
        if (version <= 3 && (flags & packedFlag))
            return TStreamUtils::DecodePackedDate(static_cast<uint32_t>(input.Unsigned(4)));
        return input.Date();
    };
    FCreated = date(kPackedCreated);
    FAccessed = date(kPackedAccessed);
    FModified = date(kPackedModified);
    FAttributes = version == 1 || version >= 8 ? static_cast<uint32_t>(input.Unsigned(4))
                                               : DecodeAttributes(input.Byte());
    FOwnerIndex = version >= 6 ? input.MapOwner(input.Sized(OwnerWidthBytes(flags))) : 0;
}

void TFileItem::LoadFromStream(TSavedScanInput& input, uint8_t flags, int version) {
    const int width = SizeWidthBytes(flags);
    if ((flags & kKindMask) == kRecCompressedFile) {
        const int64_t compressedSize = input.Sized(width);
        input.AddToTotals(compressedSize);
        SetCompressedSize(compressedSize);
    }
    const int64_t size = input.Sized(width);
    input.AddToTotals(size);
    SetSize(size);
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
        if (LoadCancelled(input)) break;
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
