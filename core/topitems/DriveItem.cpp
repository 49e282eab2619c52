/*
 * Implements drive paths, space figures and icons. A drive with a letter yields a Windows root
 * path; a drive without one yields its mount-point name with a trailing '/'. UpdateDiskSpace reads
 * space through ReadSpaceOf and records when a network drive gave no answer, and RecomputeTotals
 * then respects that record. The three drive kinds differ in CanDo only by their rule rows, and
 * manual drives stamp a creation time before exploring.
 */
#include "core/topitems/DriveItem.h"

#include "core/items/CanDoRules.h"
#include "core/items/IconManager.h"
#include "core/topitems/MountedVolumes.h"
#include "core/items/TypeList.h"

namespace qm {

namespace {

using R = CanDoRule;
constexpr CanDoRow kLocalDriveRow = {R::Yes,    R::Yes, R::HasData, R::FromTree,        R::Single, R::Yes,
                                     R::Yes,    R::No,  R::No,      R::Clipboard,       R::No,     R::No,
                                     R::Single, R::Yes, R::Yes,     R::HasDataNotLoaded};
constexpr CanDoRow kManualDriveRow = {R::Yes,    R::Yes, R::HasData, R::FromTree,  R::Single, R::Yes,
                                      R::Yes,    R::No,  R::No,      R::Clipboard, R::Yes,    R::No,
                                      R::Single, R::Yes, R::Yes,     R::HasData};
constexpr CanDoRow kPreferredDriveRow = {R::Yes,    R::Yes, R::HasData, R::FromTree,  R::Single, R::Yes,
                                         R::No,     R::No,  R::No,      R::Clipboard, R::Yes,    R::No,
                                         R::Single, R::Yes, R::Yes,     R::HasData};

// Stored as the cluster size when the file system gives no figures.
constexpr int32_t kUnknownClusterSize = 1;

} // namespace

std::string TDriveItem::GetFullPathUTF8() const {
    // E.g. letter C gives "C:\".
    if (FLetter != u' ') return std::string(1, static_cast<char>(FLetter)) + ":\\";
    std::string path(GetNameUTF8());
    // E.g. "/mnt/data" becomes "/mnt/data/", and "/" stays "/".
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

QString TDriveItem::GetFullPath() const {
    if (FLetter != u' ') return QString(QChar(FLetter)) + QStringLiteral(":\\");
    const std::string path = GetFullPathUTF8();
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

void TLocalDriveItem::ListWhenFixed(TLocalDriveItem* drive) {
    // Only fixed drives are listed as soon as they are created.
    if (drive->FKind == DriveKindOf(VolumeKind::Fixed)) drive->ListLevel(false, false);
}

void TLocalDriveItem::UpdateDiskSpace() {
    // A drive without children reports no space and asks the file system nothing; its cluster size
    // is left as it was.
    if (GetChildCount() == 0) {
        SetSpace(0, 0);
        return;
    }
    const bool remote = FKind == DriveKindOf(VolumeKind::Remote);
    const auto space = ReadSpaceOf(GetFullPathUTF8(), remote);
    // Recomputed on every call, so a network drive that answers again is asked by RecomputeTotals
    // again.
    FSpaceUnanswered = remote && !space;
    if (!space) {
        SetSpace(0, 0);
        SetClusterSize(kUnknownClusterSize);
        return;
    }
    SetSpace(space->freeBytes, space->totalBytes);
    SetClusterSize(space->clusterSize);
}

void TLocalDriveItem::RecomputeTotals() {
    // Asks again unless a network drive went unanswered; with no children, UpdateDiskSpace only
    // zeroes the space.
    if (!FSpaceUnanswered || GetChildCount() == 0) UpdateDiskSpace();
    SumChildren();
}

void TLocalDriveItem::UpdateIcon() {
    // Drives always ask for their own icon, whatever the real-icon options say.
    IIconProvider* provider = IconManager ? IconManager->GetSystemImageList() : nullptr;
    // Asked only while no icon is set, so the provider's icon is looked up once.
    if (GetIconIndex() == -1 && provider) {
        QString typeName;
        SetIconIndex(provider->PathIcon(GetFullPath(), false, &typeName));
        if (GetIconIndex() != -1 && GetTypeIndex() == -1 && !typeName.isEmpty() && TypeList)
            SetTypeIndex(TypeList->FindOrAddTypeName(typeName));
    }
    if (!IconManager) return;
    // Fallbacks from IconManager when the provider gave nothing.
    if (GetTypeIndex() == -1) SetTypeIndex(IconManager->DriveType);
    if (GetIconIndex() == -1) SetIconIndex(IconManager->DefaultDriveIcon);
    if (GetOpenIconIndex() == -1) {
        const int open = provider ? provider->PathIcon(GetFullPath(), true, nullptr) : -1;
        // The open icon falls back to the closed one.
        SetOpenIconIndex(open != -1 ? open : GetIconIndex());
    }
}

bool TLocalDriveItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kLocalDriveRow, *this, action, multiple, fromList);
}

bool TManualDriveItem::Explore() {
    SetCreated(DateTimeNow());
    return TLocalDriveItem::Explore();
}

bool TManualDriveItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kManualDriveRow, *this, action, multiple, fromList);
}

bool TPreferredDriveItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kPreferredDriveRow, *this, action, multiple, fromList);
}

} // namespace qm
