// The 100 largest files offered, largest first; among equal sizes the one offered first
// stands first. A full list rejects a file after one comparison with its last entry.
// Entries that are freed elsewhere leave the list before they go (item free notice).
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

class TItem;
class TFolderItem;
class TFreedItems;

class TTop100List {
  public:
    static constexpr int kCapacity = 100;

    explicit TTop100List(bool ownsItems);
    ~TTop100List();
    TTop100List(const TTop100List&) = delete;
    TTop100List& operator=(const TTop100List&) = delete;

    // Offers one file; true when it was taken. An entry pushed out of a full list is freed
    // only when freeDropped is set and the list owns its items.
    bool Insert(TItem* item, bool freeDropped);
    // Offers every file below the folder, depth first in child order.
    void AddTree(TFolderItem* folder);
    int Count() const { return static_cast<int>(FEntries.size()); }
    // The entry at an index, or null outside 0..Count-1.
    TItem* Item(int index) const;
    // Empties the list, freeing the entries when the list owns them.
    void Clear();

  private:
    void Forget(const TFreedItems& freed);

    struct Entry {
        int64_t size;
        TItem* item;
    };
    std::vector<Entry> FEntries;
    bool FOwnsItems;
    int FSubscription = -1;
};

} // namespace qm
