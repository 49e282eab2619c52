/*
 * Serves the context-menu class: queries answer only IUnknown and IClassFactory, each creation
 * makes a new TQMPContextMenu, and lock requests are passed to ServerLocked.
 */
#include "shellext/ClassFactory.h"

#include "shellext/QMPCMImpl.h"
#include "shellext/ServerLocks.h"

namespace qm {

using namespace com;

HRESULT TQMPClassFactory::QueryInterface(const GUID& iid, void** object) {
    if (object == nullptr) return E_POINTER;
    if (!(iid == IID_IUnknown || iid == IID_IClassFactory)) {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    return Give(static_cast<IClassFactory*>(this), object);
}

HRESULT TQMPClassFactory::CreateInstance(IUnknown* outer, const GUID& iid, void** object) {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    // Aggregation is refused; the out pointer was already cleared, so the caller sees null on
    // every failure.
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    return GuardedCall([&] {
        auto* menu = new TQMPContextMenu;
        // The query runs before Release so that the reference handed to the caller is taken before
        // the creating one is dropped.
        const HRESULT result = menu->QueryInterface(iid, object);
        menu->Release();
        return result;
    });
}

HRESULT TQMPClassFactory::LockServer(bool lock) {
    ServerLocked(lock);
    return S_OK;
}

} // namespace qm
