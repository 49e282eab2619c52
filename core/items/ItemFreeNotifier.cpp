#include "core/items/ItemFreeNotifier.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace qm {
namespace {

struct Subscription {
    int id;
    ItemFreeNotifier::Listener listener;
};

std::vector<Subscription>& Subscriptions() {
    static std::vector<Subscription> subscriptions;
    return subscriptions;
}

int gNextId = 1;

} // namespace

int ItemFreeNotifier::Subscribe(Listener listener) {
    const int id = gNextId++;
    Subscriptions().push_back({id, std::move(listener)});
    return id;
}

void ItemFreeNotifier::Unsubscribe(int id) {
    std::erase_if(Subscriptions(), [id](const Subscription& s) { return s.id == id; });
}

void ItemFreeNotifier::NotifyBeforeFree(const TFreedItems& freed) {
    if (freed.IsEmpty()) return;
    // A listener may unsubscribe itself or others while it runs: walk a snapshot of the ids
    // and skip those that are gone by the time their turn comes.
    std::vector<int> ids;
    ids.reserve(Subscriptions().size());
    for (const Subscription& s : Subscriptions())
        ids.push_back(s.id);
    for (int id : ids) {
        auto& all = Subscriptions();
        const auto it =
            std::find_if(all.begin(), all.end(), [id](const Subscription& s) { return s.id == id; });
        if (it == all.end()) continue;
        const ItemFreeNotifier::Listener listener = it->listener;
        listener(freed);
    }
}

bool ItemFreeNotifier::HasListeners() {
    return !Subscriptions().empty();
}

} // namespace qm
