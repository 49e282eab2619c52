/*
 * Ties one item-free listener to this object's lifetime: it subscribes on construction and
 * unsubscribes by id on destruction.
 */
#include "core/items/ItemFreeSubscription.h"

#include "core/items/ItemFreeNotifier.h"

#include <utility>

namespace qm {

ItemFreeSubscription::ItemFreeSubscription(Forget forget)
    : FId(ItemFreeNotifier::Subscribe(std::move(forget))) {}

ItemFreeSubscription::~ItemFreeSubscription() {
    ItemFreeNotifier::Unsubscribe(FId);
}

} // namespace qm
