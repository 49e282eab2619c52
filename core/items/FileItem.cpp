#include "core/items/FileItem.h"

#include "core/items/CanDoRules.h"
#include "core/items/FolderItem.h"
#include "core/items/IconManager.h"
#include "core/items/MimeTypeName.h"
#include "core/items/SaturatingSum.h"
#include "core/items/TypeList.h"

namespace qm {

namespace {

using R = CanDoRule;
constexpr CanDoRow kFileRow = {R::Yes,
                               R::NotLoaded,
                               R::No,
                               R::Yes,
                               R::SingleNotLoaded,
                               R::Yes,
                               R::No,
                               R::NotLoaded,
                               R::NotLoaded,
                               R::No,
                               R::NotLoaded,
                               R::SingleNotLoaded,
                               R::SingleNotLoaded,
                               R::No,
                               R::NotLoaded,
                               R::NotLoaded};

constexpr int64_t kMax32 = 0xFFFFFFFFLL;

} // namespace

std::string_view FileNameExtension(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    const size_t separator = name.find_last_of("/\\:");
    if (separator != std::string_view::npos && separator > dot) return {};
    return name.substr(dot);
}

TFileItem* NewFileItem(TFolderItem* parent, std::string_view name, int64_t size, bool compressed,
                       int64_t compressedSize) {
    TFileItem* item;
    if (compressed) {
        if (size > kMax32 || size < 0 || compressedSize > kMax32 || compressedSize < 0)
            item = TItem::Create<TCompressedFileItem8>(name, parent);
        else
            item = TItem::Create<TCompressedFileItem4>(name, parent);
        item->SetCompressedSize(compressedSize);
    } else if (size > kMax32 || size < 0) {
        item = TItem::Create<TFileItem8>(name, parent);
    } else {
        item = TItem::Create<TFileItem4>(name, parent);
    }
    item->SetSize(size);
    return item;
}

QString TFileItem::GetFullPath() const {
    return GetParent() ? GetParent()->GetFullPath() + GetName() : GetName();
}

std::string TFileItem::GetFullPathUTF8() const {
    std::string path = GetParent() ? GetParent()->GetFullPathUTF8() : std::string();
    path += GetNameUTF8();
    return path;
}

int64_t TFileItem::AllocatedSizeFor(int32_t clusterSize) const {
    const int64_t size = GetSize();
    if (clusterSize <= 0 || size % clusterSize == 0) return size;
    // The next cluster boundary, or the largest size when a sparse file lies near 2^63.
    const int64_t whole = size / clusterSize * clusterSize;
    return SaturatingAdd<int64_t>(whole, clusterSize);
}

bool TFileItem::IsMarkedForSave() const {
    return GetParent() && GetParent()->IsMarkedForSave();
}

bool TFileItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kFileRow, *this, action, multiple, fromList);
}

void TFileItem::UpdateType() {
    if (GetTypeIndex() != -1 || !TypeList) return;
    if (IsLink()) {
        // The name's extension gets its entry now, as every other file's does while the tree
        // is built, so a later count by extension adds none while it runs.
        TypeList->FindOrAddExtensionUTF8(FileNameExtension(GetNameUTF8()));
        SetTypeIndex(TypeList->FindOrAddTypeName(LinkTypeName()));
        return;
    }
    SetTypeIndex(TypeList->FindOrAddExtensionUTF8(FileNameExtension(GetNameUTF8())));
}

void TFileItem::UpdateIcon() {
    if (GetIconIndex() != -1) return;
    // A link's type is its own, never the one the icon lookup finds for its target.
    if (IsLink()) UpdateType();
    if (UseRealIcon(GetDriveKind())) {
        QString typeName;
        SetIconIndex(IconManager->GetSystemImageList()->PathIcon(GetFullPath(), false, &typeName));
        if (GetIconIndex() != -1 && GetTypeIndex() == -1 && !typeName.isEmpty() && TypeList)
            SetTypeIndex(TypeList->FindOrAddTypeName(typeName));
    }
    if (GetTypeIndex() == -1) UpdateType();
    if (GetIconIndex() != -1 || !TypeList) return;
    // The link type has no icon of its own: a link looks like a file of its name, and the
    // windows put the link mark on it.
    SetIconIndex(IsLink()
                     ? TypeList->GetIcon(TypeList->FindOrAddExtensionUTF8(FileNameExtension(GetNameUTF8())))
                     : TypeList->GetIcon(GetTypeIndex()));
}

void TFileItem::Rename(std::string_view nameBytes) {
    SetNameUTF8(nameBytes);
    SetTypeIndex(-1);
    SetIconIndex(-1);
    UpdateType();
}

} // namespace qm
