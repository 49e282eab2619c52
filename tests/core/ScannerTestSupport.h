// Scanner test helpers: a folder of the file system as the root of its own item tree.
#pragma once

#include "core/items/FolderItem.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace qm {

class DiskRoot : public TFolderItem {
  public:
    DiskRoot() : TFolderItem(nullptr) {}
    int32_t GetClusterSize() const override { return 4096; }
};

struct RootDeleter {
    void operator()(TItem* item) const { FreeItem(item); }
};
using RootPtr = std::unique_ptr<DiskRoot, RootDeleter>;

inline RootPtr MakeRoot(const std::string& path) {
    return RootPtr(TItem::Create<DiskRoot>(std::string_view(path)));
}

inline void WriteFile(const std::filesystem::path& path, size_t bytes) {
    std::ofstream out(path, std::ios::binary);
    out << std::string(bytes, 'x');
}

} // namespace qm
