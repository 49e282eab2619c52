// One subscription to the item-lifetime notice, held for as long as the object lives: the
// holder of item references names what to do when items go, and asks Goes() whether one of
// its references is among them. The one place that knows how the notice is delivered.
#pragma once

#include <functional>

namespace qm {

class TItem;

class ItemFreeSubscription {
  public:
    // freed: the root of the subtree about to be freed; childrenOnly: the root itself stays.
    using Forget = std::function<void(const TItem* freed, bool childrenOnly)>;

    explicit ItemFreeSubscription(Forget forget);
    ~ItemFreeSubscription();
    ItemFreeSubscription(const ItemFreeSubscription&) = delete;
    ItemFreeSubscription& operator=(const ItemFreeSubscription&) = delete;

    // The item is freed with this notice.
    static bool Goes(const TItem* item, const TItem* freed, bool childrenOnly);

  private:
    int FId;
};

} // namespace qm
