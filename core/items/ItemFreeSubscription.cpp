#include "core/items/ItemFreeSubscription.h"

#include "core/items/Item.h"
#include "core/items/ItemFreeNotifier.h"

#include <utility>

namespace qm {

ItemFreeSubscription::ItemFreeSubscription(Forget forget) : FId(ItemFreeNotifier::Subscribe(std::move(forget))) {}

ItemFreeSubscription::~ItemFreeSubscription() {
    ItemFreeNotifier::Unsubscribe(FId);
}

bool ItemFreeSubscription::Goes(const TItem* item, const TItem* freed, bool childrenOnly) {
    return item && item->IsWithin(freed) && !(childrenOnly && item == freed);
}

} // namespace qm
