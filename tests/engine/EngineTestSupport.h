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

#include "core/OwnerList.h"
#include "core/TypeList.h"

namespace qm {

// The process-wide tables items refer to, for the life of a test.
class ItemTablesScope {
  public:
    ItemTablesScope() {
        FTypes = std::make_unique<TTypeList>();
        FOwners = std::make_unique<TOwnerList>();
        TypeList = FTypes.get();
        OwnerList = FOwners.get();
    }
    ~ItemTablesScope() {
        OwnerList = nullptr;
        TypeList = nullptr;
    }

  private:
    std::unique_ptr<TTypeList> FTypes;
    std::unique_ptr<TOwnerList> FOwners;
};

} // namespace qm
