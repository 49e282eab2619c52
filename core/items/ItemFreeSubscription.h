// One subscription to the item-lifetime notice, held for as long as the object lives: the
// holder of item references names what to do with each batch of items about to go, and asks
// the batch (TFreedItems::Covers) whether one of its references is among them.
#pragma once

#include "core/items/FreedItems.h"

#include <functional>

namespace qm {

class ItemFreeSubscription {
  public:
    using Forget = std::function<void(const TFreedItems& freed)>;

    explicit ItemFreeSubscription(Forget forget);
    ~ItemFreeSubscription();
    ItemFreeSubscription(const ItemFreeSubscription&) = delete;
    ItemFreeSubscription& operator=(const ItemFreeSubscription&) = delete;

  private:
    int FId;
};

} // namespace qm
