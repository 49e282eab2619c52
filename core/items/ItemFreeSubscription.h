// One subscription to the item-lifetime notice, held for as long as the object lives: the
// holder of item references names what to do when a batch of items goes, and asks the
// batch's Covers whether one of its references is among them. The one place that knows how
// the notice is delivered.
#pragma once

#include <functional>

namespace qm {

class TFreedItems;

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
