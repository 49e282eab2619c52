// Building the small item trees the view tests show: a child of any item class appended to
// its parent, and a file of a given size.
#pragma once

#include "core/items/FileItem.h"
#include "core/items/FolderItem.h"

#include <string_view>
#include <utility>

namespace qm::test {

template <class T, class... Args> T* AddChild(TFolderItem* parent, const char* name, Args&&... args) {
    T* item = TItem::Create<T>(std::string_view(name), parent, std::forward<Args>(args)...);
    parent->AddChild(item);
    return item;
}

inline TFileItem* AddFile(TFolderItem* folder, const char* name, int64_t size) {
    TFileItem* file = NewFileItem(folder, name, size, false, 0);
    folder->AddChild(file);
    return file;
}

} // namespace qm::test
