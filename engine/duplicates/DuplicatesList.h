// Finds the groups of files below a folder that agree on name, size, last-write date and,
// optionally, content. Only files of groups of at least two are kept; each gets its group
// number (and, for content, its head CRC-32 and MD5) in its duplicate extension, where a
// later search finds and reuses them. Content is read only inside groups that already
// agree on the other criteria, each byte of a file at most once per search, and only from
// regular files.
#pragma once

#include "core/items/ItemExtension.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace qm {

class TItem;
class TFolderItem;
class TFreedItems;

enum TDuplicateCriteria : int32_t {
    kDupName = 1,
    kDupSize = 2,
    kDupDate = 4,
    kDupContent = 8,
};

// What the content pass read, for benchmarks and tests.
struct TDupReadStats {
    int64_t FilesOpened = 0;
    int64_t BytesRead = 0;
};

class TDuplicatesList {
  public:
    // The collection filter: true keeps the item.
    using Filter = std::function<bool(TItem* item)>;

    // Any mask is made valid once: bits above content are dropped, no criterion becomes
    // name, content alone becomes size and content.
    TDuplicatesList(int32_t criteria, bool ownsItems);
    ~TDuplicatesList();
    TDuplicatesList(const TDuplicatesList&) = delete;
    TDuplicatesList& operator=(const TDuplicatesList&) = delete;

    static int32_t NormalizeCriteria(int32_t criteria);
    int32_t GetCriteria() const { return FCriteria; }

    void SetFilter(Filter filter) { FFilter = std::move(filter); }
    // Collects one file (not for content when it lies in a loaded scan; not when the
    // filter refuses it).
    void Add(TItem* item);
    // Collects every file below the folder, depth first in child order.
    void AddTree(TFolderItem* folder);
    // Runs the search on the collected files. A cancelled content search leaves no result.
    void Find();

    int Count() const { return static_cast<int>(FItems.size()); }
    TItem* Item(int index) const;
    const std::vector<TItem*>& Items() const { return FItems; }
    // Empties the result, freeing the items when the list owns them.
    void Clear();
    const TDupReadStats& ReadStats() const { return FStats; }

  private:
    struct Entry;
    struct WorkEntry;
    class KeyOrder;

    void GroupingPass(int32_t mask);
    // False when the user cancelled.
    bool ContentPass();
    bool CheckGroup(std::vector<WorkEntry>& work);
    void ReadHead(WorkEntry& entry);
    void ReadDigest(WorkEntry& entry);
    void FinalGrouping();
    void Forget(const TFreedItems& freed);

    int32_t FCriteria;
    bool FOwnsItems;
    std::vector<TItem*> FItems;
    Filter FFilter;
    TDupReadStats FStats;
    int FSubscription = -1;
};

} // namespace qm
