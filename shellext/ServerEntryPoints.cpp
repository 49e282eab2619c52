// The four entry points of the extension library, the only symbols it exports.
#include "shellext/ClassFactory.h"
#include "shellext/QMPCMImpl.h"
#include "shellext/ServerLocks.h"
#include "shellext/ServerRegistration.h"

#include <new>

using namespace qm;
using namespace qm::com;

extern "C" {

HRESULT DllGetClassObject(const GUID* clsid, const GUID* iid, void** object) {
    if (clsid == nullptr || iid == nullptr || object == nullptr) return E_POINTER;
    *object = nullptr;
    if (!(*clsid == CLSID_QuarrymapperProContext)) return CLASS_E_CLASSNOTAVAILABLE;
    // Non-throwing new turns allocation failure into E_OUTOFMEMORY instead of an exception leaving
    // the library.
    auto* factory = new (std::nothrow) TQMPClassFactory;
    if (factory == nullptr) return E_OUTOFMEMORY;
    const HRESULT result = factory->QueryInterface(*iid, object);
    // Drops the creation reference, so the caller holds only what QueryInterface handed out.
    factory->Release();
    return result;
}

HRESULT DllCanUnloadNow() {
    // S_FALSE, given while any object lives or a lock is held, tells the host to keep the library
    // loaded.
    return ServerInUse() ? S_FALSE : S_OK;
}

HRESULT DllRegisterServer() {
    return GuardedCall([] { return RegisterExtension(ExtensionLibraryPath()) ? S_OK : E_FAIL; });
}

HRESULT DllUnregisterServer() {
    return GuardedCall([] { return UnregisterExtension() ? S_OK : E_FAIL; });
}

} // extern "C"
