// Items a test owns: freed through FreeItem when they go out of scope.
#pragma once

#include "core/items/FolderItem.h"
#include "core/items/Item.h"

#include <QString>

#include <memory>
#include <string_view>

namespace qm {

struct ItemFree {
    void operator()(TItem* item) const { FreeItem(item); }
};
template <class T> using Owned = std::unique_ptr<T, ItemFree>;
using OwnedFolder = Owned<TFileFolderItem>;

// A scanned folder item for the path, with no parent.
inline OwnedFolder NewFolder(const QString& path) {
    return OwnedFolder(TItem::Create<TFileFolderItem>(std::string_view(path.toStdString()), nullptr));
}

} // namespace qm
