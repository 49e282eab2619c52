/*
 * Implements the computer node: Add creates and explores it, and Explore matches the children to
 * MountedVolumes by comparing each child's name with a mount point. All CanDo answers come from
 * one fixed rule row.
 */
#include "core/topitems/ComputerRootItem.h"

#include "core/items/CanDoRules.h"
#include "core/topitems/DriveItem.h"
#include "core/language/KZRWLang.h"
#include "core/topitems/MountedVolumes.h"

#include <unordered_set>

namespace qm {

namespace {

using R = CanDoRule;
constexpr CanDoRow kComputerRow = {R::FromTree, R::Yes, R::HasData, R::No,     R::Single, R::Yes,
                                   R::No,       R::No,  R::No,      R::No,     R::No,     R::No,
                                   R::No,       R::No,  R::No,      R::HasData};

} // namespace

TComputerRootItem::TComputerRootItem(TFolderItem* parent) : TTopItem(parent) {
    SortChar = 123;
}

TComputerRootItem* TComputerRootItem::Add(TFolderItem* parent) {
    auto* computer = TItem::Create<TComputerRootItem>(Translate(QStringLiteral("My Computer")), parent);
    // With a null parent the node is still explored but is not appended to any parent.
    if (parent) parent->AddChild(computer);
    computer->Explore();
    return computer;
}

bool TComputerRootItem::CanDo(int action, bool multiple, bool fromList) const {
    return EvaluateCanDo(kComputerRow, *this, action, multiple, fromList);
}

int TComputerRootItem::FindDrive(std::string_view mountPoint) const {
    for (int i = 0; i < GetChildCount(); ++i)
        if (GetChild(i)->GetNameUTF8() == mountPoint) return i;
    return -1;
}

bool TComputerRootItem::Explore() {
    TRecomputeBatch batch;
    const std::vector<Volume> volumes = MountedVolumes();
    // The views point into volumes, which lives until Explore returns, so the keys stay valid.
    std::unordered_set<std::string_view> mounted;
    for (const Volume& volume : volumes) {
        mounted.insert(volume.mountPoint);
        const int index = FindDrive(volume.mountPoint);
        if (index < 0)
            TLocalDriveItem::Add(this, volume);
        else if (auto* drive = dynamic_cast<TLocalDriveItem*>(GetChild(index)))
            drive->UpdateDiskSpace();
    }
    // Every child whose name matches no current mount point.
    std::vector<TItem*> gone;
    for (TItem* child : GetChildren())
        if (!mounted.count(child->GetNameUTF8())) gone.push_back(child);
    // A set lets RemoveIf test each child in constant time.
    const std::unordered_set<TItem*> unmounted(gone.begin(), gone.end());
    // The items are removed from the children before FreeItems, so the list never holds a freed
    // item.
    GetChildren().RemoveIf([&](TItem* child) { return unmounted.count(child) > 0; });
    FreeItems(gone);
    SetComplete(false);
    SetListed(true);
    SetSubLevelListed(true);
    RecomputeFromTop();
    return true;
}

} // namespace qm
