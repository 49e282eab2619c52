/*
 * Frees the recorded steps newest first, and lists the names of the steps still recorded in
 * creation order.
 */
#include "core/startup/SingletonStack.h"

namespace qm {

void TSingletonStack::FreeAll() {
    while (!FEntries.empty()) {
        // Popped before its teardown runs, so a nested FreeAll cannot run it again.
        Entry entry = std::move(FEntries.back());
        FEntries.pop_back();
        if (entry.teardown) entry.teardown();
        if (OnFree) OnFree(entry.name);
    }
}

QStringList TSingletonStack::Names() const {
    QStringList names;
    for (const Entry& entry : FEntries)
        names << entry.name;
    return names;
}

} // namespace qm
