// Item trees built in memory for the analyzer and list tests, freed as one.
#pragma once

#include "EngineTestSupport.h"

#include <memory>
#include <string_view>

namespace qm {

template <class T> using OwnedItem = Owned<T>;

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
