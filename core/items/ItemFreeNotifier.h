// The one process-wide notice sent before items are freed. Anything that keeps item
// references it does not own (virtual folders, models, tree nodes, clipboard lists,
// analyzer rows) subscribes and drops every reference that lies in the freed subtree.
#pragma once

#include <functional>
#include <vector>

namespace qm {

class TItem;

class ItemFreeNotifier {
  public:
    // item: the root of the subtree about to be freed. childrenOnly: only the item's
    // descendants go; the item itself stays.
    using Listener = std::function<void(const TItem* item, bool childrenOnly)>;

    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);
    static void NotifyBeforeFree(const TItem* item, bool childrenOnly);
    static bool HasListeners();
};

} // namespace qm
