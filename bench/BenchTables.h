// Shared set-up of the benchmark programs: the process-wide tables items refer to, for the
// life of the object, and a plain tree root with a fixed cluster size.
#pragma once

#include "core/items/FolderItem.h"
#include "core/items/IconManager.h"
#include "core/items/OwnerList.h"
#include "core/items/TypeList.h"

namespace qm {

class BenchItemTables {
  public:
    BenchItemTables() {
        TypeList = &types;
        OwnerList = &owners;
        IconManager = &icons;
        icons.LoadDefaultIcons();
    }
    ~BenchItemTables() {
        IconManager = nullptr;
        OwnerList = nullptr;
        TypeList = nullptr;
    }
    BenchItemTables(const BenchItemTables&) = delete;
    BenchItemTables& operator=(const BenchItemTables&) = delete;

    TTypeList types;
    TOwnerList owners;
    TIconManager icons;
};

class BenchRoot : public TFolderItem {
  public:
    BenchRoot() : TFolderItem(nullptr) {}
    int32_t GetClusterSize() const override { return 4096; }
};

} // namespace qm
