// A virtual folder over items it does not own: search results, lister and analyzer
// drill-down lists. It owns only its list; items freed elsewhere drop out of it.
#pragma once

#include "core/items/FolderItem.h"

#include <vector>

namespace qm {

class TFileListFolderItem : public TFolderItem {
  public:
    explicit TFileListFolderItem(std::vector<TItem*> items);
    ~TFileListFolderItem() override;

    QString GetFullPath() const override { return GetName(); }
    std::string GetFullPathUTF8() const override { return std::string(GetNameUTF8()); }
    int64_t GetFileCount() const override { return static_cast<int64_t>(FItems.size()); }
    int GetChildCount() const override { return static_cast<int>(FItems.size()); }
    TItem* GetChild(int index) const override;
    bool IsComplete() const override { return true; }
    bool HasData() const override { return true; }
    // The list is not the tree: nothing to recompute, nothing to free.
    void RecomputeTotals() override {}
    void Clear() override { FItems.clear(); }

    const std::vector<TItem*>& GetItems() const { return FItems; }

  private:
    std::vector<TItem*> FItems;
    int FSubscription = 0;
};

} // namespace qm
