// Shared set-up for engine tests: item trees built in memory, freed as one.
#pragma once

#include "core/FileItem.h"
#include "core/FolderItem.h"

#include <memory>
#include <string_view>

namespace qm {

struct ItemDeleter {
    void operator()(TItem* item) const { FreeItem(item); }
};
template <class T> using OwnedItem = std::unique_ptr<T, ItemDeleter>;

inline OwnedItem<TFileFolderItem> NewRootFolder(std::string_view path) {
    return OwnedItem<TFileFolderItem>(TItem::Create<TFileFolderItem>(path, nullptr));
}

inline TFileItem* AddFileItem(TFolderItem* folder, std::string_view name, int64_t size,
                              TDateTime modified = 0) {
    TFileItem* file = NewFileItem(folder, name, size, false, 0);
    file->SetModified(modified);
    folder->AddChild(file);
    return file;
}

inline TFileFolderItem* AddFolderItem(TFolderItem* folder, std::string_view name) {
    auto* child = TItem::Create<TFileFolderItem>(name, folder);
    folder->AddChild(child);
    return child;
}

} // namespace qm
