// The counts that decide whether the extension library may be unloaded: live objects and
// LockServer calls of the class factory.
#pragma once

namespace qm {

void ObjectCreated();
void ObjectDestroyed();
void ServerLocked(bool lock);
bool ServerInUse();

} // namespace qm
