/*
 * Two process-wide atomic counters, one of live objects and one of server locks; the library is in
 * use while either is positive.
 */
#include "shellext/ServerLocks.h"

#include <atomic>

namespace qm {

namespace {
std::atomic<int> LiveObjects{0};
std::atomic<int> Locks{0};
} // namespace

void ObjectCreated() {
    ++LiveObjects;
}

void ObjectDestroyed() {
    --LiveObjects;
}

void ServerLocked(bool lock) {
    lock ? ++Locks : --Locks;
}

bool ServerInUse() {
    return LiveObjects.load() > 0 || Locks.load() > 0;
}

} // namespace qm
