// The one process-wide notice sent before items are freed. Anything that keeps item
// references it does not own (virtual folders, models, tree nodes, clipboard lists,
// analyzer rows) subscribes and drops every reference the notice covers.
//
// One notice goes out per batch: a refresh that replaces 80,000 files, a cleared folder, a
// closed scan or a list that frees what it owned each reach every listener once, with all
// the items they free. The items are still whole while the listeners run; they are freed
// right after the last one returns.
#pragma once

#include "core/items/FreedItems.h"

#include <functional>

namespace qm {

class ItemFreeNotifier {
  public:
    using Listener = std::function<void(const TFreedItems& freed)>;

    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);
    // Calls every listener once; an empty batch calls none.
    static void NotifyBeforeFree(const TFreedItems& freed);
    static bool HasListeners();
};

} // namespace qm
