/*
 * Explores manual and favourite folder entries and the favourites root. A manual item reads its
 * drive kind and cluster size from the mounted volume holding its path, and stamps the time before
 * each exploration. The favourites root explores the children flagged for auto-explore, through
 * the open progress form, an installed window runner or directly. On a cancel it clears every
 * child folder, then recomputes its complete flag.
 */
#include "core/topitems/ManualItems.h"

#include "core/items/CanDoRules.h"
#include "core/language/KZRWLang.h"
#include "core/scanning/ProgressWindow.h"
#include "core/topitems/DriveItem.h"
#include "core/topitems/ManualEntries.h"
#include "core/topitems/MountedVolumes.h"

namespace qm {

// Empty until window code assigns it; the favourites root then runs its work directly.
AutoExploreWindowRunner RunInAutoExploreWindow;

namespace {

using R = CanDoRule;
constexpr CanDoRow kManualRow = {R::Yes,    R::Yes, R::HasData, R::FromTree,  R::Single, R::Yes,
                                 R::Yes,    R::No,  R::Yes,     R::Clipboard, R::Yes,    R::No,
                                 R::Single, R::Yes, R::Yes,     R::HasData};
constexpr CanDoRow kPreferredRow = {R::Yes,    R::Yes, R::HasData, R::FromTree,  R::Single, R::Yes,
                                    R::No,     R::No,  R::Yes,     R::Clipboard, R::Yes,    R::No,
                                    R::Single, R::Yes, R::No,      R::HasData};
constexpr CanDoRow kPreferredRootRow = {R::FromTree, R::No, R::HasData, R::No,     R::Single, R::Yes,
                                        R::No,       R::No, R::No,      R::No,     R::No,     R::No,
                                        R::No,       R::No, R::No,      R::HasData};

bool AutoExplores(const TItem* item) {
    bool flag = false;
    return IsFavoriteEntry(item, &flag) && flag;
}

} // namespace

std::string TManualItem::WithTrailingSeparator(std::string_view path) {
    std::string result(path);
    // An empty path stays empty; "/data" becomes "/data/" and "/data/" is unchanged.
    if (!result.empty() && result.back() != '/') result += '/';
    return result;
}

void TManualItem::ReadVolumeOfPath() {
    const std::string path(GetNameUTF8());
    // "/" alone also returns here, keeping drive kind 0 and cluster size 1.
    if (path.size() < 2 || path.front() != '/') return; // not an absolute folder path: unknown
    const std::vector<Volume> volumes = MountedVolumes();
    const Volume* volume = VolumeHoldingPath(volumes, path);
    FDriveKind = volume ? DriveKindOf(volume->kind) : 0;
    // Only a volume known not to be remote is asked with -1 in place of the time limit; a path
    // under no mount point is asked like a network one.
    const auto space = ReadSpaceOf(path, !volume || volume->kind == VolumeKind::Remote);
    FClusterSize = space ? space->clusterSize : 1;
}

bool TManualItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kManualRow, *this, action, multiple, fromList);
}

bool TManualItem::Explore() {
    SetCreated(DateTimeNow());
    return TTopItem::Explore();
}

bool TPreferredItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kPreferredRow, *this, action, multiple, fromList);
}

TPreferredRootItem::TPreferredRootItem(TFolderItem* parent) : TManualRootItem(parent) {
    SortChar = 125;
}

bool TPreferredRootItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kPreferredRootRow, *this, action, multiple, fromList);
}

bool TPreferredRootItem::AutoExploreAll() {
    for (int i = 0; i < GetChildCount(); ++i) {
        auto* child = GetChild(i);
        if (!AutoExplores(child)) continue;
        // The cast relies on every favourite entry being a folder item, as UpdateFavoritesComplete
        // does.
        const bool finished = static_cast<TFolderItem*>(child)->Explore();
        // A cancel in the progress form stops the loop even when this favourite's own Explore
        // reported finished.
        if (!finished || (ScanProgressForm && ScanProgressForm->IsCancelled())) return false;
    }
    return true;
}

bool TPreferredRootItem::Explore() {
    bool finished = true;
    if (ScanProgressForm) {
        ScanProgressForm->SetCaptionPath(QString());
        finished = AutoExploreAll();
    } else if (RunInAutoExploreWindow) {
        RunInAutoExploreWindow(Translate(QStringLiteral("Auto-Exploring Favorite Item:")),
                               [this, &finished] { finished = AutoExploreAll(); });
    } else {
        finished = AutoExploreAll();
    }
    TRecomputeBatch batch;
    if (!finished) { // a cancel discards what this run explored
        // Walks backwards by index and clears every folder child, including favourites explored
        // successfully earlier in this run.
        for (int i = GetChildCount() - 1; i >= 0; --i)
            if (GetChild(i)->IsFolder()) static_cast<TFolderItem*>(GetChild(i))->Clear();
    }
    UpdateFavoritesComplete(*this);
    RecomputeFromTop();
    return finished;
}

} // namespace qm
