#include "core/items/FileListFolderItem.h"

#include "core/items/ItemFreeNotifier.h"

namespace qm {

TFileListFolderItem::TFileListFolderItem(std::vector<TItem*> items)
    : TFolderItem(nullptr), FItems(std::move(items)) {
    int64_t size = 0;
    for (const TItem* item : FItems)
        size += item->GetSize();
    SetTotalSize(size);
    // The items belong to the tree: when a part of it goes, its items leave this list.
    FSubscription = ItemFreeNotifier::Subscribe([this](const TFreedItems& freed) {
        std::erase_if(FItems, [&](const TItem* item) { return freed.Covers(item); });
    });
}

TFileListFolderItem::~TFileListFolderItem() {
    ItemFreeNotifier::Unsubscribe(FSubscription);
}

TItem* TFileListFolderItem::GetChild(int index) const {
    return index >= 0 && index < static_cast<int>(FItems.size()) ? FItems[static_cast<size_t>(index)]
                                                                 : nullptr;
}

} // namespace qm
